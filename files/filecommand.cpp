// filecommand.cpp -- FileCommand: its common start, the browser step and the palette,
// font and map commands. The editors' screens are updated through the tool table.
#include "files/filecommand.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "browser/browser.h"
#include "files/fontfile.h"
#include "files/palette.h"
#include "formats/mapfile.h"
#include "formats/safewrite.h"
#include "formats/textnumbers.h"
#include "map/mapdata.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"
#include "shell/tools.h"

namespace tilka::files {

namespace {

void Run(const std::function<void()>& step) {
  if (step) step();
}

// The start of a load: the browser step with the code "NoFile", then the chosen file
// tested. False when cancelled or the file cannot be read (the box has been shown).
bool ChooseFileToLoad(const char* mask, bool strict) {
  shell::LastError = "NoFile";
  shell::MenuState = 0;
  std::string m = mask;
  BrowserStep(m);
  return !Cancelled(strict) && ChosenFileReadable();
}

void LoadPaletteCommand() {
  if (!ChooseFileToLoad("*.pal", false)) return;
  shell::LastError = "Unsupported";
  shell::MenuState = 0;
  LoadPalette(browser::ChosenFile);
  Run(shell::Tools.colourReadout);
}

void SavePaletteCommand() {
  std::string mask = "*.pal";
  BrowserStep(mask);
  if (Cancelled(false)) return;
  if (!WritePaletteText(browser::ChosenFile)) {
    shell::ShowError();
    return;
  }
  Run(shell::Tools.colourReadout);
}

// The font editor's status strip: "FontFile: " and the chosen name.
void FontStatus() {
  screen::FillBox(30, 1, 280, 9, shell::kPanelFace);
  shell::DrawText("FontFile: " + browser::ChosenFile, -1, 2, 1);
}

void SaveFontCommand() {
  std::string mask = "*.qbf";
  BrowserStep(mask);
  if (Cancelled(false)) return;
  // The font goes over the first 732 bytes; a longer file keeps the rest of its bytes.
  const auto old = formats::ReadWholeFile(browser::ChosenFile);
  if (!formats::WriteFileReplacing(browser::ChosenFile,
                                   formats::FontFileBytes(EditFont, old ? *old : std::string()))) {
    shell::ShowError();
    return;
  }
  FontStatus();
}

void LoadFontCommand() {
  if (!ChooseFileToLoad("*.qbf", false)) return;
  LoadEditFont(browser::ChosenFile);
  if (shell::MenuState == 1) return;
  FontStatus();
  Run(shell::Tools.fontLoaded);
}

// The map editor's status strip after a map load or save.
void MapFileStatus(const std::string& size) {
  screen::FillBox(30, 1, 280, 9, shell::kPanelFace);
  shell::DrawText("MapFile: " + browser::ChosenFile + "  Map Size:" + size, -1, 2, 1);
}

void SaveMapCommand() {
  std::string mask = "*.map";
  BrowserStep(mask);
  if (Cancelled(true)) return;
  const formats::MapData current = map::CurrentMap();
  if (!formats::WriteFileReplacing(browser::ChosenFile,
                                   formats::FormatMapFile(current.width, current.height, current.cells))) {
    shell::ShowError();
    return;
  }
  MapFileStatus(shell::NumberText(map::Mapx) + " x " + shell::NumberText(map::Mapy));
}

// A map file that cannot be read whole leaves the map in memory as it was.
void LoadMapCommand() {
  if (!ChooseFileToLoad("*.map", true)) return;
  const auto text = formats::ReadWholeFile(browser::ChosenFile);
  formats::MapRead read = text ? formats::ParseMapFile(*text)
                               : formats::MapRead{.map = {}, .error = formats::MapError::EndsEarly};
  if (read.error != formats::MapError::None) {
    shell::ShowError();
    return;
  }
  map::UseMap(std::move(read.map));
  Run(shell::Tools.mapLoaded);
  MapFileStatus(shell::NumberText(map::Mapx) + "x" + std::to_string(map::Mapy));
}

void LoadTileCommand() { Run(shell::Tools.loadTile); }
void SaveTileCommand() { Run(shell::Tools.saveTile); }

struct Command {
  const char* letters;
  void (*run)();
};
constexpr Command kCommands[] = {
    {"LP", LoadPaletteCommand}, {"SP", SavePaletteCommand}, {"LF", LoadFontCommand}, {"SF", SaveFontCommand},
    {"LM", LoadMapCommand},     {"SM", SaveMapCommand},     {"LT", LoadTileCommand}, {"ST", SaveTileCommand},
};

}  // namespace

void BrowserStep(std::string& mask) {
  browser::FileBrowser(mask);
  shell::ScreenStash(50, 40, 0, 0, "put");
  screen::MouseHide();
}

bool Cancelled(bool strict) {
  const std::string& name = browser::ChosenFile;
  if (name == "Esc") return true;
  return strict && (name.empty() || shell::MenuState == 1);
}

bool ChosenFileReadable() {
  std::error_code ec;
  std::ifstream in(browser::ChosenFile, std::ios::binary);
  if (!in || std::filesystem::is_directory(browser::ChosenFile, ec)) shell::ShowError();
  return shell::MenuState != 1;
}

void FileCommand(const std::string& command) {
  if (command.empty() || command.back() != '|') shell::ScreenStash(3, 0, 0, 0, "put");
  shell::LastError = "BadFile";
  shell::MenuState = 0;
  const std::string letters = shell::Upper(command.substr(0, 2));
  for (const Command& c : kCommands)
    if (letters == c.letters) {
      c.run();
      break;
    }
  screen::MouseShow();
}

}  // namespace tilka::files
