// startup.cpp -- start-up, the main screen, its menu loop and the switch into a tool.
#include "shell/startup.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "browser/browser.h"
#include "files/fontfile.h"
#include "files/palette.h"
#include "files/resources.h"
#include "shell/fade.h"
#include "shell/help.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/screens.h"
#include "shell/text.h"
#include "shell/tools.h"

namespace tilka::shell {

std::string HomeDir;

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
std::function<void()> ToolNamed(const std::string& name) {
  if (name == "Tilka Draw") return Tools.tileEditor;
  if (name == "Glyphsmith") return Tools.fontEditor;
  if (name == "Map Maker") return Tools.mapEditor;
  if (name == "Reelcraft") return AnimPlaceholder;
  return {};
}

void ChangeDirectory(const std::string& dir) {
  std::error_code ec;
  std::filesystem::current_path(dir, ec);
}

// The shared state as it is when the program starts.
void ResetSharedState() {
  StashBuffer.assign(1, 0);
  BgTile.assign(115, 0);
  files::PaletteBar.assign(146, 0);
  files::IconSheet.assign(615 * 9, 0);
  files::WallShades.fill(0);
  for (auto& e : files::PalArray) e.fill(0);
  files::UiFont.fill(0);
  files::EditFont.fill(0);
  MenuBars.fill("");
  MenuItems.fill("");
  DropLeft = DropBottom = 0;
  MenuState = 0;
  LastError.clear();
  EntryMode.clear();
  browser::ChosenFile.clear();
  browser::TileMask = "*.til";
  for (const auto& reset : Tools.resetProgramStart)
    if (reset) reset();
}

void BuildMainScreen() {
  screen::ClearScreen();
  // The suite's files are read in the start-up directory, whatever a tool left current.
  ChangeDirectory(HomeDir);
  files::LoadUiFont("tilka.qbf");
  MenuInit();
  files::LoadResources();
  ChangeDirectory(HomeDir);
  LastError = "LostFile";
  MenuState = 0;
  Fade("in", 5);
  files::LoadPalette("tilka.pal");
}

// The main screen's loop, until a tool has run (the screen is then rebuilt).
void MainLoop() {
  for (;;) {
    MenuBarPoll();
    for (;;) {
      screen::MouseStatus();
      if (const Item* item = ItemAt(MenuState, screen::MouseY)) {
        const int x = item->x < 0 ? DropLeft + 1 : item->x;
        HighlightItem(item->label, x, item->y);
        if (screen::MouseButtons == 1) {
          switch (item->act) {
            case Act::Tool:
              ChangeTool(item->argument);
              return;
            case Act::Exit:
              ExitScreen();
            case Act::Utility:
              // The code generator and the wallpaper chooser close the drop-down first.
              if (Tools.addCode)
                Tools.addCode(item->argument);
              else
                ScreenStash(DropLeft, 0, 0, 0, "put");
              break;
            case Act::Help:
              ScreenStash(DropLeft, 0, 0, 0, "put");
              ShowHelp(item->argument);
              break;
          }
          break;  // back to the wait on the bar
        }
      }
      const bool inside = screen::MouseX >= DropLeft && screen::MouseX <= DropLeft + 78 &&
                          screen::MouseY >= 11 && screen::MouseY <= DropBottom;
      if (MenuState != -1 && inside && screen::MouseButtons != 1) continue;
      if (MenuState != -1) ScreenStash(DropLeft, 0, 0, 0, "put");
      break;
    }
  }
}

}  // namespace

void ChangeTool(const std::string& toolName) {
  screen::MouseHide();
  ScreenStash(3, 0, 0, 0, "put");
  ScreenStash(80, 65, 225, 90, "get");
  int x1 = 80, y1 = 65, x2 = 225, y2 = 90;
  ZoomBox(x1, y1, x2, y2);
  DrawPanel(80, 65, 225, 90, 0);
  DrawPanel(83, 68, 222, 87, 1);
  DrawText("Changing to " + toolName, -1, 74, 1);
  Fade("out", 5);
  ScreenStash(80, 65, 0, 0, "put");
  screen::MouseShow();
  if (const auto tool = ToolNamed(toolName)) tool();
  screen::MouseHide();
}

int RunSuite() {
  try {
    ResetSharedState();
    screen::SetScreenMode(screen::Mode::Graphics320);
    LastError = "LostFile";
    std::error_code ec;
    HomeDir = std::filesystem::current_path(ec).string();
    files::LoadUiFont("tilka.qbf");
    files::LoadPalette("tilka.pal");
    WelcomeScreen();
    Fade("out", 5);
    for (;;) {
      BuildMainScreen();
      MainLoop();
    }
  } catch (const screen::ProgramEnd& end) {
    return end.status;
  }
}

}  // namespace tilka::shell
