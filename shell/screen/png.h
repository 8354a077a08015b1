// png.h -- writes 8-bit indexed PNG images (the replay tool's screenshots).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tilka::screen::png {

// One palette entry with 8-bit red, green and blue.
struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
};

// Encodes width x height palette indexes, row by row, as an 8-bit indexed PNG whose
// PLTE chunk holds the 256 entries of `palette` in order. The output depends only on
// the input (no time stamp), so equal screens give equal files. Throws
// std::runtime_error when the library reports an error.
std::vector<std::uint8_t> EncodeIndexed(std::span<const std::uint8_t> pixels, int width, int height,
                                        const std::array<Rgb8, 256>& palette);

}  // namespace tilka::screen::png
