// mapfiles.cpp -- the bodies of the map editor's file commands.
#include "map/mapfiles.h"

#include <string>
#include <utility>

#include "files/filecommand.h"
#include "files/savefile.h"
#include "formats/fileread.h"
#include "formats/mapfile.h"
#include "map/mapdata.h"
#include "map/mapeditor.h"
#include "shell/entry.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::map {

namespace {

// The map editor's status strip after a map load or save.
void MapFileStatus(const std::string& size) {
  screen::FillBox(30, 1, 280, 9, shell::kPanelFace);
  shell::DrawText("MapFile: " + shell::ChosenFile + "  Map Size:" + size, -1, 2, 1);
}

void SaveMapCommand() {
  std::string mask = "*.map";
  files::BrowserStep(mask);
  if (files::Cancelled(true)) return;
  const formats::MapData current = CurrentMap();
  if (!files::SaveFile(shell::ChosenFile, files::Saved::Map,
                       formats::FormatMapFile(current.width, current.height, current.cells))) {
    shell::ShowError();
    return;
  }
  MapFileStatus(shell::NumberText(Mapx) + " x " + shell::NumberText(Mapy));
}

// A map file that cannot be read whole leaves the map in memory as it was.
void LoadMapCommand() {
  if (!files::ChooseFileToLoad("*.map", true)) return;
  const formats::FileRead file = formats::ReadFileAtMost(shell::ChosenFile, formats::kMapFileLimit);
  formats::MapRead read = file.error == formats::ReadError::None
                              ? formats::ParseMapFile(file.bytes)
                              : formats::MapRead{.map = {}, .error = formats::MapError::EndsEarly};
  if (read.error != formats::MapError::None) {
    shell::ShowError();
    return;
  }
  UseMap(std::move(read.map));
  ShowLoadedMap();
  MapFileStatus(shell::NumberText(Mapx) + "x" + std::to_string(Mapy));
}

constexpr files::FileCommandBody kBodies[] = {{"LM", LoadMapCommand}, {"SM", SaveMapCommand}};

}  // namespace

void FileCommand(const std::string& command) { files::FileCommand(command, kBodies); }

}  // namespace tilka::map
