// sizes.h -- the tile size steps and the two size labels.
#pragma once

#include <string>

namespace tilka::draw {

// One size step, "X+", "X-", "Y+" or "Y-", each side kept within 2..60: the picture
// keeps its top-left corner, a new column or row is blank, a removed one is lost.
void ResizeTile(const std::string& step);
// The labels "x-" and Sizex, "y-" and Sizey, on their cleared strips. The caller hides
// the pointer.
void DrawWidthLabel();
void DrawHeightLabel();

}  // namespace tilka::draw
