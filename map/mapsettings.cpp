// mapsettings.cpp -- the auto-load prompt, the settings dialog, the settings file and
// the change to the tile directory.
#include "map/mapsettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "files/savefile.h"
#include "files/tilesize.h"
#include "formats/fileread.h"
#include "formats/listing.h"
#include "formats/settingsfile.h"
#include "map/mapview.h"
#include "map/textvalue.h"
#include "map/tileset.h"
#include "shell/entry.h"
#include "shell/fade.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::map {

std::string TileDir;
std::string TileExt;
std::string TilePattern;

namespace {

namespace fs = std::filesystem;

constexpr const char* kSettingsName = "MapMaker.inf";
constexpr int kLabel = 4;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// How the settings were fixed.
enum class Outcome { AutoLoad, Dialog, Cancelled };

// One field of the dialog in text mode.
std::string Ask(const char* label, int labelY, int x, int limit) {
  shell::DrawText(label, 43, labelY, kLabel);
  return shell::TextEntry(x, labelY, limit);
}

// The dialog; its answers are written to the settings file. Cancelled on an empty
// directory or extension, or a tile size that is 0, no number or above the largest.
Outcome SettingsDialog(const std::string& fileName) {
  shell::ScreenStash(40, 50, 260, 95, "get");
  shell::EntryMode = "Map";
  int x1 = 40, y1 = 50, x2 = 260, y2 = 95;
  shell::ZoomBox(x1, y1, x2, y2);
  shell::DrawPanel(40, 50, 260, 95, shell::kRaised);
  shell::DrawText("Leave Blank to Cancel", -1, 55, 1);
  const auto cancel = [] {
    shell::MenuState = 1;
    return Outcome::Cancelled;
  };
  TileDir = Ask("Directory:", 65, 109, -25);
  if (TileDir.empty()) return cancel();
  const int size = RoundedValue(Ask("Tile Size:", 75, 121, -2));
  if (size < 1 || size > formats::kMapTileMaxSide) return cancel();
  files::Sizex = static_cast<std::int16_t>(size);
  TileExt = Ask("File Extension:", 85, 139, -3);
  if (TileExt.empty()) return cancel();
  TilePattern = "*." + TileExt;
  shell::LastError = "BadFile";
  if (!files::SaveFile(fileName.empty() ? kSettingsName : fileName, files::Saved::Settings,
                       formats::FormatSettings({TileDir, files::Sizex, TilePattern})))
    shell::ShowError();
  return Outcome::Dialog;
}

// The settings of the file on Enter at the prompt, or the dialog. A file that is
// missing, not a regular file, empty or begins with "!" leads to the dialog; a damaged
// line, or a file longer than any settings file, shows the error box first.
Outcome ChooseSettings() {
  const std::string fileName = SettingsFileName();
  formats::FileRead file = formats::ReadFilePrefix(fileName, formats::kSettingsFileLimit);
  const std::optional<std::string> text =
      file.error == formats::ReadError::None ? std::optional(std::move(file.bytes)) : std::nullopt;
  if (text && !text->empty() && text->front() != '!') {
    shell::ScreenStash(80, 68, 230, 85, "get");
    shell::DrawPanel(80, 68, 230, 85, shell::kRaised);
    shell::DrawPanel(82, 70, 228, 83, shell::kSunkenOutline);
    shell::DrawText("Press Enter for AutoLoad", -1, 73, kLabel);
    const std::string k = shell::WaitForKey();
    shell::ScreenStash(80, 68, 0, 0, "put");
    if (k == screen::kKeyEnter) {
      if (const auto settings = file.more ? std::nullopt : formats::ParseSettings(*text)) {
        TileDir = settings->tileDir;
        files::Sizex = static_cast<std::int16_t>(settings->tileSize);
        TilePattern = settings->pattern;
        return Outcome::AutoLoad;
      }
      shell::LastError = "BadFile";
      shell::ShowError();
      shell::MenuState = 0;
    }
  }
  return SettingsDialog(fileName);
}

}  // namespace

std::string SettingsFileName() {
  std::error_code ec;
  if (fs::is_regular_file(kSettingsName, ec)) return kSettingsName;
  const formats::Listing listing = formats::ScanDirectory(fs::current_path(ec), "*.inf");
  for (const std::string& name : listing.files)
    if (Lower(name) == "mapmaker.inf") return name;
  return "";
}

void MapSettings() {
  TileDir.clear();
  shell::MenuState = 0;
  TileCount = 0;
  shell::DrawPanel(0, 0, 315, 10, shell::kRaised);
  shell::DrawText(shell::MenuBars[3], 5, 2, shell::kMenuText);
  shell::Fade("in", 5);

  const Outcome outcome = ChooseSettings();
  if (outcome == Outcome::Cancelled) return;
  files::Sizey = files::Sizex;
  CursorBack.assign(2 + (static_cast<std::size_t>(files::Sizex + 1) * (files::Sizey + 1) + 1) / 2, 0);
  if (outcome == Outcome::Dialog) shell::ScreenStash(40, 50, 0, 0, "put");
  shell::LastError = "NoDir";
  std::error_code ec;
  fs::current_path(TileDir, ec);
  if (ec || TileDir.empty()) shell::ShowError();
  DrawMapFrame();
  LoadTileSet(TilePattern);
}

}  // namespace tilka::map
