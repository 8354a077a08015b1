// picture.h -- picture-save files: a 7-byte header (0xFD, segment, offset, length n)
// and n data bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "shell/screen/screen.h"

namespace tilka::files {

constexpr std::uint8_t kPictureMark = 0xFD;
constexpr std::size_t kPictureHeader = 7;

// The data length n of a picture-save file's bytes; nothing when they do not begin with
// the mark and a whole header.
std::optional<std::size_t> PictureLength(const std::string& bytes);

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
