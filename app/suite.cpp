// suite.cpp -- the suite itself: start-up, the main screen, its menu loop and the switch
// into a tool.
#include "app/suite.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "browser/browser.h"
#include "codeadd/addcode.h"
#include "codeadd/wallpaper.h"
#include "draw/editor.h"
#include "draw/tileeditor.h"
#include "files/fontfile.h"
#include "files/palette.h"
#include "files/resources.h"
#include "font/fonteditor.h"
#include "map/mapeditor.h"
#include "shell/fade.h"
#include "shell/help.h"
#include "shell/homedir.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/screens.h"
#include "shell/state.h"
#include "shell/text.h"

namespace tilka::app {

std::function<void(const std::string& name)> ToolStarting;

namespace {

// What a chosen item of the main screen does.
enum class Act {
  Tool,     // ChangeTool, then the main screen is rebuilt
  Exit,     // the closing screen
  Utility,  // a Utility item (its drop-down is closed)
  Help,     // a help page
};

struct Item {
  int menu;  // the MenuState of the drop-down
  int yMin, yMax;
  const char* label;
  int x;  // -1: DropLeft + 1
  int y;
  Act act;
  const char* argument;
};

// The item bands of the three drop-downs, tested in this order; the first match wins.
constexpr Item kItems[] = {
    {.menu = 1,
     .yMin = 13,
     .yMax = 23,
     .label = "Tile Editor",
     .x = 4,
     .y = 14,
     .act = Act::Tool,
     .argument = "Tilka Draw"},
    {.menu = 1,
     .yMin = 23,
     .yMax = 33,
     .label = "Glyphsmith",
     .x = 4,
     .y = 24,
     .act = Act::Tool,
     .argument = "Glyphsmith"},
    {.menu = 1,
     .yMin = 33,
     .yMax = 43,
     .label = "Map Maker",
     .x = 4,
     .y = 34,
     .act = Act::Tool,
     .argument = "Map Maker"},
    {.menu = 1,
     .yMin = 43,
     .yMax = 53,
     .label = "Reelcrafter",
     .x = 4,
     .y = 44,
     .act = Act::Tool,
     .argument = "Reelcraft"},
    {.menu = 1, .yMin = 56, .yMax = 66, .label = "Exit", .x = 4, .y = 57, .act = Act::Exit, .argument = ""},
    {.menu = 0,
     .yMin = 13,
     .yMax = 23,
     .label = "Tile Code",
     .x = 57,
     .y = 14,
     .act = Act::Utility,
     .argument = "Sprite"},
    {.menu = 0,
     .yMin = 23,
     .yMax = 33,
     .label = "Font Code",
     .x = 57,
     .y = 24,
     .act = Act::Utility,
     .argument = "Font"},
    {.menu = 0,
     .yMin = 33,
     .yMax = 43,
     .label = "Map Code",
     .x = 57,
     .y = 34,
     .act = Act::Utility,
     .argument = "Map"},
    {.menu = 0,
     .yMin = 43,
     .yMax = 53,
     .label = "Palette Code",
     .x = 57,
     .y = 44,
     .act = Act::Utility,
     .argument = "Pal"},
    {.menu = 0,
     .yMin = 53,
     .yMax = 63,
     .label = "Fade Code",
     .x = 57,
     .y = 54,
     .act = Act::Utility,
     .argument = "Fade"},
    {.menu = 0,
     .yMin = 66,
     .yMax = 76,
     .label = "Wallpaper",
     .x = 57,
     .y = 67,
     .act = Act::Utility,
     .argument = "Wallpaper"},
    {.menu = 2,
     .yMin = 13,
     .yMax = 23,
     .label = "Tile Help",
     .x = -1,
     .y = 14,
     .act = Act::Help,
     .argument = "Tilka Draw"},
    {.menu = 2,
     .yMin = 23,
     .yMax = 33,
     .label = "Font Help",
     .x = -1,
     .y = 24,
     .act = Act::Help,
     .argument = "Glyphsmith"},
    {.menu = 2,
     .yMin = 33,
     .yMax = 43,
     .label = "Map Help",
     .x = -1,
     .y = 34,
     .act = Act::Help,
     .argument = "Map Maker"},
};

const Item* ItemAt(int menu, int y) {
  for (const Item& item : kItems)
    if (item.menu == menu && y >= item.yMin && y <= item.yMax) return &item;
  return nullptr;
}

// The tool that ChangeTool calls for a dispatch name; nothing for an unknown name.
void (*ToolNamed(const std::string& name))() {
  if (name == "Tilka Draw") return draw::TileEditor;
  if (name == "Glyphsmith") return font::FontEditor;
  if (name == "Map Maker") return map::MapEditor;
  if (name == "Reelcraft") return shell::AnimPlaceholder;
  return nullptr;
}

void ChangeDirectory(const std::string& dir) {
  std::error_code ec;
  std::filesystem::current_path(dir, ec);
}

// The shared values as they are when the program starts, each module resetting its own.
void ResetProgramValues() {
  shell::ResetProgramValues();
  browser::ResetTileMask();
  files::ResetResources();
  draw::ResetProgramValues();
  codeadd::ResetWallMark();
  map::ResetProgramValues();
}

void BuildMainScreen() {
  screen::ClearScreen();
  // The suite's files are read in the start-up directory, whatever a tool left current.
  ChangeDirectory(shell::HomeDir);
  files::LoadUiFont("tilka.qbf");
  shell::MenuInit();
  ResetStartValues();
  files::LoadResources();
  ChangeDirectory(shell::HomeDir);
  shell::LastError = "LostFile";
  shell::MenuState = 0;
  shell::Fade("in", 5);
  files::LoadPalette("tilka.pal");
}

// The main screen's loop, until a tool has run (the screen is then rebuilt).
void MainLoop() {
  for (;;) {
    shell::MenuBarPoll();
    for (;;) {
      screen::MouseStatus();
      if (const Item* item = ItemAt(shell::MenuState, screen::MouseY)) {
        const int x = item->x < 0 ? shell::DropLeft + 1 : item->x;
        shell::HighlightItem(item->label, x, item->y);
        if (screen::MouseButtons == 1) {
          switch (item->act) {
            case Act::Tool:
              ChangeTool(item->argument);
              return;
            case Act::Exit:
              shell::ExitScreen();
            case Act::Utility:
              // The code generator and the wallpaper chooser close the drop-down first.
              if (ToolStarting) ToolStarting(item->argument);
              codeadd::AddCode(item->argument);
              break;
            case Act::Help:
              shell::ScreenStash(shell::DropLeft, 0, 0, 0, "put");
              shell::ShowHelp(item->argument);
              break;
          }
          break;  // back to the wait on the bar
        }
      }
      const bool inside = screen::MouseX >= shell::DropLeft && screen::MouseX <= shell::DropLeft + 78 &&
                          screen::MouseY >= 11 && screen::MouseY <= shell::DropBottom;
      if (shell::MenuState != -1 && inside && screen::MouseButtons != 1) continue;
      if (shell::MenuState != -1) shell::ScreenStash(shell::DropLeft, 0, 0, 0, "put");
      break;
    }
  }
}

}  // namespace

void ResetStartValues() {
  browser::ResetTileMask();
  font::ResetFontStartValues();
  draw::ResetStartValues();
  map::ResetMapStartValues();
}

void ChangeTool(const std::string& toolName) {
  screen::MouseHide();
  shell::ScreenStash(3, 0, 0, 0, "put");
  shell::ScreenStash(80, 65, 225, 90, "get");
  int x1 = 80, y1 = 65, x2 = 225, y2 = 90;
  shell::ZoomBox(x1, y1, x2, y2);
  shell::DrawPanel(80, 65, 225, 90, shell::kRaised);
  shell::DrawPanel(83, 68, 222, 87, shell::kSunkenOutline);
  shell::DrawText("Changing to " + toolName, -1, 74, 1);
  shell::Fade("out", 5);
  shell::ScreenStash(80, 65, 0, 0, "put");
  screen::MouseShow();
  if (const auto tool = ToolNamed(toolName)) {
    if (ToolStarting) ToolStarting(toolName);
    tool();
  }
  screen::MouseHide();
}

int RunSuite() {
  try {
    ResetProgramValues();
    screen::SetScreenMode(screen::Mode::Graphics320);
    shell::LastError = "LostFile";
    std::error_code ec;
    shell::HomeDir = std::filesystem::current_path(ec).string();
    files::LoadUiFont("tilka.qbf");
    files::LoadPalette("tilka.pal");
    shell::WelcomeScreen();
    shell::Fade("out", 5);
    for (;;) {
      BuildMainScreen();
      MainLoop();
    }
  } catch (const screen::ProgramEnd& end) {
    return end.status;
  }
}

}  // namespace tilka::app
