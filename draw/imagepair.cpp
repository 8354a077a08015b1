// imagepair.cpp -- switching between the two images of the pair.
#include "draw/imagepair.h"

#include "draw/editor.h"
#include "draw/filecommands.h"
#include "draw/sizes.h"
#include "files/filecommand.h"
#include "files/tilesize.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::draw {

std::int16_t SpareW = 0;
std::int16_t SpareH = 0;

namespace {

using files::Sizex;
using files::Sizey;

}  // namespace

void DrawImageLabel() {
  shell::DrawPanel(246, 159, 319, 169, shell::kRaised);
  shell::DrawText("Image:" + shell::NumberText(ImageNumber), 254, 161, 1);
}

void SwapImage(const std::string& fromButton) {
  const bool load = fromButton == "Yes";
  // Before any image is stored there is nothing to switch to (a 0 x 0 tile has no grid).
  if (!load && (SpareW == 0 || SpareH == 0)) return;
  screen::MouseHide();
  screen::WordArray previous;
  CapturePreview(previous);
  const std::int16_t oldW = Sizex, oldH = Sizey;
  screen::MouseShow();
  if (load) {
    FileCommand("LT|");
    // A load that was cancelled or failed keeps the pair as it was: the stored image is
    // not replaced by a copy of the one shown.
    if (files::Cancelled(true)) return;
    screen::MouseHide();
    SpareW = Sizex;
    SpareH = Sizey;
    CapturePreview(WorkBlock);
    CapturePreview(SpareBlock);
    screen::MouseShow();
  }
  screen::MouseHide();
  Sizex = SpareW;
  Sizey = SpareH;
  ImageNumber = static_cast<std::int16_t>(ImageNumber == 1 ? 2 : 1);
  if (!load) {
    screen::FillBox(4, 13, 215, 154, shell::kBlank);
    DrawGrid();
    PutPreview(SpareBlock);
    CapturePreview(WorkBlock);
    RefreshGrid();
    // The size labels follow the image shown.
    screen::MouseHide();
    DrawWidthLabel();
    DrawHeightLabel();
  }
  SpareW = oldW;
  SpareH = oldH;
  SpareBlock = std::move(previous);
  DrawImageLabel();
  screen::MouseShow();
}

}  // namespace tilka::draw
