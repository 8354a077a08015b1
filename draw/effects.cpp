// effects.cpp -- the effect buttons. Each works on the preview's pixels in place (a pixel
// changed earlier in the run is read with its new colour), then repaints the grid and
// goes back to the pen.
#include "draw/effects.h"

#include <cstdlib>
#include <utility>

#include "draw/editor.h"
#include "files/palette.h"
#include "files/tilesize.h"
#include "shell/fade.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"

namespace tilka::draw {

namespace {

using files::Sizex;
using files::Sizey;

// The grid colour cannot be shown in the grid; noise starts from this colour instead.
constexpr int kGridStandIn = 180;

// The preview's pixels column by column (x outer), and row by row (y outer).
template <typename F>
void ByColumns(F f) {
  for (int x = PreviewX + 1; x <= PreviewX + Sizex; ++x)
    for (int y = 14; y <= 13 + Sizey; ++y) f(x, y);
}
template <typename F>
void ByRows(F f) {
  for (int y = 14; y <= 13 + Sizey; ++y)
    for (int x = PreviewX + 1; x <= PreviewX + Sizex; ++x) f(x, y);
}

// A die of n faces: 1..n.
int Roll(int n) { return static_cast<int>(screen::Random() * static_cast<float>(n)) + 1; }

void Start() {
  screen::MouseHide();
  CapturePreview(UndoBlock);
}

// `keepWork`: the tile is captured into WorkBlock after the repaint; `freePointer`: the
// pointer gets the whole screen back.
void Finish(bool keepWork, bool freePointer) {
  RefreshGrid();
  if (keepWork) CapturePreview(WorkBlock);
  ReturnToPen(freePointer);
  shell::Delay(0.255f);
}

// The neighbours a smoothed pixel averages, by where it lies in the tile.
struct Neighbourhood {
  std::pair<int, int> offsets[5];
  int count;
};
Neighbourhood NeighboursAt(bool left, bool right, bool top, bool bottom) {
  if (left && top) return {{{0, 0}, {1, 0}, {1, 1}}, 3};
  if (left && bottom) return {{{0, 0}, {1, 0}, {1, -1}}, 3};
  if (left) return {{{0, 0}, {1, 0}, {1, -1}, {1, 1}}, 4};
  if (right && top) return {{{0, 0}, {-1, 0}, {-1, 1}}, 3};
  if (right && bottom) return {{{0, 0}, {-1, 0}, {-1, -1}}, 3};
  if (right) return {{{0, 0}, {-1, 0}, {-1, -1}, {-1, 1}}, 4};
  if (top) return {{{0, 0}, {1, 0}, {-1, 0}, {1, 1}}, 4};
  if (bottom) return {{{0, 0}, {1, 0}, {-1, 0}, {1, -1}}, 4};
  return {{{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}}, 5};
}

}  // namespace

void NoiseTile() {
  Start();
  // Seeded again for every pixel, so pixels within one clock tick move the same way: the
  // first roll after a seed depends on the seed alone, so it is kept for the tick.
  float seed = -1;
  int r = 0;
  ByColumns([&seed, &r](int x, int y) {
    const float now = screen::ClockSeconds();
    if (now != seed) {
      seed = now;
      screen::SeedRandom(now);
      r = Roll(9);
    }
    int c = screen::GetPixel(x, y);
    if (c == GridColor) c = kGridStandIn;
    screen::PutPixel(x, y, r % 2 == 0 ? c - 1 : c + 1);
  });
  Finish(true, true);
}

void SmoothTile() {
  Start();
  ByRows([](int x, int y) {
    const Neighbourhood n = NeighboursAt(x == PreviewX + 1, x == PreviewX + Sizex, y == 14, y == 13 + Sizey);
    int sum[3] = {0, 0, 0};
    for (int k = 0; k < n.count; ++k) {
      const auto& entry =
          shell::PalArray[std::size_t(screen::GetPixel(x + n.offsets[k].first, y + n.offsets[k].second))];
      for (int part = 0; part < 3; ++part) sum[part] += entry[std::size_t(part)];
    }
    for (int& s : sum) s /= n.count;
    for (int i = 0; i < 256; ++i) {
      const auto& e = shell::PalArray[std::size_t(i)];
      if (std::abs(e[0] - sum[0]) <= 4 && std::abs(e[1] - sum[1]) <= 4 && std::abs(e[2] - sum[2]) <= 4) {
        screen::PutPixel(x, y, i);
        return;
      }
    }
  });
  Finish(false, false);
}

void ScatterTile() {
  Start();
  for (int x = PreviewX + 2; x <= PreviewX + Sizex - 1; ++x)
    for (int y = 15; y <= 12 + Sizey; ++y) {
      int dx = 0, dy = 0;
      switch (Roll(7)) {
        case 1:
          dx = -1;
          break;
        case 2:
        case 7:
          dy = -1;
          break;
        case 3:
        case 6:
          dx = 1;
          break;
        default:
          dy = 1;
          break;
      }
      screen::PutPixel(x, y, screen::GetPixel(x + dx, y + dy));
    }
  Finish(true, true);
}

void MeltTile() {
  Start();
  screen::SeedRandom(screen::ClockSeconds());
  screen::WordArray run;
  ByRows([&run](int x, int y) {
    int a = static_cast<int>(screen::Random() * static_cast<float>(MeltLevel));
    int b = static_cast<int>(screen::Random() * static_cast<float>(MeltLevel));
    if (a < b) std::swap(a, b);
    // The run of a + 1 pixels slides down by b.
    run.clear();
    screen::CaptureBlock(x, y, x, y + a, run, 0);
    screen::PutBlock(x, y + b, run, 0, screen::Action::Pset);
  });
  // What slid below the tile goes (the preview's bottom border too, redrawn by the repaint).
  screen::FillBox(PreviewX, 14 + Sizey, 215, 153, shell::kBlank);
  Finish(false, false);
}

void TextureTile() {
  Start();
  ByColumns([](int x, int y) {
    static constexpr int kShift[] = {0, -1, 1, 0, -1, 1, 0, -2, 0};  // by the roll 1..8
    screen::PutPixel(x, y, LeftColor + kShift[Roll(8)]);
  });
  Finish(true, false);
}

}  // namespace tilka::draw
