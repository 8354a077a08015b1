// mask.cpp -- Create Mask: the mask is built in the scratch area below the preview,
// captured, and written beside the tile as a picture-save file.
#include "draw/mask.h"

#include "draw/editor.h"
#include "files/savefile.h"
#include "files/tilesize.h"
#include "formats/tilefile.h"
#include "shell/colours.h"
#include "shell/entry.h"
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
  screen::FillBox(PreviewX, 80, PreviewX + Sizex, 80 + Sizey, shell::kBlank);

  // A failed write is the file commands' error, never the fatal one for the suite's own
  // files that may be in force since the editor opened.
  // The name is the tile's own file name only, never a text typed elsewhere (such as a
  // directory), and the mask goes into the current directory.
  shell::LastError = "BadFile";
  const std::string& tileName = TileFileName;
  const bool named = !tileName.empty() && tileName != "." && tileName != "..";
  if (!named || !files::SaveFile(formats::MaskFileName(tileName), files::Saved::Picture,
                                 formats::FormatMaskFile(formats::BlockToImage(MaskBlock).image)))
    shell::ShowError();
  screen::MouseShow();
  // One mask a press: a held button does not write it again.
  while (screen::MouseButtons != 0) screen::MouseStatus();
}

}  // namespace tilka::draw
