// picture.h -- picture-save files: a 7-byte header (0xFD, segment, offset, length n)
// and n data bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "formats/picturebytes.h"
#include "shell/screen/screen.h"

namespace tilka::files {

// Copies the data bytes of a picture-save file into the target from its first byte on,
// at most as many as the target holds; the rest of the target is kept. A missing file
// or one without the mark goes through ShowError (code in force) and copies nothing.
bool PictureLoad(const std::string& fileName, screen::WordArray& target);
// The same, into display memory from the top-left pixel on.
bool PictureLoadDisplay(const std::string& fileName);

// Creates or empties the file and writes the header and the first n bytes of source
// (zeros past its end). False when it cannot be written (ShowError has run).
bool PictureSave(const std::string& fileName, const screen::WordArray& source, std::size_t n);

}  // namespace tilka::files
