// convert_fuzz.cpp -- any bytes through tilka-convert's readers: the first byte picks the
// pair, the rest is the input file. A conversion either gives files or a refusal, and
// every tile file it gives reads back.
#include <cstdint>
#include <iterator>
#include <string>

#include "formats/tilefile.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/convert/convert.h"

namespace {

using tilka::convert::Kind;

struct Pair {
  Kind from, to;
  int tile;  // --tile side, 0 for none
};
constexpr Pair kPairs[] = {
    {Kind::Tile, Kind::Png, 0},    {Kind::Sheet, Kind::Png, 0},   {Kind::Screen, Kind::Png, 0},
    {Kind::Png, Kind::Tile, 0},    {Kind::Png, Kind::Tile, 8},    {Kind::Png, Kind::Sheet, 0},
    {Kind::Png, Kind::Palette, 0}, {Kind::Palette, Kind::Gpl, 0}, {Kind::Gpl, Kind::Palette, 0},
    {Kind::Jasc, Kind::Hex, 0},    {Kind::Hex, Kind::Jasc, 0},    {Kind::Map, Kind::Csv, 0},
    {Kind::Tmx, Kind::Map, 0},     {Kind::Csv, Kind::Map, 0},     {Kind::Font, Kind::Bdf, 0},
    {Kind::Bdf, Kind::Font, 0},    {Kind::Png, Kind::Font, 0},    {Kind::Tile, Kind::Tile, 0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilka;
  if (size == 0) return 0;
  const Pair& pair = kPairs[data[0] % std::size(kPairs)];
  const std::string in(reinterpret_cast<const char*>(data + 1), size - 1);
  convert::Options options;
  options.tileWidth = options.tileHeight = pair.tile;
  try {
    const convert::Result result = convert::Convert("fuzz.in", in, pair.from, "fuzz.out", pair.to, options);
    for (const convert::Written& w : result.files) {
      fuzz::Check(!w.bytes.empty(), "every output holds bytes");
      if (pair.to == Kind::Tile)
        fuzz::Check(formats::ReadPictureImage(w.bytes).error == formats::TileError::None,
                    "tile files read back");
    }
  } catch (const convert::Refusal&) {
  }
  return 0;
}
