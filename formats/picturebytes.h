// picturebytes.h -- the bytes of picture-save files, with no file or screen access: a
// 7-byte header (0xFD, segment, offset, length n) and n data bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tilka::formats {

constexpr std::uint8_t kPictureMark = 0xFD;
constexpr std::size_t kPictureHeader = 7;
// The most data bytes a header can declare.
constexpr std::size_t kPictureMaxData = 0xFFFF;

// The data length n of a picture-save file's bytes; nothing when they do not begin with
// the mark and a whole header.
std::optional<std::size_t> PictureLength(std::string_view bytes);

// The data bytes a load into a target of `targetBytes` bytes takes: the file's n data
// bytes, or as many as fit. Nothing when the bytes lack the mark or a whole header, or
// end before those data bytes.
std::optional<std::string_view> PictureData(std::string_view bytes, std::size_t targetBytes);

// A whole picture-save file holding `data` (at most kPictureMaxData bytes are kept):
// the one writer of the header. The offset is 0; no reader uses it or the segment.
std::string PictureFileBytes(std::string_view data, std::uint16_t segment = 0);

}  // namespace tilka::formats
