// fontfile.h -- the 732-byte bitmap fonts and the interface font file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tilka::files {

// Glyph rows for codes 32..122 and rows 0..3 of 123: byte (c - 32) x 8 + r is row r of
// code c; bit b is column b, bit 0 leftmost.
constexpr std::size_t kFontBytes = 732;
using FontData = std::array<std::uint8_t, kFontBytes>;

// The interface font, read from "tilka.qbf".
extern FontData UiFont;
// The font the font editor shows and changes.
extern FontData EditFont;

// Reads the first 732 bytes of the file into UiFont. A missing or short file goes
// through ShowError with the code in force ("LostFile" at start-up: fatal).
void LoadUiFont(const std::string& fileName);
// Reads the first 732 bytes of the file into EditFont; a missing or short file goes
// through ShowError with the code in force and leaves EditFont as it was.
void LoadEditFont(const std::string& fileName);

}  // namespace tilka::files
