// dropmenu.h -- following the pointer over an open drop-down of the tile editor.
#pragma once

#include <span>

namespace tilka::draw {

// An item of a drop-down: chosen while MouseY lies in top..bottom (inclusive; where two
// bands share a row the upper item wins), highlighted at (x, y) with its label.
struct MenuItem {
  int top, bottom;
  const char* label;
  int x, y;
};

// Highlights the item under the pointer until the pointer leaves the drop-down opened
// last or the left button is pressed; the index of the item pressed on, or -1. The
// drop-down stays on the screen.
int TrackMenu(std::span<const MenuItem> items);

}  // namespace tilka::draw
