// fontbytes.cpp -- the font's bytes in and out of a file.
#include "formats/fontbytes.h"

#include <algorithm>

namespace tilka::formats {

std::optional<FontData> FontFromFile(std::string_view bytes) {
  if (bytes.size() < kFontBytes) return std::nullopt;
  FontData font{};
  std::copy_n(bytes.begin(), kFontBytes, font.begin());
  return font;
}

std::string FontFileBytes(const FontData& font, std::string_view old) {
  std::string bytes(font.begin(), font.end());
  if (old.size() > bytes.size()) bytes += old.substr(bytes.size());
  return bytes;
}

}  // namespace tilka::formats
