// palette.h -- palette files.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tilka::files {

// Reads a palette in the picture-save, word or text form and writes it to the DAC
// (and PalArray for the word and text forms). Returns at once when MenuState is 1;
// failures go through ShowError with the code in force.
void LoadPalette(const std::string& fileName);

// Writes the DAC in the text form (colour 255 first, "r,g,b" CR LF). False when the
// file cannot be written (the caller shows the error).
bool WritePaletteText(const std::string& fileName);

}  // namespace tilka::files
