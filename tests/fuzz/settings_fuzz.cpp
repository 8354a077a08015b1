// settings_fuzz.cpp -- any bytes as the map editor's settings file. A line that is read
// holds a tile size the editor takes and a pattern; written again it reads the same.
#include <cstdint>
#include <string_view>

#include "formats/settingsfile.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilka;
  const auto settings = formats::ParseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!settings) return 0;
  fuzz::Check(
      settings->tileSize >= 1 && settings->tileSize <= formats::kMapTileMaxSide && !settings->pattern.empty(),
      "settings read hold a tile size in range and a pattern");
  // The dialog's line stands for itself when its fields hold no separators of their own.
  const auto plain = [](const std::string& s) { return s.find_first_of(",\"\r\n") == std::string::npos; };
  if (plain(settings->tileDir) && plain(settings->pattern)) {
    const auto again = formats::ParseSettings(formats::FormatSettings(*settings));
    fuzz::Check(again && *again == *settings, "settings written read back the same");
  }
  return 0;
}
