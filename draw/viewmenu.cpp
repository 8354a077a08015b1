// viewmenu.cpp -- the View menu and the tiled view.
#include "draw/viewmenu.h"

#include <array>

#include "draw/dropmenu.h"
#include "draw/editor.h"
#include "draw/status.h"
#include "files/tilesize.h"
#include "shell/menus.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::draw {

namespace {

// Runs the View drop-down and shows the tile as a four by four pattern on a cleared screen, so a
// 16 by 16 tile covers 64 by 64 pixels.
constexpr std::array<MenuItem, 1> kItems{
    {{.top = 13, .bottom = 23, .label = "Tile Style", .x = 88, .y = 14}}};

}  // namespace

void ViewMenu() {
  int x = 87;
  shell::DropDown(shell::MenuItems[7], x, 4);
  const int chosen = TrackMenu(kItems);
  shell::ScreenStash(shell::DropLeft, 0, 0, 0, "put");
  screen::MouseHide();
  CapturePreview(UndoBlock);
  // 0 is the index of "Tile Style" in kItems; any other result shows nothing.
  if (chosen == 0) ShowTiled();
}

void ShowTiled() {
  screen::MouseHide();
  // ClearScreen wipes the preview, so the tile is captured first; WorkBlock then supplies all
  // sixteen copies.
  CapturePreview(WorkBlock);
  screen::ClearScreen();
  shell::DrawText("Press Any Key to Continue", 1, 190, 1);
  // Copies below the screen's bottom edge are clipped.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      screen::PutBlock(files::Sizex * i, files::Sizey * j, WorkBlock, 0, screen::Action::Pset);
  shell::WaitForKey();
  RepaintAroundWorkBlock();
}

}  // namespace tilka::draw
