// filecommands.cpp -- the bodies of the tile editor's file commands.
#include "draw/filecommands.h"

#include "draw/paleditor.h"
#include "draw/tilefiles.h"
#include "files/filecommand.h"
#include "files/palette.h"
#include "shell/entry.h"
#include "shell/menus.h"
#include "shell/messages.h"

namespace tilka::draw {

namespace {

// Ties the editor's command codes to the functions that carry them out: FileCommand passes kBodies
// to files::FileCommand. The two palette commands let the user choose a file first, stop if that
// is cancelled, and refresh the colour read-out at the end.
void LoadPaletteCommand() {
  if (!files::ChooseFileToLoad("*.pal", false)) return;
  shell::LastError = "Unsupported";
  shell::MenuState = 0;
  files::LoadPalette(shell::ChosenFile);
  ShowColorValues(1);
}

void SavePaletteCommand() {
  std::string mask = "*.pal";
  files::BrowserStep(mask);
  if (files::Cancelled(false)) return;
  // A failed write shows the error and returns before the read-out is refreshed.
  if (!files::WritePaletteText(shell::ChosenFile)) {
    shell::ShowError();
    return;
  }
  ShowColorValues(1);
}

constexpr files::FileCommandBody kBodies[] = {
    {"LP", LoadPaletteCommand}, {"SP", SavePaletteCommand}, {"LT", LoadTile}, {"ST", SaveTile}};

}  // namespace

void FileCommand(const std::string& command) { files::FileCommand(command, kBodies); }

}  // namespace tilka::draw
