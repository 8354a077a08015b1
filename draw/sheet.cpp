// sheet.cpp -- stepping through the images of a loaded tile sheet.
#include "draw/sheet.h"

#include <algorithm>
#include <string>

#include "draw/editor.h"
#include "files/tilesize.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::draw {

namespace {

using files::Sizex;
using files::Sizey;

constexpr int kNumberColour = 71;

}  // namespace

void LoadSheetImages(const formats::Sheet& sheet) {
  SheetLast = static_cast<std::int16_t>(sheet.last);
  Sizex = Sizey = static_cast<std::int16_t>(sheet.side);
  DrawGrid();
  SheetImages.Resize(sheet.side, sheet.last + 2);
  // The same layout, image after image, row by row; the extra image stays blank.
  std::transform(sheet.pixels.begin(), sheet.pixels.end(), SheetImages.colours.begin(),
                 [](std::uint16_t c) { return static_cast<std::int16_t>(c); });
  shell::ScreenStash(110, 60, 190, 80, "get");
  shell::DrawPanel(110, 60, 190, 80, shell::kRaised);
  shell::DrawPanel(112, 62, 188, 78, shell::kSunkenOutline);
  shell::DrawText("-Loading...", 120, 66, 252);
  shell::ScreenStash(110, 60, 0, 0, "put");
  SheetIndex = 0;
  ShowSheetImage(1);
  SheetMode = 1;
}

void ShowSheetImage(int n) {
  if (n < 0 || n >= SheetImages.count) return;
  const int w = std::min<int>(Sizex, SheetImages.side), h = std::min<int>(Sizey, SheetImages.side);
  for (int i = 1; i <= w; ++i)
    for (int j = 1; j <= h; ++j) screen::PutPixel(PreviewX + i, 13 + j, SheetImages.At(i, j, n));
  RefreshGrid();
  screen::MouseHide();
  shell::DrawPanel(220, 24, 245, 34, shell::kRaised);
  shell::DrawText("$:" + std::to_string(n), 223, 26, kNumberColour);
  screen::MouseShow();
}

void StepSheet() {
  screen::MouseHide();
  struct Arrow {
    int x1, x2, step;
  };
  const Arrow arrow = screen::MouseX < 233 ? Arrow{220, 232, 1} : Arrow{233, 245, -1};
  shell::DrawPanel(arrow.x1, 11, arrow.x2, 23, shell::kSunkenOutline);
  SheetIndex = static_cast<std::int16_t>(std::clamp(SheetIndex + arrow.step, 0, int(SheetLast)));
  ShowSheetImage(SheetIndex);
  shell::DrawPanel(arrow.x1, 11, arrow.x2, 23, shell::kRaisedOutline);
  SheetMode = 1;
  screen::MouseShow();
  // One image a click; a held button steps on at the pace of the size steps.
  shell::Delay(0.125f);
}

}  // namespace tilka::draw
