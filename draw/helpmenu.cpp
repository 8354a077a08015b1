// helpmenu.cpp -- the Help menu of the tile editor.
#include "draw/helpmenu.h"

#include <array>

#include "draw/dropmenu.h"
#include "draw/editor.h"
#include "draw/status.h"
#include "shell/help.h"
#include "shell/menus.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::draw {

namespace {

enum Item { kRestore, kReadHelp, kAbout };

// The editor drawn again around the tile as it stands: the tile is taken from the
// preview first, so that strokes made since the last working copy are not lost.
void Restore() {
  screen::MouseHide();
  CapturePreview(WorkBlock);
  RepaintAroundWorkBlock();
}

void About() {
  shell::ScreenStash(80, 65, 230, 104, "get");
  screen::MouseHide();
  shell::DrawPanel(80, 65, 230, 104, shell::kRaised);
  shell::DrawPanel(82, 67, 228, 102, shell::kSunkenOutline);
  shell::DrawText("Tilka Draw (r)", -1, 73, 4);
  shell::DrawText("Tiles and sprites", -1, 85, 1);
  shell::DrawText("for BASIC games", -1, 93, 1);
  shell::WaitForKey();
  shell::ScreenStash(80, 65, 0, 0, "put");
  screen::MouseShow();
}

}  // namespace

void HelpMenu() {
  int x = 285;
  shell::DropDown(shell::MenuItems[9], x, 4);
  const int left = shell::DropLeft + 1;
  const std::array<MenuItem, 3> items{{
      {.top = 13, .bottom = 23, .label = "Restore", .x = left, .y = 14},
      {.top = 23, .bottom = 33, .label = "Read Help", .x = left, .y = 24},
      {.top = 36, .bottom = 46, .label = "About", .x = left, .y = 37},
  }};
  const int chosen = TrackMenu(items);
  shell::ScreenStash(shell::DropLeft, 0, 0, 0, "put");
  switch (chosen) {
    case kRestore:
      Restore();
      break;
    case kReadHelp:
      shell::ShowHelp("Tilka Draw");
      break;
    case kAbout:
      About();
      break;
    default:
      break;
  }
}

}  // namespace tilka::draw
