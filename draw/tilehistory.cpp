// tilehistory.cpp -- the tile, its size and the palette as the bytes of one history state.
#include "draw/tilehistory.h"

#include <cstdint>
#include <vector>

#include "draw/editor.h"
#include "draw/imagepair.h"
#include "draw/paleditor.h"
#include "draw/sizes.h"
#include "files/tilesize.h"
#include "shell/fade.h"
#include "shell/screen/screen.h"

namespace tilka::draw {

shell::History TileHistory;

namespace {

using files::Sizex;
using files::Sizey;

// The state: width and height, the pixels row by row, the display's palette (red,
// green, blue of each entry), PalArray (each value as two bytes, low first), then the
// image pair: the number shown, the other image's width and height and its block's
// words (two bytes each, low first). The other image is part of the state so that a
// step over a swap of the pair keeps both images.
constexpr std::size_t kHeader = 2;
constexpr std::size_t kDacBytes = 256 * 3;
constexpr std::size_t kPalBytes = 256 * 3 * 2;

std::vector<std::uint8_t> TileState() {
  std::vector<std::uint8_t> s;
  s.reserve(kHeader + std::size_t(Sizex * Sizey) + kDacBytes + kPalBytes + 3 + 2 * SpareBlock.size());
  s.push_back(std::uint8_t(Sizex));
  s.push_back(std::uint8_t(Sizey));
  for (int j = 1; j <= Sizey; ++j)
    for (int i = 1; i <= Sizex; ++i) s.push_back(std::uint8_t(screen::GetPixel(PreviewX + i, 13 + j)));
  for (const screen::Rgb& e : screen::Dac()) {
    s.push_back(std::uint8_t(e.r));
    s.push_back(std::uint8_t(e.g));
    s.push_back(std::uint8_t(e.b));
  }
  const auto push16 = [&s](std::uint16_t v) {
    s.push_back(std::uint8_t(v & 0xff));
    s.push_back(std::uint8_t(v >> 8));
  };
  for (const auto& e : shell::PalArray)
    for (std::int16_t v : e) push16(std::uint16_t(v));
  s.push_back(std::uint8_t(ImageNumber));
  s.push_back(std::uint8_t(SpareW));
  s.push_back(std::uint8_t(SpareH));
  for (std::uint16_t w : SpareBlock) push16(w);
  return s;
}

// Puts a recorded state in force and draws it: the grid anew, the preview, the size
// labels and the colour read-out.
void ShowTileState(const std::vector<std::uint8_t>& s) {
  screen::MouseHide();
  Sizex = s[0];
  Sizey = s[1];
  const std::size_t pixels = std::size_t(Sizex * Sizey);
  const std::uint8_t* dac = s.data() + kHeader + pixels;
  for (int k = 0; k < 256; ++k) {
    const std::uint8_t* e = dac + 3 * k;
    screen::SetDacColour(k, e[0], e[1], e[2]);
  }
  const std::uint8_t* pal = dac + kDacBytes;
  for (auto& e : shell::PalArray)
    for (std::int16_t& v : e) {
      v = std::int16_t(pal[0] | (pal[1] << 8));
      pal += 2;
    }
  const std::uint8_t* pair = dac + kDacBytes + kPalBytes;
  const bool relabel = ImageNumber != pair[0];
  ImageNumber = pair[0];
  SpareW = pair[1];
  SpareH = pair[2];
  SpareBlock.clear();
  for (const std::uint8_t* w = pair + 3; w + 1 < s.data() + s.size(); w += 2)
    SpareBlock.push_back(std::uint16_t(w[0] | (w[1] << 8)));
  if (relabel) DrawImageLabel();
  DrawWidthLabel();
  DrawHeightLabel();
  DrawGrid();
  const std::uint8_t* p = s.data() + kHeader;
  for (int j = 1; j <= Sizey; ++j)
    for (int i = 1; i <= Sizex; ++i) screen::PutPixel(PreviewX + i, 13 + j, *p++);
  RefreshGrid();
  ShowColorValues(0);
  screen::MouseShow();
}

}  // namespace

void StartTileHistory() { TileHistory.Start(TileState()); }

void RecordTile() { TileHistory.Record(TileState()); }

void StepTileBack() {
  RecordTile();
  if (const auto* s = TileHistory.Back()) ShowTileState(*s);
}

void StepTileForward() {
  RecordTile();
  if (const auto* s = TileHistory.Forward()) ShowTileState(*s);
}

}  // namespace tilka::draw
