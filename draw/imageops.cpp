// imageops.cpp -- the Image menu and its operations. The flips and the diagonal mirror
// build their result in the scratch area below the preview, (PreviewX, 80), and take it
// from there; every operation ends with the grid repainted from the preview.
#include "draw/imageops.h"

#include <algorithm>
#include <array>
#include <utility>

#include "draw/dropmenu.h"
#include "draw/editor.h"
#include "draw/mask.h"
#include "draw/sizes.h"
#include "files/palette.h"
#include "files/tilesize.h"
#include "shell/fade.h"
#include "shell/menus.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::draw {

namespace {

using files::Sizex;
using files::Sizey;

constexpr int kScratchY = 80;
constexpr int kMaxSetting = 5;  // the largest melt level and pixel size

void Pixelate() {
  PixelSize = static_cast<std::int16_t>(std::min(PixelSize + 1, kMaxSetting));
  PixelateTile();
}

// The items and what each runs; where two bands share a row the upper item wins.
constexpr MenuItem kItems[] = {
    {.top = 13, .bottom = 23, .label = "Flip H.", .x = 131, .y = 14},
    {.top = 23, .bottom = 33, .label = "Flip V.", .x = 131, .y = 24},
    {.top = 33, .bottom = 43, .label = "Rotate", .x = 131, .y = 34},
    {.top = 46, .bottom = 56, .label = "Create Mask", .x = 131, .y = 47},
    {.top = 59, .bottom = 69, .label = "Invert Colr", .x = 131, .y = 60},
    {.top = 69, .bottom = 79, .label = "Melt Level", .x = 131, .y = 70},
    {.top = 81, .bottom = 91, .label = "Pixelate", .x = 131, .y = 83},
};
constexpr void (*kRuns[])() = {FlipTileH,  FlipTileV,    RotateTile, CreateMask,
                               InvertTile, SetMeltLevel, Pixelate};

// The preview's pixels column by column.
template <typename F>
void ByColumns(F f) {
  for (int x = PreviewX + 1; x <= PreviewX + Sizex; ++x)
    for (int y = 14; y <= 13 + Sizey; ++y) f(x, y);
}

// Takes the picture built in the scratch area, (x1, y1)-(x2, y2), into WorkBlock.
void TakeScratch(int x1, int y1, int x2, int y2) {
  WorkBlock.clear();
  screen::CaptureBlock(x1, y1, x2, y2, WorkBlock, 0);
}

// The colour ramps that shading moves along: Darken takes c to c + 1 for c in
// [first, last] of a ramp, Lighten takes c to c - 1 for c in the ramp shifted by `up`.
struct Ramp {
  int first, last, lightenShift;
};
constexpr std::array<Ramp, 17> kRamps = [] {
  std::array<Ramp, 17> r{};
  for (int k = 0; k < 13; ++k) r[std::size_t(k)] = {243 - 12 * k, 253 - 12 * k, 1};
  r[13] = {88, 98, 0};
  r[14] = {76, 86, 0};
  r[15] = {64, 74, 0};
  r[16] = {52, 62, 0};
  return r;
}();

// The colour a pixel of colour c gets from one shading step; c itself when none applies.
int Shaded(int c, bool darken) {
  for (const Ramp& r : kRamps) {
    if (darken && c >= r.first && c <= r.last) return c + 1;
    if (!darken && c >= r.first + r.lightenShift && c <= r.last + r.lightenShift) return c - 1;
  }
  return c;
}

}  // namespace

void ImageMenu() {
  int x = 130;
  shell::DropDown(shell::MenuItems[8], x, 8);
  const int chosen = TrackMenu(kItems);
  shell::ScreenStash(shell::DropLeft, 0, 0, 0, "put");
  if (chosen >= 0) kRuns[chosen]();
}

void FlipTileH() {
  screen::MouseHide();
  CapturePreview(UndoBlock);
  for (int a = Sizex; a >= 1; --a)
    for (int b = 1; b <= Sizey; ++b)
      screen::PutPixel(PreviewX + Sizex - a, kScratchY + b, screen::GetPixel(PreviewX + a, 13 + b));
  TakeScratch(PreviewX, kScratchY + 1, PreviewX + Sizex - 1, kScratchY + Sizey);
  screen::FillBox(PreviewX, kScratchY, PreviewX + Sizex - 1, kScratchY + Sizey, shell::kBlank);
  PutPreview(WorkBlock);
  RefreshGrid();
  screen::MouseShow();
}

