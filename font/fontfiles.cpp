// fontfiles.cpp -- the bodies of the font editor's file commands.
#include "font/fontfiles.h"

#include <string_view>

#include "files/filecommand.h"
#include "files/fontfile.h"
#include "files/savefile.h"
#include "font/fonteditor.h"
#include "formats/fileread.h"
#include "shell/entry.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::font {

namespace {

// The font editor's status strip: "FontFile: " and the chosen name.
void FontStatus() {
  screen::FillBox(30, 1, 280, 9, shell::kPanelFace);
  shell::DrawText("FontFile: " + shell::ChosenFile, -1, 2, 1);
}

void SaveFontCommand() {
  std::string mask = "*.qbf";
  files::BrowserStep(mask);
  if (files::Cancelled(false)) return;
  // The font goes over the first 732 bytes; a longer file keeps the rest of its bytes,
  // copied a piece at a time.
  const std::string_view font(reinterpret_cast<const char*>(shell::EditFont.data()), shell::EditFont.size());
  const auto fill = [&font](const formats::WriteTarget& file, const formats::ByteSink& put) {
    if (!put(font)) return false;
    formats::RegularFile old(file.dir(), file.name());
    if (old.error() == formats::ReadError::Missing) return true;  // a new file
    // A file that is there but cannot be read would lose its tail: the save fails.
    if (old.error() != formats::ReadError::None) return false;
    if (!old.Read(font.size())) return false;
    for (;;) {
      const auto piece = old.Read(formats::kCopyPiece);
      if (!piece) return false;
      if (piece->empty()) return true;
      if (!put(*piece)) return false;
    }
  };
  if (!files::SaveFile(shell::ChosenFile, files::Saved::Font, font, fill)) {
    shell::ShowError();
    return;
  }
  FontStatus();
}

void LoadFontCommand() {
  if (!files::ChooseFileToLoad("*.qbf", false)) return;
  files::LoadEditFont(shell::ChosenFile);
  if (shell::MenuState == 1) return;
  FontStatus();
  ShowLoadedFont();
}

constexpr files::FileCommandBody kBodies[] = {{"LF", LoadFontCommand}, {"SF", SaveFontCommand}};

}  // namespace

void FileCommand(const std::string& command) { files::FileCommand(command, kBodies); }

}  // namespace tilka::font
