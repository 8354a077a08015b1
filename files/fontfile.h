// fontfile.h -- loading the interface font and the font being edited.
#pragma once

#include <string>

#include "formats/fontbytes.h"

namespace tilka::files {

// Reads the first 732 bytes of the file into shell::UiFont. A missing or short file goes
// through ShowError with the code in force ("LostFile" at start-up: fatal).
void LoadUiFont(const std::string& fileName);
// Reads the first 732 bytes of the file into shell::EditFont; a missing or short file goes
// through ShowError with the code in force and leaves EditFont as it was.
void LoadEditFont(const std::string& fileName);

}  // namespace tilka::files
