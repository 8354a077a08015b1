// images.h -- small pictures for the tests and benchmarks of the image formats.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/tilefile.h"

namespace tilka::test {

// A w x h picture whose pixel (x, y) is (x + 7y + seed) mod 256, so every place differs.
inline files::TileImage Pattern(int w, int h, int seed = 1) {
  files::TileImage t{.width = w, .height = h, .pixels = std::vector<std::uint8_t>(std::size_t(w * h))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.pixels[std::size_t(y * w + x)] = std::uint8_t((x + 7 * y + seed) % 256);
  return t;
}

// A true-colour PNG of w x h RGBA pixels, through libpng's own writer.
inline std::string RgbaPng(int w, int h, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace tilka::test
