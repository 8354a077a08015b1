// charset.h -- the built-in character set of the text mode and the fatal pages.
#pragma once

#include <array>
#include <cstdint>

namespace tilka::screen {

// Generated from the suite's glyph sources (resources/font.txt): codes 32..127, eight
// row bytes each, bit 0 the leftmost column.
extern const std::array<std::uint8_t, 96 * 8> kBuiltinCharset;

}  // namespace tilka::screen
