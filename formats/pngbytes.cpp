// pngbytes.cpp -- decoding and encoding PNG images in memory with libpng.
#include "formats/pngbytes.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace tilka::formats {

namespace {

// Decodes PNG bytes to palette indices or RGBA pixels and encodes indexed pixels as PNG, all in
// memory through libpng. The public functions check their input and own the buffers; the inner
// Decode and Encode make the libpng calls and work on those buffers by reference or pointer.
// Callbacks move bytes between libpng and memory. A libpng error goes through Fail, which records
// the message and jumps back to the setjmp of the running call, where the libpng structures are
// freed.
struct Source {
  std::string_view bytes;
  std::size_t at = 0;
};

// src->at never passes the end, so the remainder cannot wrap; a request beyond it ends in
// png_error, which does not return, before anything is copied.
void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  if (src->bytes.size() - src->at < length) png_error(png, "file cut short");
  std::memcpy(data, src->bytes.data() + src->at, length);
  src->at += length;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}
void NoWarning(png_structp, png_const_charp) {}

// libpng's reason for a failure, kept in a plain buffer: the error handler leaves by
// longjmp, so nothing with a destructor may be built on its way.
struct Reason {
  char text[96] = {};
};
// libpng requires an error handler not to return, hence the jump. Encode registers no Reason, so
// the pointer may be null; longer messages are cut to 95 characters.
void Fail(png_structp png, png_const_charp message) {
  if (auto* reason = static_cast<Reason*>(png_get_error_ptr(png)); reason != nullptr && message != nullptr)
    std::snprintf(reason->text, sizeof reason->text, "%s", message);
  png_longjmp(png, 1);
}

// The libpng part, C style: libpng reports errors by longjmp back to the setjmp here,
// so this frame holds no object with a destructor; the result lives in the caller's.
PngError Decode(Source& src, std::size_t maxPixels, PngPicture& out, std::vector<png_bytep>& rows,
                Reason& reason) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, Fail, NoWarning);
  if (png == nullptr) return PngError::Damaged;
  png_infop info = png_create_info_struct(png);
  // The jump target is set before the reading calls that may report an error through it; a null
  // info takes the same way out.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return PngError::Damaged;
  }
  png_set_read_fn(png, &src, ReadBytes);
  // Lifts libpng's own limits on each side, so that the pixel count below decides.
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  out.width = int(w);
  out.height = int(h);
  // Dividing avoids an overflowing product: with maxPixels 100 and h 30 the quotient is 3, so w 3
  // passes and w 4 is refused.
  if (w == 0 || h == 0 || std::size_t(w) > maxPixels / std::size_t(h)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return PngError::TooLarge;
  }
  const int type = png_get_color_type(png, info);
  out.bitDepth = png_get_bit_depth(png, info);
  out.indexed = type == PNG_COLOR_TYPE_PALETTE;
  if (out.indexed) {
    png_colorp plte = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &plte, &count);
    for (int i = 0; i < count; ++i) out.palette.push_back({plte[i].red, plte[i].green, plte[i].blue});
    png_bytep trans = nullptr;
    int transCount = 0;
    // alpha may end up shorter than the palette, as tRNS need not cover every entry.
    if (png_get_tRNS(png, info, &trans, &transCount, nullptr) != 0 && trans != nullptr)
      out.alpha.assign(trans, trans + std::min(transCount, count));
    // Indices of 1, 2 or 4 bits are spread to one byte each.
    png_set_packing(png);
  } else {
    // Grey, RGB and 16-bit images all end as 8-bit RGBA; the filler 0xFF applies only where the
    // image has no alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t stride = std::size_t(w) * (out.indexed ? 1 : 4);
  // Checked before the rows are set up, since libpng writes that many bytes through each pointer.
  if (png_get_rowbytes(png, info) != stride) png_error(png, "unexpected row size");
  out.pixels.resize(stride * h);
  rows.resize(h);
  // Taken after the resize, which may move the pixels.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.pixels.data() + stride * y;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return PngError::None;
}

bool Encode(std::string& out, const std::uint8_t* pixels, int width, int height, const png_color* plte,
            int entries) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, NoWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // out may hold part of a file here; EncodeIndexedPng discards it.
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, plte, entries);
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

const char* PngErrorText(PngError error) {
  switch (error) {
    case PngError::None:
      return "";
    case PngError::NotPng:
      return "not a PNG image";
    case PngError::Damaged:
      return "damaged PNG image";
    case PngError::TooLarge:
      return "PNG image too large";
  }
  return "";
}

PngRead DecodePng(std::string_view bytes, std::size_t maxPixels) {
  PngRead r;
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    r.error = PngError::NotPng;
    return r;
  }
  // These outlive Decode, so a longjmp inside it skips none of their destructors.
  Source src{bytes};
  std::vector<png_bytep> rows;
  Reason reason;
  r.error = Decode(src, maxPixels, r.picture, rows, reason);
  if (r.error == PngError::Damaged) r.reason = reason.text;
  // A refused picture keeps only its size, for the message.
  if (r.error != PngError::None)
    r.picture = {.width = r.picture.width,
                 .height = r.picture.height,
                 .indexed = false,
                 .bitDepth = 0,
                 .palette = {},
                 .alpha = {},
                 .pixels = {}};
  return r;
}

std::string EncodeIndexedPng(std::span<const std::uint8_t> pixels, int width, int height,
                             std::span<const Rgb8> palette) {
  // The size must match exactly, because Encode reads width bytes for each of height rows.
  if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height) ||
      palette.empty() || palette.size() > 256)
    return {};
  std::vector<png_color> plte(palette.size());
  for (std::size_t i = 0; i < plte.size(); ++i) plte[i] = {palette[i][0], palette[i][1], palette[i][2]};
  std::string out;
  if (!Encode(out, pixels.data(), width, height, plte.data(), int(plte.size()))) return {};
  return out;
}

}  // namespace tilka::formats
