// picturebytes.cpp -- the picture-save header, read and written.
#include "formats/picturebytes.h"

#include <algorithm>

namespace tilka::formats {

// Reads and writes the 7-byte picture-save header and cuts out the data behind it. The length is a
// little-endian word at bytes 5 and 6, so 00 04 means 1,024; PictureData relies on PictureLength
// to check the header first.
std::optional<std::size_t> PictureLength(std::string_view bytes) {
  if (bytes.size() < kPictureHeader || static_cast<std::uint8_t>(bytes[0]) != kPictureMark)
    return std::nullopt;
  return static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[5]) |
                                  (static_cast<std::uint8_t>(bytes[6]) << 8));
}

std::optional<std::string_view> PictureData(std::string_view bytes, std::size_t targetBytes) {
  const auto n = PictureLength(bytes);
  if (!n) return std::nullopt;
  const std::size_t wanted = std::min(*n, targetBytes);
  // Cannot wrap: PictureLength has ensured at least 7 bytes.
  if (bytes.size() - kPictureHeader < wanted) return std::nullopt;
  return bytes.substr(kPictureHeader, wanted);
}

std::string PictureFileBytes(std::string_view data, std::uint16_t segment) {
  // Cut to 16 bits so the declared length equals the data written.
  const std::size_t n = std::min(data.size(), kPictureMaxData);
  std::string bytes(kPictureHeader, '\0');
  bytes[0] = static_cast<char>(kPictureMark);
  bytes[1] = static_cast<char>(segment & 0xFF);
  bytes[2] = static_cast<char>(segment >> 8);
  bytes[5] = static_cast<char>(n & 0xFF);
  bytes[6] = static_cast<char>(n >> 8);
  bytes.append(data.substr(0, n));
  return bytes;
}

}  // namespace tilka::formats
