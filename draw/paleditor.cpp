// paleditor.cpp -- the palette panel: the red, green and blue of the left colour, and
// the reset, save and load buttons.
#include "draw/paleditor.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "draw/editor.h"
#include "draw/filecommands.h"
#include "draw/status.h"
#include "files/palette.h"
#include "files/resources.h"
#include "shell/homedir.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::draw {

namespace {

struct Row {
  int y;
  const char* label;
  int colour;
};
constexpr Row kRows[] = {
    {.y = 13, .label = "Red:  ", .colour = 4},
    {.y = 22, .label = "Green:", .colour = 238},
    {.y = 31, .label = "Blue: ", .colour = 1},
};

void ShowValues() {
  const screen::Rgb e = screen::GetDacColour(LeftColor);
  const int parts[] = {e.r, e.g, e.b};
  for (int k = 0; k < 3; ++k) shell::DrawText(shell::NumberText(parts[k]), 279, kRows[k].y, kRows[k].colour);
}

// "Reset Palette": Yes loads the suite's palette from the start-up directory.
void ResetPaletteDialog() {
  using screen::MouseX;
  using screen::MouseY;
  shell::ScreenStash(100, 50, 220, 100, "get");
  shell::DrawPanel(100, 50, 220, 100, shell::kRaised);
  shell::DrawPanel(120, 80, 150, 95, shell::kRaised);
  shell::DrawPanel(170, 80, 200, 95, shell::kRaised);
  shell::DrawText("Reset Palette", -1, 64, 1);
  shell::DrawText("Yes", 128, 84, 4);
  shell::DrawText("No", 182, 84, 4);
  screen::MouseButtons = 0;
  do {
    screen::MouseStatus();
  } while (!(screen::MouseButtons == 1 && MouseX >= 121 && MouseX <= 189 && MouseY >= 81 && MouseY <= 94));
  if (MouseX > 120 && MouseX < 150) {
    shell::PressButton(120, 80, 150, 95);
    PalettePage = "Custom";
    std::error_code ec;
    if (std::filesystem::current_path(ec) != std::filesystem::path(shell::HomeDir))
      std::filesystem::current_path(shell::HomeDir, ec);
    // The suite's own palette: an earlier failed load must not stop it, and without it
    // the program cannot go on.
    shell::MenuState = 0;
    shell::LastError = "LostFile";
    files::LoadPalette("tilka.pal");
  } else {
    shell::PressButton(170, 80, 200, 95);
  }
  shell::ScreenStash(100, 50, 0, 0, "put");
}

}  // namespace

void ShowColorValues(int mode) {
  if (mode == 1) {
    screen::FillBox(284, 13, 297, 38, shell::kPanelFace);
    ShowValues();
    return;
  }
  shell::DrawPanel(246, 11, 319, 39, shell::kRaised);
  for (const Row& r : kRows) shell::DrawText(r.label, 250, r.y, r.colour);
  ShowValues();
  for (const Row& r : kRows) shell::DrawPanel(300, r.y + 1, 309, r.y + 5, shell::kRaised);
  for (const Row& r : kRows) shell::DrawText("#", 301, r.y, 1);
  screen::PutBlock(311, 12, files::PaletteBar, 0, screen::Action::Pset);
}

void PaletteFileButtons() {
  const std::string before = CurrentDirectory();
  const int y = screen::MouseY;
  if (y >= 13 && y <= 19)
    ResetPaletteDialog();
  else if (y >= 21 && y <= 29)
    FileCommand("SP|");
  else if (y >= 31 && y <= 38)
    FileCommand("LP|");
  // The browser or the reset may have moved to another directory: the status line
  // shows the one now in force, where the next save goes.
  if (const std::string now = CurrentDirectory(); now != before) {
    StatusPath = now;
    screen::MouseHide();
    DrawStatusLine(StatusPath);
    screen::MouseShow();
  }
}

}  // namespace tilka::draw
