// mapsettings_test.cpp -- the map editor's settings line: written and read back, and
// the lines it cannot take.
#include "files/mapsettings.h"

#include <gtest/gtest.h>

namespace tilka::test {
namespace {

using files::MapSettingsError;

// Checks the settings line in both directions: one value is written, compared character for
// character and read back whole, then a table of handwritten lines shows which ones
// ParseMapSettings takes and which error the others bring.
TEST(MapSettings, TheWrittenLineReadsBack) {
  const files::MapSettings s{.tileDir = "C:\\TILES", .tileSize = 16, .tilePattern = "*.til"};
  const std::string line = files::FormatMapSettings(s);
  EXPECT_EQ(line, "\"C:\\TILES\",16,\"*.til\"\r\n");
  EXPECT_EQ(line.size(), 21u + 2u);
  const auto r = files::ParseMapSettings(line);
  EXPECT_EQ(r.error, MapSettingsError::None);
  EXPECT_EQ(r.settings, s);
}

// The size needs only a number at its start, so "8x" gives 8 while "big" is refused. A leading "!"
// brings AskUser even when a well-formed line follows it.
TEST(MapSettings, ReadsAsTheEditorDoes) {
  struct Case {
    std::string text;
    MapSettingsError error;
    files::MapSettings settings;
  } cases[] = {
      {"\"tiles\",8x,\"*.til\"", MapSettingsError::None, {"tiles", 8, "*.til"}},
      {"\"a b\", 16 ,\"*.bin\"\r\nmore", MapSettingsError::None, {"a b", 16, "*.bin"}},
      {"\"t\",7.5,*.til", MapSettingsError::None, {"t", 8, "*.til"}},  // halves to even
      {"!\"tiles\",16,\"*.til\"", MapSettingsError::AskUser, {}},
      {"", MapSettingsError::Empty, {}},
      {"\"tiles\"", MapSettingsError::BadLine, {}},
      {"\"tiles\",big,\"*.til\"", MapSettingsError::BadLine, {}},
      {"\"tiles\",16", MapSettingsError::BadLine, {}},
  };
  for (const auto& c : cases) {
    const auto r = files::ParseMapSettings(c.text);
    EXPECT_EQ(r.error, c.error) << c.text;
    // The empty settings in the error rows are placeholders; a failed read is judged by its error
    // alone.
    if (c.error == MapSettingsError::None) {
      EXPECT_EQ(r.settings, c.settings) << c.text;
    }
  }
}

}  // namespace
}  // namespace tilka::test