void FlipTileV() {
  screen::MouseHide();
  CapturePreview(UndoBlock);
  for (int a = 1; a <= Sizex; ++a)
    for (int b = Sizey; b >= 1; --b)
      screen::PutPixel(PreviewX + a, kScratchY + Sizey - b, screen::GetPixel(PreviewX + a, 13 + b));
  // One column more than the tile, blank: it falls on the preview's border, which the
  // repaint draws again.
  TakeScratch(PreviewX + 1, kScratchY, PreviewX + Sizex + 1, kScratchY - 1 + Sizey);
  screen::FillBox(PreviewX, kScratchY, PreviewX + Sizex, kScratchY + Sizey, shell::kBlank);
  PutPreview(WorkBlock);
  RefreshGrid();
  screen::MouseShow();
}

void RotateTile() {
  screen::MouseHide();
  CapturePreview(UndoBlock);
  std::swap(Sizex, Sizey);
  const int w = Sizex, h = Sizey;
  for (int a = w; a >= 1; --a)
    for (int b = h; b >= 1; --b)
      screen::PutPixel(PreviewX + w - a, kScratchY + h - b, screen::GetPixel(PreviewX + b, 13 + a));
  // One row more than the tile, blank, at the bottom: it falls on the preview's border.
  TakeScratch(PreviewX, kScratchY, PreviewX + w - 1, kScratchY + h);
  screen::FillBox(4, 13, 215, 154, shell::kBlank);
  DrawGrid();
  PutPreview(WorkBlock);
  RefreshGrid();
  screen::MouseHide();
  DrawWidthLabel();
  DrawHeightLabel();
  screen::MouseShow();
}

void InvertTile() {
  screen::MouseHide();
  ByColumns([](int x, int y) { screen::PutPixel(x, y, 255 - screen::GetPixel(x, y)); });
  screen::MouseShow();
  RefreshGrid();
}

void ShadeTile() {
  const bool darken = ToolName == "Darken";
  if (darken || ToolName == "Lighten") {
    // The palette index of each display colour: the lowest entry of PalArray with the
    // same red, green and blue (256 when none has), found once per colour.
    std::array<int, 256> indexOf;
    indexOf.fill(-1);
    ByColumns([&](int x, int y) {
      const int k = screen::GetPixel(x, y);
      int& c = indexOf[std::size_t(k)];
      if (c < 0) {
        const screen::Rgb e = screen::GetDacColour(k);
        c = 256;
        for (int i = 0; i < 256; ++i) {
          const auto& p = shell::PalArray[std::size_t(i)];
          if (p[0] == e.r && p[1] == e.g && p[2] == e.b) {
            c = i;
            break;
          }
        }
      }
      const int shaded = Shaded(c, darken);
      if (shaded != c) screen::PutPixel(x, y, shaded);
    });
  }
  RefreshGrid();
  screen::MouseRange(0, 640, 0, 200);
  screen::MouseShow();
  shell::Delay(0.255f);
}

void PixelateTile() {
  screen::MouseHide();
  CapturePreview(UndoBlock);
  const int p = PixelSize;
  const int right = PreviewX + Sizex, bottom = 13 + Sizey;
  for (int x = PreviewX + 1; x <= right; x += p)
    for (int y = 14; y <= bottom; y += p)
      screen::FillBox(x, y, std::min(x + p - 1, right), std::min(y + p - 1, bottom), screen::GetPixel(x, y));
  RefreshGrid();
  ReturnToPen();
  screen::MouseShow();
  shell::Delay(0.255f);
}

void SetMeltLevel() {
  shell::ScreenStash(74, 56, 253, 111, "get");
  screen::MouseHide();
  int x1 = 74, y1 = 56, x2 = 253, y2 = 111;
  shell::ZoomBox(x1, y1, x2, y2);
  shell::DrawText("Melting Intensity", -1, 65, 226);
  shell::DrawText("Low  .  .  .  .  .  High", -1, 80, 251);
  const auto caret = [] { shell::DrawText("^", 20 * MeltLevel + 90, 90, 241); };
  caret();
  for (;;) {
    const std::string key = screen::ReadKey();
    if (key == screen::kKeyEnter) break;
    int step = 0;
    if (key == screen::kKeyLeft) step = -1;
    if (key == screen::kKeyRight) step = 1;
    if (step == 0) continue;
    screen::FillBox(100, 90, 200, 100, shell::kPanelFace);
    MeltLevel = static_cast<std::int16_t>(std::clamp(MeltLevel + step, 1, kMaxSetting));
    caret();
  }
  shell::ScreenStash(74, 56, 0, 0, "put");
  screen::MouseShow();
}

}  // namespace tilka::draw
