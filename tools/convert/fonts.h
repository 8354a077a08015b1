// fonts.h -- the font family: the 732-byte font, BDF fonts and PNG sheets of glyphs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/fontbytes.h"
#include "tools/convert/convert.h"

namespace tilka::convert {

// The font's bytes: rows of codes 32..122 and rows 0..3 of 123, bit 0 the leftmost column.
constexpr int kFontFirst = 32;
constexpr int kFontLast = 123;
using formats::kFontBytes;
using FontBytes = formats::FontData;

// Reads a font of kind Font (its first 732 bytes), Bdf or Png (a sheet of 16x6 glyphs of
// 8x8, ink on a background of the corners' colour); characters outside 32..123 are left
// out with a note. A BDF font sits on its baseline with its descent in the bottom row; a
// font taller than 8 rows is refused unless options.crop.
FontBytes ReadFont(const std::string& name, const std::string& bytes, Kind from, const Options& options,
                   Result& result);
void WriteFont(const FontBytes& font, const std::string& outName, Kind to, Result& result);

}  // namespace tilka::convert
