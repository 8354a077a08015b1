// textnumbers_test.cpp -- the one rule for numbers in the suite's text files, and every
// text form reading a field by it: the palette text, the map file and the settings line.
#include "formats/textnumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "formats/mapfile.h"
#include "formats/palettebytes.h"
#include "formats/settingsfile.h"

namespace tilka::test {
namespace {

struct Field {
  const char* text;
  std::optional<double> value;  // nothing: not a number
};

const Field kFields[] = {
    {"12", 12},
    {"+12", 12},
    {"-0", 0},
    {"12.0", 12},
    {"12.", 12},
    {".5E2", 50},
    {"1.2E1", 12},
    {"1.2e+1", 12},
    {"120D-1", 12},
    {"1.2d1", 12},
    {"12.5", 12.5},
    {"0012", 12},
    {"1234567890", 1234567890},
    {"0x0C", {}},
    {"0x1p3", {}},
    {"inf", {}},
    {"nan", {}},
    {"infinity", {}},
    {"12a", {}},
    {"1e", {}},
    {"e5", {}},
    {"--12", {}},
    {"+", {}},
    {".", {}},
    {"1.2.3", {}},
    {"&H0C", {}},
    {"1e400", {}},
    {"", {}},
};

TEST(TextNumbers, OneRuleForAField) {
  for (const Field& f : kFields) {
    const auto v = formats::FieldNumber(f.text);
    ASSERT_EQ(v.has_value(), f.value.has_value()) << f.text;
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *f.value) << f.text;
    }
  }
}

// Each form takes a field that the rule reads, within the form's own range, and refuses
// every other.
TEST(TextNumbers, EveryTextFormReadsAFieldTheSame) {
  for (const Field& f : kFields) {
    const std::string field = f.text;
    if (field.empty()) continue;  // no field: the separators meet
    const double rounded = f.value ? std::nearbyint(*f.value) : 0;
    // The palette text, any number clipped to 0..63: the field is the red of colour 255.
    const auto palette = formats::ParsePaletteFile(field + ",1,2\r\n", {});
    EXPECT_EQ(palette.error == formats::PaletteError::None, f.value.has_value()) << "palette " << field;
    // The map file, 16-bit cells: the field is its one cell.
    const auto map = formats::ParseMapFile("1 1 " + field + "\r\n");
    EXPECT_EQ(map.error == formats::MapError::None, f.value && rounded <= 32767) << "map " << field;
    // The settings line, a tile size of 1..60.
    const auto settings = formats::ParseSettings("\"tiles\"," + field + ",\"*.til\"\r\n");
    EXPECT_EQ(settings.has_value(), f.value && rounded >= 1 && rounded <= 60) << "settings " << field;
    if (f.value && rounded == 12) {
      EXPECT_EQ(palette.colours[255][0], 12) << field;
      EXPECT_EQ(map.map.cells.at(0), 12) << field;
      ASSERT_TRUE(settings) << field;
      EXPECT_EQ(settings->tileSize, 12) << field;
    }
  }
}

}  // namespace
}  // namespace tilka::test
