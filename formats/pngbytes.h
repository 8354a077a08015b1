// pngbytes.h -- PNG images as bytes, on libpng, with no file or screen access: decoding
// any PNG into palette indexes or RGBA, and encoding 8-bit indexed images.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tilka::formats {

using Rgb8 = std::array<std::uint8_t, 3>;

// A decoded PNG. An indexed image keeps its indexes (one byte a pixel, whatever its bit
// depth) and its PLTE entries; any other image is expanded to 8-bit RGBA, 4 bytes a pixel.
struct PngPicture {
  int width = 0;
  int height = 0;
  bool indexed = false;
  int bitDepth = 0;  // as stored in the file
  std::vector<Rgb8> palette;
  std::vector<std::uint8_t> alpha;  // an indexed image's tRNS: the opacity of its first entries
  std::vector<std::uint8_t> pixels;
};

enum class PngError {
  None,
  NotPng,    // no PNG signature
  Damaged,   // libpng refused the data (a bad chunk, a cut-off file, ...)
  TooLarge,  // more pixels than the caller allows
};
const char* PngErrorText(PngError error);

struct PngRead {
  PngPicture picture;
  PngError error = PngError::None;
  std::string reason;  // libpng's own words for Damaged ("CRC error", ...), when it gave any
};
// Decodes a PNG of at most maxPixels pixels; the size is checked before the pixels are
// read or any memory is taken for them. On TooLarge the picture holds only its size.
PngRead DecodePng(std::string_view bytes, std::size_t maxPixels);

// An 8-bit indexed PNG of width x height indexes, row by row, with 1..256 PLTE entries.
// The bytes depend only on the input (no time stamp). Empty when the sizes do not match
// the pixels or libpng fails.
std::string EncodeIndexedPng(std::span<const std::uint8_t> pixels, int width, int height,
                             std::span<const Rgb8> palette);

}  // namespace tilka::formats
