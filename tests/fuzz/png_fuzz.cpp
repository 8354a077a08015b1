// png_fuzz.cpp -- any bytes as a PNG: decoded within a pixel limit, then read by the
// converter as a tile, a palette swatch and a font sheet.
#include <cstdint>

#include "formats/pngbytes.h"
#include "tests/fuzz/convert_input.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/convert/fonts.h"
#include "tools/convert/palettes.h"
#include "tools/convert/tiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilka;
  const std::string bytes = fuzz::Bytes(data, size);
  // The limit is on the product of the sides, 65536 pixels, so a long thin picture may pass as
  // well as a 256 by 256 one.
  constexpr std::size_t kLimit = 256 * 256;
  const auto png = formats::DecodePng(bytes, kLimit);
  if (png.error == formats::PngError::None) {
    const auto& p = png.picture;
    const std::size_t count = std::size_t(p.width) * std::size_t(p.height);
    fuzz::Check(p.width > 0 && p.height > 0 && count <= kLimit, "a decoded PNG is within the limit");
    // Indexed pictures hold one byte a pixel, others four: 10 by 10 pixels make 100 or 400 bytes.
    fuzz::Check(p.pixels.size() == count * (p.indexed ? 1 : 4), "a decoded PNG has every pixel");
    fuzz::Check(!p.indexed || p.palette.size() <= 256, "an indexed PNG has at most 256 colours");
  }
  convert::Options options;
  convert::Result result;
  // The readers get the raw bytes even when the decoding above failed, so they must refuse a bad
  // PNG themselves. Each has its own ReadOrRefuse, so that a refusal by one does not skip the
  // next.
  fuzz::ReadOrRefuse([&] {
    const auto set =
        convert::ReadTiles("in.png", bytes, convert::Kind::Png, convert::Kind::Tile, options, result);
    // The check sits inside the lambda because there is a set only when nothing was refused; a
    // failed check aborts, so the catch for refusals cannot hide it.
    for (const auto& image : set.images)
      fuzz::Check(image.pixels.size() == std::size_t(image.width) * std::size_t(image.height),
                  "a tile from a PNG has every pixel");
  });
  formats::PaletteColours base{};
  fuzz::ReadOrRefuse([&] { convert::ReadPalette("in.png", bytes, convert::Kind::Png, base, result); });
  fuzz::ReadOrRefuse([&] { convert::ReadFont("in.png", bytes, convert::Kind::Png, options, result); });
  return 0;
}
