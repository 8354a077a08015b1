// filemenu.cpp -- the File menu and the question before a new tile.
#include "draw/filemenu.h"

#include <array>
#include <string>

#include "browser/browser.h"
#include "draw/dropmenu.h"
#include "draw/editor.h"
#include "draw/filecommands.h"
#include "draw/status.h"
#include "shell/menus.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::draw {

namespace {

enum Item { kNew, kLoad, kSave, kExit };
constexpr std::array<MenuItem, 4> kItems{{
    {.top = 13, .bottom = 23, .label = "New Tile", .x = 4, .y = 14},
    {.top = 23, .bottom = 33, .label = "Load Tile", .x = 4, .y = 24},
    {.top = 33, .bottom = 43, .label = "Save Tile", .x = 4, .y = 34},
    {.top = 46, .bottom = 56, .label = "Exit Draw", .x = 4, .y = 47},
}};

// "New Sprite?": Enter or Y starts an empty tile with the start values, Esc keeps it.
void NewTileQuestion() {
  shell::ScreenStash(100, 50, 200, 65, "get");
  shell::DrawPanel(100, 50, 200, 65, shell::kRaised);
  shell::DrawPanel(102, 52, 198, 63, shell::kSunkenOutline);
  shell::DrawText("New Sprite?", -1, 54, 1);
  std::string key;
  while (key != screen::kKeyEnter && key != "Y" && key != "y" && key != screen::kKeyEsc)
    key = screen::ReadKey();
  screen::MouseHide();
  if (key == screen::kKeyEsc) {
    screen::MouseShow();
    shell::ScreenStash(100, 50, 0, 0, "put");
    return;
  }
  // The start values, as a rebuild of the main screen puts them.
  shell::MenuInit();
  browser::ResetTileMask();
  ResetStartValues();
  screen::FillBox(33, 12, 215, 154, shell::kBlank);
  // The labels, swatches and colour bar show the start values again.
  RedrawEditorScreen();
  DrawGrid();
  CapturePreview(WorkBlock);
  CapturePreview(UndoBlock);
  screen::MouseShow();
}

}  // namespace

void FileMenu() {
  int x = 3;
  shell::DropDown(shell::MenuItems[5], x, 4);
  switch (TrackMenu(kItems)) {
    case kLoad:
      FileCommand("LT");
      return;
    case kSave:
      FileCommand("ST");
      return;
    case kExit:
      shell::MenuState = 2;
      return;
    case kNew:
      shell::ScreenStash(shell::DropLeft, 0, 0, 0, "put");
      NewTileQuestion();
      return;
    default:
      shell::ScreenStash(shell::DropLeft, 0, 0, 0, "put");
  }
}

}  // namespace tilka::draw
