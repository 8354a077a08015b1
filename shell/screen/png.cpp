// png.cpp -- the screenshots' indexed PNG writer, on the formats' PNG encoder.
#include "shell/screen/png.h"

#include <stdexcept>

#include "formats/pngbytes.h"

namespace tilka::screen::png {

// Checks the picture's size, copies the palette into the encoder's own entry type and returns the
// encoded bytes as a vector.
std::vector<std::uint8_t> EncodeIndexed(std::span<const std::uint8_t> pixels, int width, int height,
                                        const std::array<Rgb8, 256>& palette) {
  // Tested first so that the encoder gets exactly one index per pixel; a mismatch throws
  // invalid_argument, an empty encoder result runtime_error.
  if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height))
    throw std::invalid_argument("image size does not match its pixels");
  std::array<formats::Rgb8, 256> plte{};
  for (std::size_t i = 0; i < plte.size(); ++i) plte[i] = {palette[i].r, palette[i].g, palette[i].b};
  const std::string bytes = formats::EncodeIndexedPng(pixels, width, height, plte);
  if (bytes.empty()) throw std::runtime_error("libpng failed to write");
  return {bytes.begin(), bytes.end()};
}

}  // namespace tilka::screen::png
