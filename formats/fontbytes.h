// fontbytes.h -- the 732-byte bitmap font: its layout, and its bytes in and out of a file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tilka::formats {

// Glyph rows for codes 32..122 and rows 0..3 of 123: byte (c - 32) x 8 + r is row r of
// code c; bit b is column b, bit 0 leftmost.
constexpr std::size_t kFontBytes = 732;
using FontData = std::array<std::uint8_t, kFontBytes>;

// The font held by a file's first 732 bytes; nothing when the file is shorter.
std::optional<FontData> FontFromFile(std::string_view bytes);

// The bytes of a font file: the font over the first 732 bytes of `old`, a longer old file
// keeping the rest of its bytes.
std::string FontFileBytes(const FontData& font, std::string_view old);

}  // namespace tilka::formats
