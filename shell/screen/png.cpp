// png.cpp -- the indexed PNG writer behind png.h, on libpng.
#include "shell/screen/png.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

namespace tilka::screen::png {

namespace {

void AppendBytes(png_structp writer, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(writer));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

void NoWarning(png_structp, png_const_charp) {}

// The libpng part, C style: libpng reports errors by longjmp back to the setjmp here,
// so nothing between them holds an object with a destructor. False on an error.
bool WritePng(std::vector<std::uint8_t>& out, const std::uint8_t* pixels, int width, int height,
              const png_color* plte) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, NoWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, plte, 256);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // libpng takes a non-const row pointer but only reads the row.
    png_write_row(png, const_cast<png_bytep>(pixels + std::size_t(y) * std::size_t(width)));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeIndexed(std::span<const std::uint8_t> pixels, int width, int height,
                                        const std::array<Rgb8, 256>& palette) {
  if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height))
    throw std::invalid_argument("image size does not match its pixels");
  std::array<png_color, 256> plte{};
  for (std::size_t i = 0; i < plte.size(); ++i) plte[i] = {palette[i].r, palette[i].g, palette[i].b};
  std::vector<std::uint8_t> out;
  if (!WritePng(out, pixels.data(), width, height, plte.data()))
    throw std::runtime_error("libpng failed to write");
  return out;
}

}  // namespace tilka::screen::png
