// overlay.h -- what a backend that shows the display draws of its own: the program's
// pointer over the picture, and the fatal page of text. Shared by the window and the
// web page, so both look the same.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/screen/backend.h"
#include "shell/screen/charset.h"

namespace tilka::screen::backend {

// The fatal page: 80 x 25 cells of 8 x 16 pixels (each glyph row doubled), so it fills
// the same 8:5 picture as the graphics screen.
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kTextWidth = kTextColumns * 8;
constexpr int kTextHeight = kTextRows * 16;

// The pointer: an arrow 8 x 11, hot spot at its tip. '#' outline, 'o' fill.
constexpr std::array<const char*, 11> kArrow = {
    "#.......", "##......", "#o#.....", "#oo#....", "#ooo#...", "#oooo#..",
    "#ooooo#.", "#oooooo#", "#ooo####", "#o#.....", "##......",
};

// Calls mark(x, y, outline) for each screen pixel the pointer covers, when it is shown.
template <class Mark>
void ForEachPointerPixel(Mark mark) {
  if (!PointerVisible()) return;
  int px = 0, py = 0;
  PointerScreenPosition(px, py);
  for (int j = 0; j < int(kArrow.size()); ++j)
    for (int i = 0; i < 8; ++i) {
      const char c = kArrow[std::size_t(j)][i];
      const int x = px + i, y = py + j;
      if (c == '.' || x < 0 || x >= kWidth || y < 0 || y >= kHeight) continue;
      mark(x, y, c == '#');
    }
}

// The lines of the fatal page in view: TextPage() broken into lines of at most 80
// characters (at blanks where it can), the last 25 of them, as a screen that scrolls.
std::vector<std::string> TextPageLines();

// Calls ink(x, y) for each lit pixel of the fatal page, in page pixels (640 x 400).
template <class Ink>
void ForEachTextPageInk(Ink ink) {
  const std::vector<std::string> lines = TextPageLines();
  for (std::size_t row = 0; row < lines.size(); ++row)
    for (std::size_t c = 0; c < lines[row].size(); ++c) {
      const int code = static_cast<unsigned char>(lines[row][c]);
      if (code < 32 || code > 127) continue;
      for (int r = 0; r < 8; ++r) {
        const std::uint8_t bits = kBuiltinCharset[std::size_t(code - 32) * 8 + std::size_t(r)];
        for (int b = 0; b < 8; ++b) {
          if (!((bits >> b) & 1)) continue;
          const int x = int(c) * 8 + b, y = int(row) * 16 + r * 2;
          ink(x, y);
          ink(x, y + 1);
        }
      }
    }
}

}  // namespace tilka::screen::backend
