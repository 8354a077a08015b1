// wallpaper.cpp -- the colour table of the wallpaper chooser and the save of the tile.
#include "codeadd/wallpaper.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "codeadd/recolour.h"
#include "files/picture.h"
#include "files/resources.h"
#include "shell/homedir.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::codeadd {

std::optional<MarkPlace> WallMark;

void ResetWallMark() { WallMark.reset(); }

namespace {

// One row ties a label to its click area and its ramp. The ramp runs down from top to top - 4, so
// Red's 253 covers 253 to 249; top must stay between 4 and 255 for all five to be palette indexes.
struct Colour {
  std::string_view label;
  int labelX, labelY, labelInk;
  int hitX1, hitX2, hitY1, hitY2;  // inclusive
  int top;                         // the ramp's top index
  MarkPlace mark;
};

// clang-format off
constexpr Colour kColours[] = {
    {.label = "Red",      .labelX = 83,  .labelY = 65,  .labelInk = 4,   .hitX1 = 76,  .hitX2 = 79,  .hitY1 = 67,  .hitY2 = 70,  .top = 253, .mark = {76, 67}},
    {.label = "Blue",     .labelX = 83,  .labelY = 75,  .labelInk = 1,   .hitX1 = 76,  .hitX2 = 79,  .hitY1 = 77,  .hitY2 = 80,  .top = 229, .mark = {76, 77}},
    {.label = "Green",    .labelX = 83,  .labelY = 85,  .labelInk = 240, .hitX1 = 76,  .hitX2 = 79,  .hitY1 = 87,  .hitY2 = 90,  .top = 241, .mark = {76, 87}},
    {.label = "Yellow",   .labelX = 83,  .labelY = 95,  .labelInk = 210, .hitX1 = 76,  .hitX2 = 79,  .hitY1 = 97,  .hitY2 = 100, .top = 215, .mark = {76, 97}},
    {.label = "Magenta",  .labelX = 83,  .labelY = 105, .labelInk = 5,   .hitX1 = 76,  .hitX2 = 79,  .hitY1 = 107, .hitY2 = 110, .top = 205, .mark = {76, 107}},
    {.label = "Wood",     .labelX = 160, .labelY = 65,  .labelInk = 190, .hitX1 = 151, .hitX2 = 156, .hitY1 = 67,  .hitY2 = 70,  .top = 191, .mark = {151, 67}},
    {.label = "Cyan",     .labelX = 160, .labelY = 75,  .labelInk = 142, .hitX1 = 151, .hitX2 = 156, .hitY1 = 77,  .hitY2 = 80,  .top = 144, .mark = {151, 77}},
    {.label = "Concrete", .labelX = 160, .labelY = 85,  .labelInk = 118, .hitX1 = 151, .hitX2 = 156, .hitY1 = 87,  .hitY2 = 90,  .top = 121, .mark = {151, 87}},
    {.label = "Lt. Blue", .labelX = 160, .labelY = 95,  .labelInk = 106, .hitX1 = 151, .hitX2 = 156, .hitY1 = 97,  .hitY2 = 100, .top = 109, .mark = {151, 97}},
    {.label = "Normal",   .labelX = 160, .labelY = 105, .labelInk = 130, .hitX1 = 151, .hitX2 = 156, .hitY1 = 107, .hitY2 = 110, .top = 133, .mark = {151, 107}},
};
// clang-format on

constexpr int kMarkInk = 16;
constexpr std::size_t kTileFileBytes = 256;

void DrawTable() {
  shell::DrawText("Which new Color:", -1, 55, 226);
  for (const Colour& c : kColours) shell::DrawText(c.label, c.labelX, c.labelY, c.labelInk);
  // Draws the ten check boxes, x from 75 and 150, y from 65 to 105 in steps of 10. The first spans
  // 75 to 81 by 65 to 71, and Red's click area, 76 to 79 by 67 to 70, lies inside it. The two sets
  // of numbers are independent, so a box that moves needs its row in kColours changed too.
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 41; j += 10) {
      screen::FillBox(75 * i, j + 64, 75 * i + 6, j + 70, 15);
      shell::DrawPanel(75 * i, j + 64, 75 * i + 6, j + 70, shell::kSunkenOutline);
    }
}

void DrawMark(MarkPlace at) { shell::DrawText("*", at.x, at.y, kMarkInk); }

// Waits for a click on a check box or Esc; the colour clicked, marked, or nothing.
const Colour* WaitForChoice() {
  // Polls until there is an answer. A click that hits no box is ignored, and because the click is
  // tested before the key, it wins when both come in one pass.
  for (;;) {
    const std::string key = screen::ReadKey();
    screen::MouseStatus();
    if (screen::MouseButtons == 1) {
      const int x = screen::MouseX, y = screen::MouseY;
      for (const Colour& c : kColours)
        if (x >= c.hitX1 && x <= c.hitX2 && y >= c.hitY1 && y <= c.hitY2) {
          DrawMark(c.mark);
          return &c;
        }
    }
    if (key == screen::kKeyEsc) return nullptr;
  }
}

}  // namespace

// Works on a copy of the tile and commits only after the save, so the file, the tile in memory,
// its ramp and the mark change together or not at all.
void ChooseWallpaper() {
  DrawTable();
  screen::MouseShow();
  // Has to follow DrawTable, whose box fills would cover the mark.
  if (WallMark) DrawMark(*WallMark);
  const Colour* chosen = WaitForChoice();
  if (chosen) {
    const Ramp ramp = RampFrom(chosen->top);
    screen::WordArray tile = shell::BgTile;
    // WallShades must name the ramp the tile's pixels are in now, or nothing matches and the tile
    // keeps its colours. With WallShades at 133 to 129 and Red chosen, a pixel of 131 is from[2]
    // and becomes 251.
    MoveRamp(tile, files::WallShades, ramp);
    // Saved in the suite's home whatever directory the browser left current. A failed
    // save has shown its box; the old file, tile and mark stay.
    shell::LastError = "BadFile";
    shell::MenuState = 0;
    const std::string file = (std::filesystem::path(shell::HomeDir) / "bgtile.til").string();
    if (files::PictureSave(file, tile, kTileFileBytes)) {
      shell::BgTile = tile;
      files::WallShades = ramp;
      WallMark = chosen->mark;
    }
  }
  // Reached after a choice, a failed save and Esc alike, and after BgTile is replaced, so the
  // desktop is drawn with the tile now in force.
  shell::DrawBackdrop(1);
}

}  // namespace tilka::codeadd
