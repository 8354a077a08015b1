// mapfile_test.cpp -- the map file's writer and reader, and resizing the map array.
#include "formats/mapfile.h"

#include <gtest/gtest.h>

#include <numeric>

#include "map/mapdata.h"

namespace tilka::test {
namespace {

using formats::MapError;

// Checks FormatMapFile and ParseMapFile against each other and against literal text, then the
// global map array in tilka::map. The writer tests compare exact characters, the reader tests
// expect either all the cells or an error with no cells, and the largest-map test sends one map
// through both. The two MapArray tests share the array and its bounds with whatever ran before
// them, so each calls SizeMap first.
TEST(MapFile, StartMapWritesTheSizeLineThenOneCellALineColumnByColumn) {
  std::vector<std::int16_t> cells(240);
  std::iota(cells.begin(), cells.end(), std::int16_t(0));
  const std::string text = formats::FormatMapFile(20, 12, cells);
  // The width takes columns 0 to 3 and is padded to column 14, where the height begins with its
  // sign blank: 14 + 4 characters + CR LF is 20, so the cells start at offset 20.
  EXPECT_EQ(text.substr(0, 20), " 20            12 \r\n");
  std::size_t lines = 0;
  // Stepping by 2 passes the CR LF just found; without it the search would find the same pair for
  // ever. 241 is the size line plus 240 cells.
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 241u);
  EXPECT_EQ(text.substr(20, 5 + 5), " 0 \r\n 1 \r\n");
  EXPECT_EQ(text.substr(text.size() - 7), " 239 \r\n");
  EXPECT_EQ(text.find('\n'), 19u);
}

TEST(MapFile, NumbersKeepTheirSignAndBlanks) {
  // A minus sign replaces the leading blank while the trailing blank stays. The last two values
  // are the ends of the 16-bit range.
  const std::vector<std::int16_t> cells = {7, -3, -32768, 32767};
  EXPECT_EQ(formats::FormatMapFile(2, 2, cells), " 2             2 \r\n 7 \r\n-3 \r\n-32768 \r\n 32767 \r\n");
  // A negative width takes the minus sign's place; the zone is still column 14.
  EXPECT_EQ(formats::FormatMapFile(-5, 3, {}), "-5             3 \r\n");
}

TEST(MapFile, ReadsAnyLayoutOfTheSameNumbers) {
  const std::vector<std::int16_t> cells = {1, 2, 3, -4, 5, 6};
  const std::string written = formats::FormatMapFile(2, 3, cells);
  // Commas, blanks, tabs and either line-end character all separate numbers. Reading stops after
  // width x height cells, so "99 junk" is no error, and 2.5 and 3.4 are rounded to 2 and 3.
  for (const std::string& text :
       {written, std::string("2,3,1,2,3,-4,5,6"), std::string("2 3\n1\r2,\t3 -4\n\n5 6 99 junk"),
        std::string("2.0 3e0 1 2.5 3.4 -4 +5 6D0")}) {
    const auto r = formats::ParseMapFile(text);
    ASSERT_EQ(r.error, MapError::None) << text;
    EXPECT_EQ(r.map.width, 2);
    EXPECT_EQ(r.map.height, 3);
    EXPECT_EQ(r.map.cells, cells) << text;
  }
}

TEST(MapFile, RealValuesRoundHalvesToEven) {
  // Rounding halves away from zero would give 1, 2, 3, -3 instead.
  const auto r = formats::ParseMapFile("1 4 0.5 1.5 2.5 -2.5");
  ASSERT_EQ(r.error, MapError::None);
  EXPECT_EQ(r.map.cells, (std::vector<std::int16_t>{0, 2, 2, -2}));
}

TEST(MapFile, BadFilesAreRefusedWithTheirReason) {
  struct Case {
    const char* text;
    MapError error;
  } cases[] = {
      {"", MapError::EndsEarly},
      {"  \r\n", MapError::EndsEarly},
      {" 20 ", MapError::EndsEarly},
      {"2 2 1 2 3", MapError::EndsEarly},
      {"0 5", MapError::BadSize},
      {"5 0 1 2 3 4 5", MapError::BadSize},
      {"-3 4", MapError::BadSize},
      {"1000 1", MapError::BadSize},
      {"999 999 1 2", MapError::EndsEarly},
      {"30000 30000 1", MapError::BadSize},
      {"x 2 1 2", MapError::NotANumber},
      {"2 2 1 two 3 4", MapError::NotANumber},
      {"1 2 1 40000", MapError::NotANumber},
      {"1 2 1 -32769", MapError::NotANumber},
      {"1 1 inf", MapError::NotANumber},
      {"1 1 nan", MapError::NotANumber},
      {"1 1 0x10", MapError::NotANumber},
      {"1 1 1e", MapError::NotANumber},
      {"1 1 .", MapError::NotANumber},
      {"1 1 1e400", MapError::NotANumber},
      {"1 1 --1", MapError::NotANumber},
  };
  // Rows such as "2 2 1 2 3" fail after good cells were read, so empty cells here mean a failed
  // read hands over no partial map. The size is judged before the cells: "5 0" is refused although
  // numbers follow.
  for (const Case& c : cases) {
    const auto r = formats::ParseMapFile(c.text);
    EXPECT_EQ(r.error, c.error) << '"' << c.text << '"';
    EXPECT_TRUE(r.map.cells.empty()) << c.text;
  }
}

TEST(MapFile, ADeclaredSizeTheTextCannotBackTakesNoRoomForIt) {
  // 999 x 999 is 998001 cells, but one number follows. A small capacity shows that room is not
  // reserved on the word of the size line.
  const auto r = formats::ParseMapFile("999 999 5");
  EXPECT_EQ(r.error, MapError::EndsEarly);
  EXPECT_LT(r.map.cells.capacity(), 100u);
}

TEST(MapFile, SavingAndLoadingTheLargestMapGivesItBack) {
  formats::MapData m;
  m.width = formats::kMapMaxSide;
  m.height = formats::kMapMaxSide;
  m.cells.resize(std::size_t(m.width) * m.height);
  // 7919 is odd, so the products modulo 65536 take each 16-bit value once in 65536 cells, negative
  // ones included.
  for (std::size_t i = 0; i < m.cells.size(); ++i) m.cells[i] = std::int16_t(int(i * 7919 % 65536) - 32768);
  const auto r = formats::ParseMapFile(formats::FormatMapFile(m.width, m.height, m.cells));
  ASSERT_EQ(r.error, MapError::None);
  EXPECT_EQ(r.map.width, m.width);
  EXPECT_EQ(r.map.height, m.height);
  EXPECT_EQ(r.map.cells, m.cells);
}

TEST(MapArray, ResizeKeepsTheCellsInsideBothSizes) {
  map::SizeMap(20, 12);
  // Each value names its place, x * 100 + y, so a cell moved by the resize would show: 304 can
  // only come from (3, 4).
  for (int x = 1; x <= 20; ++x)
    for (int y = 1; y <= 12; ++y) map::SetMapCell(x, y, std::int16_t(x * 100 + y));
  map::ResizeMap(5, 5);
  EXPECT_EQ(map::MapBoundX, 5);
  EXPECT_EQ(map::MapBoundY, 5);
  EXPECT_EQ(map::MapCell(5, 5), 505);
  EXPECT_EQ(map::MapCell(1, 1), 101);
  EXPECT_EQ(map::MapCell(6, 1), 0);  // outside: 0, never a stray read
  // Cell (3, 6) held 306 but was cut off at height 5; growing again brings it back as 0, not with
  // its old value.
  map::ResizeMap(25, 12);
  EXPECT_EQ(map::MapCell(3, 4), 304);
  EXPECT_EQ(map::MapCell(3, 6), 0);
  EXPECT_EQ(map::MapCell(25, 12), 0);
  map::SetMapCell(26, 1, 9);  // ignored
  map::SetMapCell(0, 1, 9);
  EXPECT_EQ(map::Map.size(), 300u);
}

TEST(MapArray, CurrentMapFollowsMapxAndMapyEvenWhenTheBoundsDiffer) {
  map::SizeMap(2, 2);
  map::SetMapCell(2, 2, 4);
  map::Mapx = 3;
  map::Mapy = 2;
  const auto m = map::CurrentMap();
  // Cells go column by column with Mapy rows each, so (2, 2) is at index (2 - 1) * 2 + (2 - 1) =
  // 3. Column 3 lies outside the bounds and reads as 0.
  EXPECT_EQ(m.cells, (std::vector<std::int16_t>{0, 0, 0, 4, 0, 0}));
  map::UseMap(m);
  EXPECT_EQ(map::MapBoundX, 3);
  EXPECT_EQ(map::MapCell(2, 2), 4);
}

}  // namespace
}  // namespace tilka::test
