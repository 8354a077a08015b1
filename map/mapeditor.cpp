// mapeditor.cpp -- the map editor's loop: keys, the Map menu, the palette key and the
// exit steps.
#include "map/mapeditor.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "browser/browser.h"
#include "files/fontfile.h"
#include "files/palette.h"
#include "files/resources.h"
#include "formats/mapfile.h"
#include "map/mapdata.h"
#include "map/mapedit.h"
#include "map/mapfiles.h"
#include "map/maphistory.h"
#include "map/mapsettings.h"
#include "map/mapview.h"
#include "map/tilepicker.h"
#include "map/tileset.h"
#include "shell/entry.h"
#include "shell/fade.h"
#include "shell/help.h"
#include "shell/homedir.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::map {

namespace {

// What the loop does after a step.
enum class Next { Poll, Top, Leave, LeaveAtOnce };

// The loop start: the cursor and the view brought onto the map, the view drawn, the
// marks, the mouse reset.
void LoopStart() {
  FitViewToMap();
  DrawMapView();
  DrawMarker();
  screen::MouseReset();
  screen::MouseShow();
  FirstSetup = 0;
}

// The Map menu's items, in the order of MenuItems 4.
enum class Item { NewMap, LoadMap, SaveMap, Preview, Exit };

Next RunItem(Item item) {
  switch (item) {
    case Item::NewMap:
      NewMap();
      return Next::Top;
    case Item::LoadMap:
      FileCommand("LM");
      return Next::Top;
    case Item::SaveMap:
      FileCommand("SM");
      return Next::Top;
    case Item::Preview:
      shell::ScreenStash(shell::DropLeft, 0, 0, 0, "put");
      PreviewMap();
      return Next::Top;
    case Item::Exit:
      return Next::Leave;
  }
  return Next::Poll;
}

// The "Map" label was pressed: the Map menu, or leaving at once when the button is
// released away from the bar. Next::Poll when the pointer left the menu.
Next MapMenu() {
  const int chosen = shell::LabelMenu(shell::MenuItems[4]);
  if (chosen == shell::kLabelLeft) return Next::LeaveAtOnce;
  return chosen < 0 ? Next::Poll : RunItem(static_cast<Item>(chosen));
}

// Key "P": a palette chosen in the browser and put in force.
void ChoosePalette() {
  std::string mask = "*.pal";
  browser::FileBrowser(mask);
  shell::ScreenStash(browser::kDialogLeft, browser::kDialogTop, 0, 0, "put");
  if (shell::ChosenFile == "Esc" || shell::ChosenFile.empty()) return;
  shell::LastError = "Unsupported";
  shell::MenuState = 0;
  files::LoadPalette(shell::ChosenFile);
}

// Enter: the tile picker, then the editor's screen drawn again.
void PickTile() {
  const std::int16_t x = CursorX, y = CursorY;
  TilePicker();
  shell::DrawBackdrop(3);
  DrawMapFrame();
  CursorX = x;
  CursorY = y;
  DrawMapView();
  SaveUnderCursor("Get");
  DrawMarker();
}

// Tab: painting on or off, and the current tile put under the cursor.
void SwitchPaintMode() {
  PaintMode = PaintMode == 0 ? 1 : 0;
  SetMapCell(CursorCol, CursorRow, CurrentTile);
  screen::PutBlock(CursorX, CursorY, Tile, TileIndex(CurrentTile), screen::Action::Pset);
  SaveUnderCursor("Get");
}

void FillMap() {
  std::fill(Map.begin(), Map.end(), CurrentTile);
  DrawMapView();
  SaveUnderCursor("Get");
}

// The key table, k in upper case.
Next HandleKey(const std::string& k) {
  if (k == screen::kKeyEsc) return Next::Leave;
  if (k == "P") {
    ChoosePalette();
  } else if (screen::IsScanKey(k)) {
    const char scan = k[1];
    if (scan == screen::kScanRight) MoveCursor(2);
    if (scan == screen::kScanLeft) MoveCursor(4);
    if (scan == screen::kScanDown) MoveCursor(3);
    if (scan == screen::kScanUp) MoveCursor(1);
  } else if (k == screen::kKeyEnter) {
    PickTile();
  } else if (k == screen::kKeyTab) {
    SwitchPaintMode();
  } else if (k == "R") {
    ResizeMap();
    DrawMapView();
  } else if (k == "S") {
    FileCommand("SM|");
  } else if (k == "L") {
    FileCommand("LM|");
  } else if (k == "U") {
    if (CursorCol <= Mapx && CursorRow <= Mapy) CurrentTile = MapCell(CursorCol, CursorRow);
  } else if (k == "F") {
    FillMap();
  } else if (k == "8" || k == "2" || k == "4" || k == "6") {
    ScrollView(k);
  } else if (k == " ") {
    PutTile();
  } else if (k == "G") {
    CopyBlock();
  } else if (k == screen::kKeyStepBack) {
    StepMapBack();
  } else if (k == screen::kKeyStepForward) {
    StepMapForward();
  }
  return Next::Poll;
}

}  // namespace

void MapEditor() {
  FirstSetup = 1;
  screen::MouseHide();
  MapSettings();
  if (shell::MenuState == 1) {
    std::error_code ec;
    std::filesystem::current_path(shell::HomeDir, ec);
    return;
  }
  MapStatus();
  for (bool started = false;; started = true) {
    LoopStart();
    // The history starts with the map the loop first shows (sized to the view on a first
    // visit); a menu command that changed it is a step.
    if (started)
      RecordMap();
    else
      StartMapHistory();
    Next next = Next::Poll;
    while (next == Next::Poll) {
      const std::string k = shell::Upper(screen::ReadKey());
      screen::MouseStatus();
      if (screen::MouseX < 46 && screen::MouseY <= 10 && screen::MouseButtons != 0) {
        next = MapMenu();
        if (next != Next::Poll) break;
      } else if (screen::MouseX > 285 && screen::MouseX < 312 && screen::MouseY <= 10 &&
                 screen::MouseButtons != 0) {
        shell::ShowHelp("Map Maker");
      }
      next = HandleKey(k);
      if (!k.empty()) RecordMap();
      if (k == "M") shell::RecoverPointer();
    }
    if (next == Next::Leave) files::LeaveEditor(files::Reload::PaletteAndFont);
    if (next == Next::LeaveAtOnce) {
      // At once, but in the start-up directory, where the main screen reads the suite's
      // own files when it is rebuilt.
      std::error_code ec;
      std::filesystem::current_path(shell::HomeDir, ec);
    }
    if (next == Next::Leave || next == Next::LeaveAtOnce) return;
  }
}

void ShowLoadedMap() {
  ViewLeft = 0;
  ViewTop = 0;
  FitViewToMap();
  DrawMapView();
}

void ResetMapStartValues() {
  Mapx = 20;
  Mapy = 12;
  ViewLeft = 0;
  ViewTop = 0;
  CursorX = 15;
  CursorY = 15;
  CursorCol = 1;
  CursorRow = 1;
}

void ResetProgramValues() {
  Tile.assign(1, 0);
  TileCount = 0;
  CurrentTile = 0;
  PaintMode = 0;
}

}  // namespace tilka::map
