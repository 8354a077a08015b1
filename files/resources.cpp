// resources.cpp -- the suite's pictures, the button pictures cut from them, and the
// main desktop.
#include "files/resources.h"

#include <filesystem>
#include <system_error>

#include "files/fontfile.h"
#include "files/palette.h"
#include "files/picture.h"
#include "shell/fade.h"
#include "shell/homedir.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"

namespace tilka::files {

screen::WordArray PaletteBar(kPaletteBarWords, 0);
screen::WordArray IconSheet(kIconWords * 9, 0);
std::array<std::int16_t, 5> WallShades{};

namespace {

struct Rect {
  int x1, y1, x2, y2;
};

// Where the eight button pictures lie in "tilka.gfx".
constexpr Rect kIcons[8] = {
    {.x1 = 0, .y1 = 0, .x2 = 34, .y2 = 34},    {.x1 = 35, .y1 = 0, .x2 = 69, .y2 = 34},
    {.x1 = 70, .y1 = 0, .x2 = 104, .y2 = 17},  {.x1 = 105, .y1 = 0, .x2 = 139, .y2 = 34},
    {.x1 = 140, .y1 = 0, .x2 = 174, .y2 = 34}, {.x1 = 175, .y1 = 0, .x2 = 209, .y2 = 33},
    {.x1 = 210, .y1 = 0, .x2 = 244, .y2 = 14}, {.x1 = 70, .y1 = 18, .x2 = 95, .y2 = 30},
};

// A loaded block whose header does not fit its holder is a damaged file.
bool BlockFits(const screen::WordArray& block, int width, int height) {
  return block.size() >= 2 && block[0] == width * 8 && block[1] == height;
}

bool BlockWithin(const screen::WordArray& block) {
  if (block.size() < 2) return false;
  const std::size_t bytes = 4 + std::size_t(block[0] / 8) * block[1];
  return block[0] % 8 == 0 && bytes <= block.size() * 2;
}

}  // namespace

void LoadResources() {
  std::error_code ec;
  std::filesystem::current_path(shell::HomeDir, ec);
  if (PictureLoad("bgtile.til", shell::BgTile) && !BlockFits(shell::BgTile, 15, 15)) shell::ShowError();
  if (PictureLoad("palbar.til", PaletteBar) && !BlockWithin(PaletteBar)) shell::ShowError();
  PictureLoadDisplay("tilka.gfx");
  for (int k = 1; k <= 8; ++k) {
    const Rect& r = kIcons[k - 1];
    screen::CaptureBlock(r.x1, r.y1, r.x2, r.y2, IconSheet, IconIndex(k));
  }
  screen::PutBlock(1, 1, shell::BgTile, 0, screen::Action::Pset);
  const int base = screen::GetPixel(1, 1);
  screen::ClearScreen();
  for (int e = 0; e < 5; ++e) WallShades[std::size_t(e)] = static_cast<std::int16_t>(base - e);
  shell::DrawBackdrop(1);
  screen::MouseReset();
  screen::MouseShow();
}

void LeaveEditor(Reload reload) {
  std::error_code ec;
  std::filesystem::current_path(shell::HomeDir, ec);
  if (reload != Reload::None) {
    // The suite's palette is one of its own files: without it the program cannot go on.
    shell::MenuState = 0;
    shell::LastError = "LostFile";
    LoadPalette("tilka.pal");
  }
  if (reload == Reload::PaletteAndFont) {
    shell::MenuState = 0;
    LoadUiFont("tilka.qbf");
  }
  shell::Fade("Out", 5);
}

void ResetResources() {
  PaletteBar.assign(kPaletteBarWords, 0);
  IconSheet.assign(kIconWords * 9, 0);
  WallShades.fill(0);
}

}  // namespace tilka::files
