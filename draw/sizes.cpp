// sizes.cpp -- growing and shrinking the tile one column or row at a time.
#include "draw/sizes.h"

#include "draw/editor.h"
#include "files/tilesize.h"
#include "formats/tilefile.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::draw {

namespace {

using files::Sizex;
using files::Sizey;

constexpr int kLabelColour = 4;

// One side's step: false at its limit. A text tile may have come in one above the
// largest step size, so the limits are tested as bounds.
bool Step(std::int16_t& side, int by) {
  if (by > 0 ? side >= formats::kTileMaxSide : side <= formats::kTileMinSide) return false;
  side = static_cast<std::int16_t>(side + by);
  return true;
}

}  // namespace

void DrawWidthLabel() {
  screen::FillBox(286, 130, 318, 140, shell::kPanelFace);
  shell::DrawText("x-" + std::to_string(Sizex), 290, 130, kLabelColour);
}

void DrawHeightLabel() {
  screen::FillBox(286, 140, 318, 155, shell::kPanelFace);
  shell::DrawText("y-" + std::to_string(Sizey), 290, 145, kLabelColour);
}

void ResizeTile(const std::string& step) {
  screen::MouseHide();
  CapturePreview(WorkBlock);
  const bool wide = step.size() == 2 && step[0] == 'X';
  const int by = step.size() == 2 && step[1] == '+' ? 1 : -1;
  if (Step(wide ? Sizex : Sizey, by)) {
    if (wide)
      DrawWidthLabel();
    else
      DrawHeightLabel();
    DrawGrid();
    shell::Delay(0.005f);
    PutPreview(WorkBlock);
    RefreshGrid();
  }
  screen::MouseShow();
  shell::Delay(0.125f);
}

}  // namespace tilka::draw
