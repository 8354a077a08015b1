// mask.cpp -- Create Mask: the mask is built in the scratch area below the preview,
// captured, and written beside the tile as a picture-save file.
#include "draw/mask.h"

#include "browser/browser.h"
#include "draw/editor.h"
#include "files/tilesize.h"
#include "formats/safewrite.h"
#include "formats/tilefile.h"
#include "shell/messages.h"

namespace tilka::draw {

screen::WordArray MaskBlock;

void CreateMask() {
  using files::Sizex;
  using files::Sizey;
  screen::MouseHide();
  for (int c = 1; c <= Sizex; ++c)
    for (int d = 1; d <= Sizey; ++d)
      screen::PutPixel(PreviewX + c, 80 + d, screen::GetPixel(PreviewX + c, 13 + d) != 0 ? 0 : 255);
  MaskBlock.clear();
  screen::CaptureBlock(PreviewX + 1, 81, PreviewX + Sizex, 80 + Sizey, MaskBlock, 0);
  screen::FillBox(PreviewX, 80, PreviewX + Sizex, 80 + Sizey, kBlank);

  // A failed write is the file commands' error, never the fatal one for the suite's own
  // files that may be in force since the editor opened.
  shell::LastError = "BadFile";
  const std::string& tileName = browser::ChosenFile;
  const bool named = !tileName.empty() && tileName != "Esc";
  if (!named || !formats::WriteFileReplacing(formats::MaskFileName(tileName),
                                             formats::FormatMaskFile(formats::BlockToImage(MaskBlock).image)))
    shell::ShowError();
  screen::MouseShow();
}

}  // namespace tilka::draw
