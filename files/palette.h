// palette.h -- the program's record of the palette, and palette files.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tilka::files {

// Red, green, blue (0..63) of each colour as last loaded from a file; the fade in
// aims at it. Index [colour][component], component 0 red, 1 green, 2 blue.
extern std::array<std::array<std::int16_t, 3>, 256> PalArray;

// Reads a palette in the picture-save, word or text form and writes it to the DAC
// (and PalArray for the word and text forms). Returns at once when MenuState is 1;
// failures go through ShowError with the code in force.
void LoadPalette(const std::string& fileName);

// Writes the DAC in the text form (colour 255 first, "r,g,b" CR LF). False when the
// file cannot be written (the caller shows the error).
bool WritePaletteText(const std::string& fileName);

}  // namespace tilka::files
