// images.h -- small pictures for the tests and benchmarks of the image formats.
#pragma once

#include <png.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "formats/tilefile.h"

namespace tilka::test {

// A w x h picture whose pixel (x, y) is (x + 7y + seed) mod 256, so every place differs.
inline formats::TileImage Pattern(int w, int h, int seed = 1) {
  formats::TileImage t{.width = w, .height = h, .pixels = std::vector<std::uint8_t>(std::size_t(w * h))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.pixels[std::size_t(y * w + x)] = std::uint8_t((x + 7 * y + seed) % 256);
  return t;
}

// 16-bit words as the file formats store them, low byte first.
inline std::string Words(std::initializer_list<std::uint16_t> words) {
  std::string s;
  for (auto w : words) s += {char(w & 0xFF), char(w >> 8)};
  return s;
}

// ZUZED pixel text: w, h, a, then the colours column by column.
inline std::string PixelText(const formats::TileImage& t, int a) {
  std::ostringstream s;
  s << t.width << "," << t.height << "\r\n" << a << "\r\n";
  for (int x = 0; x < t.width; ++x)
    for (int y = 0; y < t.height; ++y) s << int(t.At(x, y)) << "\r\n";
  return s.str();
}

// A number dump of an image's block: w, h, m, words 0..m.
inline std::string Dump(const formats::TileImage& t) {
  const auto words = formats::ImageToBlock(t);
  std::ostringstream s;
  s << " " << t.width << " " << t.height << " " << words.size() - 1 << "\r\n";
  for (auto w : words) s << " " << w << " \r\n";
  return s.str();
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
