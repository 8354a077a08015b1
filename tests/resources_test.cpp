// resources_test.cpp -- checks the suite's generated data files: formats, palette design, button cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/screen/charset.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Root folder for the tests' data, fixed at build time by a macro. Bytes read from here pass
// through PictureData and ImageBlock for pictures, GlyphOf for fonts and ReadPalette for colours
// before a test judges them. The tests share no mutable state and each loads its own files, so
// they can run in any order.
const fs::path kSuite = TILKA_SUITE_DIR;

// Binary mode keeps "\r\n" pairs intact on platforms that translate line ends, which the text
// checks depend on. A file that cannot be opened records a failure and gives an empty result, so
// callers must check the size before indexing.
Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const fs::path& path) {
  Bytes b = ReadBytes(path);
  return std::string(b.begin(), b.end());
}

// Low byte first: bytes 00 01 give 0x0100, which is 256. Reading past the end throws through at().
int Word(const Bytes& b, std::size_t offset) { return b.at(offset) | (b.at(offset + 1) << 8); }

// The data bytes of a picture-save file, after checking its mark and that its length word
// matches the file.
Bytes PictureData(const fs::path& path) {
  // These checks use EXPECT because gtest's ASSERT macros return without a value and so cannot
  // stand in a function that returns one. The test carries on with whatever comes back.
  Bytes file = ReadBytes(path);
  EXPECT_GE(file.size(), 7u) << path;
  // Without this return, a file shorter than the 7-byte header would put begin() + 7 beyond the
  // end.
  if (file.size() < 7) return {};
  EXPECT_EQ(file[0], 0xFD) << path;
  EXPECT_EQ(static_cast<std::size_t>(Word(file, 5)) + 7, file.size()) << path;
  return Bytes(file.begin() + 7, file.end());
}

struct Block {
  int width = 0, height = 0;
  Bytes pixels;
  // Rows are stored one after another with no gap. There is no bounds check, so x and y must lie
  // inside a block whose pixels were really filled.
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Splits picture data into a 4-byte size header and one byte per pixel. On short data the pixels
// stay empty, though width and height may already be set, so test pixels.size() rather than the
// dimensions before calling At.
Block ImageBlock(const Bytes& data) {
  Block block;
  if (data.size() < 4) return block;
  EXPECT_EQ(Word(data, 0) % 8, 0);
  // The first word holds the width times 8: a 15-pixel tile stores 120, and 120 / 8 = 15. The
  // height word is stored plain.
  block.width = Word(data, 0) / 8;
  block.height = Word(data, 2);
  const std::size_t size = static_cast<std::size_t>(block.width * block.height);
  // Bytes after the pixels are allowed. The 15 by 15 wallpaper needs 4 + 225 = 229 of its 256 data
  // bytes, while the 8 by 27 palette bar needs 4 + 216 = 220 and fills its data exactly.
  EXPECT_LE(4 + size, data.size());
  if (4 + size <= data.size())
    block.pixels.assign(data.begin() + 4, data.begin() + 4 + static_cast<long>(size));
  return block;
}

// ---------------------------------------------------------------------------------------------
// Picture-save files

struct PictureCase {
  const char* file;
  std::size_t dataBytes;  // n
  int width, height;      // image block, 0 for a display picture
};

TEST(SuitePictures, HeadersLengthsAndBlocks) {
  const PictureCase cases[] = {
      {"bgtile.til", 256, 15, 15},
      {"palbar.til", 220, 8, 27},
      {"tilka.gfx", 35 * 320, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Bytes data = PictureData(kSuite / c.file);
    EXPECT_EQ(data.size(), c.dataBytes);
    // A display picture is raw pixels with no size header, so reading it as a block would take its
    // first pixels for dimensions.
    if (c.width == 0) continue;
    Block block = ImageBlock(data);
    EXPECT_EQ(block.width, c.width);
    EXPECT_EQ(block.height, c.height);
  }
}

TEST(SuitePictures, PaletteBarFitsItsBuffer) {
  EXPECT_LE(PictureData(kSuite / "palbar.til").size(), 146u * 2);
}

TEST(SuitePictures, WallpaperUsesOnlyItsRampWithTheDarkestTopLeft) {
  Block tile = ImageBlock(PictureData(kSuite / "bgtile.til"));
  // Stops the test before At or the dereference of used.begin() can touch an empty block.
  ASSERT_EQ(tile.pixels.size(), 225u);
  // 133 is the darkest colour allowed here because the palette run 123 to 134 gets darker as the
  // number rises.
  EXPECT_EQ(tile.At(0, 0), 133);
  std::set<int> used(tile.pixels.begin(), tile.pixels.end());
  // The set is sorted, so its first and last members bound all the colours used.
  EXPECT_GE(*used.begin(), 129);
  EXPECT_LE(*used.rbegin(), 133);
  EXPECT_GE(used.size(), 3u) << "a texture, not a flat tile";
}

// ---------------------------------------------------------------------------------------------
// The tile editor's buttons on the icon sheet

struct ButtonCase {
  const char* name;
  // Both corners belong to the button: Pen spans x 285 to 302 and Erase starts at 303, so
  // neighbours touch without sharing a pixel. The two widths, 18 and 17, fill one 35-pixel
  // picture.
  int x1, y1, x2, y2;  // screen rectangle
};

struct PictureSpot {
  int sheetX, sheetY, width, height, screenX, screenY;
};

// Where each button picture lies on the sheet and where the editor puts it.
constexpr PictureSpot kSpots[] = {
    {0, 0, 35, 35, 285, 40},    {35, 0, 35, 35, 285, 75},  {70, 0, 35, 18, 285, 110},
    {105, 0, 35, 35, 250, 40},  {140, 0, 35, 35, 250, 75}, {175, 0, 35, 34, 250, 110},
    {210, 0, 35, 15, 250, 144}, {70, 18, 26, 13, 220, 11},
};

constexpr ButtonCase kButtons[] = {
    {"Pen", 285, 40, 302, 57},          {"Erase", 303, 40, 319, 57},       {"Fill", 285, 58, 302, 74},
    {"Drop", 303, 58, 319, 74},         {"X+", 285, 75, 302, 92},          {"X-", 303, 75, 319, 92},
    {"Y+", 285, 93, 302, 109},          {"Y-", 303, 93, 319, 109},         {"Replace", 285, 110, 302, 127},
    {"Mask", 303, 110, 319, 127},       {"Lighten", 250, 40, 267, 57},     {"Darken", 268, 40, 284, 57},
    {"Line", 250, 58, 267, 74},         {"Line2", 268, 58, 284, 74},       {"Box", 250, 75, 267, 92},
    {"BoxFill", 268, 75, 284, 92},      {"Circle", 250, 93, 267, 109},     {"CircleFill", 268, 93, 284, 109},
    {"Noise", 250, 110, 267, 127},      {"Melt", 268, 110, 284, 127},      {"Texture", 250, 128, 267, 143},
    {"Image pair", 268, 128, 284, 143}, {"Scatter", 250, 144, 267, 158},   {"Smooth", 268, 144, 284, 158},
    {"Sheet left", 220, 11, 232, 23},   {"Sheet right", 233, 11, 245, 23},
};

// The sheet pixel shown at a screen point, through the picture that covers it.
int SheetPixelAt(const Bytes& sheet, int x, int y) {
  // Finds the picture whose half-open screen area holds the point, then moves the point by the
  // offset between screen and sheet. For "Sheet left" at (220, 11) the sheet position is (70, 18),
  // so the byte is 18 * 320 + 70 = 5830.
  for (const auto& s : kSpots)
    if (x >= s.screenX && x < s.screenX + s.width && y >= s.screenY && y < s.screenY + s.height)
      return sheet.at(
          static_cast<std::size_t>((y - s.screenY + s.sheetY) * 320 + (x - s.screenX + s.sheetX)));
  ADD_FAILURE() << "no picture covers (" << x << ", " << y << ")";
  // No byte can equal -1, so an uncovered point also fails the colour comparison in the caller.
  return -1;
}

TEST(SuitePictures, EveryButtonIsARaisedCellOnItsRectangleWithItsOwnIcon) {
  Bytes sheet = PictureData(kSuite / "tilka.gfx");
  // All of kSpots lies within the sheet's first 35 rows, so this size keeps every lookup in range.
  ASSERT_GE(sheet.size(), 35u * 320);
  std::set<std::vector<int>> insides;
  for (const auto& b : kButtons) {
    SCOPED_TRACE(b.name);
    // Stops short of x2, and the left edge short of y2, because those two corners belong to the
    // dark edges. The greys 16 to 31 brighten with their number, so 27 on the top and left against
    // 21 on the bottom and right makes the cell look raised.
    for (int x = b.x1; x < b.x2; ++x) EXPECT_EQ(SheetPixelAt(sheet, x, b.y1), 27) << "top edge at x " << x;
    for (int y = b.y1; y < b.y2; ++y) EXPECT_EQ(SheetPixelAt(sheet, b.x1, y), 27) << "left edge at y " << y;
    for (int x = b.x1; x <= b.x2; ++x)
      EXPECT_EQ(SheetPixelAt(sheet, x, b.y2), 21) << "bottom edge at x " << x;
    for (int y = b.y1; y <= b.y2; ++y) EXPECT_EQ(SheetPixelAt(sheet, b.x2, y), 21) << "right edge at y " << y;
    std::vector<int> inside;
    int drawn = 0;
    for (int y = b.y1 + 1; y < b.y2; ++y)
      for (int x = b.x1 + 1; x < b.x2; ++x) {
        inside.push_back(SheetPixelAt(sheet, x, y));
        // 24 is the plain face of the cell, so only pixels of another colour count as part of the
        // icon.
        drawn += inside.back() != 24;
      }
    EXPECT_GE(drawn, 10) << "the cell shows a picture";
    // insert reports false in .second when an identical pixel list is already in the set, which
    // catches a repeated icon without comparing pairs.
    EXPECT_TRUE(insides.insert(inside).second) << "the picture repeats another button's";
  }
}

// ---------------------------------------------------------------------------------------------
// Fonts

using Glyph = std::array<std::uint8_t, 8>;

// Glyphs are 8 bytes each, one per row, starting at the space character: 'A' is 65, so it begins
// at (65 - 32) * 8 = 264. In a 732-byte font c must be 32 to 122; 'z' ends at byte 727, and the
// next character would run past the end and throw.
Glyph GlyphOf(const Bytes& font, char c) {
  Glyph g{};
  for (std::size_t r = 0; r < 8; ++r) g[r] = font.at(static_cast<std::size_t>(c - 32) * 8 + r);
  return g;
}

TEST(SuiteFonts, BothFontsHold732BytesAndDiffer) {
  Bytes ui = ReadBytes(kSuite / "tilka.qbf");
  Bytes sample = ReadBytes(kSuite / "sample.qbf");
  EXPECT_EQ(ui.size(), 732u);
  EXPECT_EQ(sample.size(), 732u);
  EXPECT_NE(ui, sample);
}

TEST(SuiteFonts, BuiltinCharsetHasTheInterfaceGlyphs) {
  Bytes ui = ReadBytes(kSuite / "tilka.qbf");
  // std::equal takes its length from the file alone, so the size has to be settled before the
  // built-in table is read alongside it.
  ASSERT_EQ(ui.size(), 732u);
  EXPECT_TRUE(std::equal(ui.begin(), ui.end(), tilka::screen::kBuiltinCharset.begin()));
}

TEST(SuiteFonts, GlyphsAreDistinctAndFitTheAdvance) {
  Bytes ui = ReadBytes(kSuite / "tilka.qbf");
  ASSERT_EQ(ui.size(), 732u);
  const std::string descenders = "gjpqy";
  std::set<Glyph> seen;
  for (char c = 33; c <= 122; ++c) {
    SCOPED_TRACE(std::string(1, c));
    Glyph g = GlyphOf(ui, c);
    EXPECT_TRUE(seen.insert(g).second) << "empty or the same as another glyph";
    // Bit x of a row is column x, so 0xC0 selects columns 6 and 7 and a glyph may draw only in
    // columns 0 to 5.
    for (auto row : g) EXPECT_EQ(row & 0xC0, 0) << "columns 6 and 7 overlap the next character";
    // Punctuation and the letters with descenders may use row 7, so they are left out of this
    // check.
    if (std::isalnum(static_cast<unsigned char>(c)) && descenders.find(c) == std::string::npos) {
      EXPECT_EQ(g[7], 0) << "row 7 is kept for descenders";
    }
  }
  EXPECT_EQ(GlyphOf(ui, ' '), Glyph{});
}

// An arrow, seen from its tip: a single-pixel tip, its widest line nearer the tip than the
// tail, and a single-pixel stem at the tail.
struct ArrowCase {
  char c;
  int dx, dy;  // the direction it points
};

TEST(SuiteFonts, ArrowGlyphsPointTheirWay) {
  Bytes ui = ReadBytes(kSuite / "tilka.qbf");
  ASSERT_EQ(ui.size(), 732u);
  const ArrowCase cases[] = {{'^', 0, -1}, {'&', 0, 1}, {'>', 1, 0}, {'<', -1, 0}};
  for (const auto& a : cases) {
    SCOPED_TRACE(std::string(1, a.c));
    Glyph g = GlyphOf(ui, a.c);
    // Count the set pixels of each line across the arrow, indexed by position along it.
    std::array<int, 8> across{};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (g[static_cast<std::size_t>(y)] >> x & 1) {
          // Measures from the side the arrow points to, so the tip always gets the lowest index.
          // For '>' a pixel in column 5 has index 7 - 5 = 2; for '<' the column is used as it is.
          int along = a.dx != 0 ? (a.dx > 0 ? 7 - x : x) : (a.dy > 0 ? 7 - y : y);
          across[static_cast<std::size_t>(along)]++;
        }
    std::vector<int> lines;
    // Empty lines are dropped so that front() is the tip and back() the tail wherever the glyph
    // sits in its cell.
    for (int n : across)
      if (n) lines.push_back(n);
    // Also guarantees that front(), back() and the widest index below refer to real entries.
    ASSERT_GE(lines.size(), 4u);
    auto widest = std::max_element(lines.begin(), lines.end()) - lines.begin();
    EXPECT_EQ(lines.front(), 1) << "tip";
    EXPECT_EQ(lines.back(), 1) << "stem";
    EXPECT_GE(lines[static_cast<std::size_t>(widest)], 3);
    // Widths 1, 3, 1, 1 put the widest at index 1, below 4 / 2, and pass. The same arrow drawn
    // backwards reads 1, 1, 3, 1, giving index 2, and fails. On a tie max_element picks the line
    // nearest the tip.
    EXPECT_LT(widest, static_cast<long>(lines.size()) / 2);
  }
}

// ---------------------------------------------------------------------------------------------
// Palette

using Rgb = std::array<int, 3>;

// Parses one "r,g,b" line per colour. If lines run out it records a failure and returns early,
// leaving the colours not yet read black.
std::array<Rgb, 256> ReadPalette() {
  std::string text = ReadText(kSuite / "tilka.pal");
  std::array<Rgb, 256> palette{};
  std::size_t pos = 0;
  // The file lists colours backwards: its first line is colour 255 and its last is colour 0.
  for (int i = 255; i >= 0; --i) {
    std::size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      ADD_FAILURE() << "only " << 255 - i << " lines";
      return palette;
    }
    std::string line = text.substr(pos, end - pos);
    // Steps over both line-end characters. The last line needs them too, or it is reported as
    // absent.
    pos = end + 2;
    Rgb& c = palette[static_cast<std::size_t>(i)];
    char comma1 = 0, comma2 = 0;
    std::istringstream in(line);
    in >> c[0] >> comma1 >> c[1] >> comma2 >> c[2];
    // The stream is tested before peek, since peek at the end may itself set the fail state. peek
    // returning EOF rules out trailing text, and blanks need their own search because >> skips
    // them silently.
    EXPECT_TRUE(in && in.peek() == EOF && comma1 == ',' && comma2 == ',' &&
                line.find(' ') == std::string::npos)
        << "line for colour " << i << ": \"" << line << "\"";
    for (int v : c) EXPECT_TRUE(v >= 0 && v <= 63) << "colour " << i;
  }
  EXPECT_EQ(pos, text.size()) << "text after 256 lines";
  return palette;
}

// Relative luminance from 0 to 1. Each 6-bit level is first scaled to 8 bits and rounded, then
// taken through the sRGB curve: 42 becomes 170, or 0.667, and about 0.40 once linear.
double Luminance(const Rgb& c) {
  auto linear = [](int v6) {
    double v = std::lround(v6 * 255.0 / 63.0) / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
}

// The order of the arguments does not matter. The 0.05 terms avoid division by zero for black, and
// black against white gives 1.05 / 0.05 = 21.
double Contrast(const Rgb& a, const Rgb& b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Hue in degrees, or -1 for a grey too faint to have one.
double Hue(const Rgb& c) {
  int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
  // Leaving here also keeps the divisor d at 3 or more.
  if (hi - lo < 3) return -1;
  double d = hi - lo, h;
  if (hi == c[0])
    h = std::fmod((c[1] - c[2]) / d + 6, 6);
  else if (hi == c[1])
    h = (c[2] - c[0]) / d + 2;
  else
    h = (c[0] - c[1]) / d + 4;
  return h * 60;
}

// Goes the short way round the circle: 350 and 10 are 340 apart by subtraction but 20 by this
// measure. Both arguments must be real hues, not the -1 marker.
double HueDistance(double a, double b) {
  double d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

TEST(SuitePalette, ClassicColoursComeFirst) {
  auto pal = ReadPalette();
  // Bits 0, 1 and 2 of the number add blue, green and red at level 42, and bit 8 raises all three
  // by 21. Colour 6 is the exception, with its green halved to 21.
  const Rgb pc[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                      {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(pal[i], pc[i]) << "colour " << i;
}

TEST(SuitePalette, InterfaceGreysRiseFromBlackToWhite) {
  auto pal = ReadPalette();
  EXPECT_EQ(pal[16], (Rgb{0, 0, 0}));
  EXPECT_EQ(pal[31], (Rgb{63, 63, 63}));
  for (std::size_t i = 16; i <= 31; ++i) {
    EXPECT_TRUE(pal[i][0] == pal[i][1] && pal[i][1] == pal[i][2]) << "colour " << i << " is grey";
    if (i > 16) {
      EXPECT_GT(pal[i][0], pal[i - 1][0]) << "colour " << i;
    }
  }
}

TEST(SuitePalette, MeasuringColourStandsAlone) {
  auto pal = ReadPalette();
  // Only an exact match of all three components fails; a colour one step away passes.
  for (std::size_t i = 0; i < 255; ++i) EXPECT_NE(pal[i], pal[255]) << "colour " << i;
}

struct RunCase {
  int first, last;
  // Used only to label failures; the hue itself is checked through hueCentre.
  const char* hue;
  double hueCentre;  // degrees, or -1 when any hue will do
};

TEST(SuitePalette, EachRunIsOneHueGettingDarker) {
  auto pal = ReadPalette();
  // The ranges include both ends and together cover 32 to 254 without a gap. Each holds 12 colours
  // except 32 to 38, which holds 7.
  const RunCase runs[] = {
      {243, 254, "red", 0},
      {231, 242, "green", 120},
      {219, 230, "blue", 230},
      {207, 218, "yellow", 52},
      {195, 206, "magenta", 300},
      {183, 194, "wood", 30},
      {171, 182, "", -1},
      {159, 170, "", -1},
      {147, 158, "", -1},
      {135, 146, "cyan", 180},
      {123, 134, "own", -1},
      {111, 122, "concrete", -1},
      {99, 110, "light blue", 205},
      {87, 98, "", -1},
      {75, 86, "", -1},
      {63, 74, "", -1},
      {51, 62, "", -1},
      {39, 50, "", -1},
      {32, 38, "", -1},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(std::to_string(run.first) + ".." + std::to_string(run.last) + " " + run.hue);
    std::vector<double> hues;
    for (int i = run.first; i <= run.last; ++i) {
      const Rgb& c = pal[static_cast<std::size_t>(i)];
      // The first colour of a run has no predecessor to compare with, so brightness may jump back
      // up between runs.
      if (i > run.first) {
        EXPECT_LT(Luminance(c), Luminance(pal[static_cast<std::size_t>(i - 1)])) << "colour " << i;
      }
      // Colours too grey to have a hue are left out, so near-black or faint entries cannot upset
      // the hue comparison.
      if (Hue(c) >= 0) hues.push_back(Hue(c));
    }
    // hues.front() is read below and needs at least one entry.
    ASSERT_FALSE(hues.empty());
    for (double h : hues) EXPECT_LT(HueDistance(h, hues.front()), 25) << "hue " << h << " strays";
    if (run.hueCentre >= 0) {
      EXPECT_LT(HueDistance(hues.front(), run.hueCentre), 20) << "hue " << hues.front();
    }
  }
  // Concrete is a grey with a warm cast.
  for (std::size_t i = 111; i <= 122; ++i) {
    EXPECT_GE(pal[i][0], pal[i][2]) << "colour " << i;
    EXPECT_LE(pal[i][0] - pal[i][2], 10) << "colour " << i;
  }
}

TEST(SuitePalette, TextColoursStandOutFromTheirBackgrounds) {
  auto pal = ReadPalette();
  const std::pair<int, int> pairs[] = {{1, 24}, {4, 24}, {192, 24}, {227, 24}, {251, 24}, {7, 227}};
  // Most pairs set a colour on interface grey 24; the last sets light grey 7 on an entry of the
  // blue run.
  for (auto [text, ground] : pairs)
    EXPECT_GE(Contrast(pal[static_cast<std::size_t>(text)], pal[static_cast<std::size_t>(ground)]), 3.0)
        << "colour " << text << " on " << ground;
}

// ---------------------------------------------------------------------------------------------
// Map editor settings, sample tiles and map

TEST(SuiteMapFiles, SettingsLine) {
  EXPECT_EQ(ReadText(kSuite / "MapMaker.inf"), "\"tiles\",16,\"*.til\"\r\n");
}

// Looks only at the folder itself, not below it, and the order of the result is unspecified.
// Callers must not tie a position in the list to a tile number.
std::vector<fs::path> SampleTiles() {
  std::vector<fs::path> tiles;
  for (const auto& e : fs::directory_iterator(kSuite / "tiles"))
    if (e.path().extension() == ".til") tiles.push_back(e.path());
  return tiles;
}

TEST(SuiteMapFiles, SampleTilesAre16By16TileFiles) {
  auto tiles = SampleTiles();
  ASSERT_FALSE(tiles.empty());
  for (const auto& path : tiles) {
    SCOPED_TRACE(path.filename().string());
    // 7 header bytes, 4 size bytes, 16 * 16 = 256 pixels and 6 trailing zeros make 273. The 266
    // below is the same sum without the header.
    EXPECT_EQ(fs::file_size(path), 273u);
    Bytes data = PictureData(path);
    ASSERT_EQ(data.size(), 266u);
    Block tile = ImageBlock(data);
    EXPECT_EQ(tile.width, 16);
    EXPECT_EQ(tile.height, 16);
    EXPECT_TRUE(std::all_of(data.begin() + 260, data.end(), [](auto b) { return b == 0; }));
    // The loaders measure a tile by the first colour 255 along its top row and left column.
    for (int k = 0; k < 16; ++k) {
      EXPECT_NE(tile.At(k, 0), 255);
      EXPECT_NE(tile.At(0, k), 255);
    }
  }
}

TEST(SuiteMapFiles, SampleMapIsA20By12MapOfTheSampleTiles) {
  std::string text = ReadText(kSuite / "tiles" / "sample.map");
  // Width, blanks up to column 14, height: 18 characters.
  const std::string head = " 20 " + std::string(10, ' ') + " 12 \r\n";
  ASSERT_EQ(text.substr(0, head.size()), head);
  const int tileCount = static_cast<int>(SampleTiles().size());
  std::set<int> used;
  std::size_t pos = head.size();
  // One line per cell, 240 in all. A line that is absent or malformed beyond parsing ends the test
  // at once, since later positions would mean nothing.
  for (int cell = 0; cell < 20 * 12; ++cell) {
    std::size_t end = text.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos) << "cell " << cell;
    std::string line = text.substr(pos, end - pos);
    pos = end + 2;
    ASSERT_GE(line.size(), 3u);
    EXPECT_TRUE(line[0] == ' ' || line[0] == '-') << line;
    EXPECT_EQ(line.back(), ' ') << line;
    // Drops the sign column and the closing blank, so " 7 " leaves "7". The length check above
    // guarantees at least one character, and the digit check keeps stoi from throwing on text that
    // is not a number.
    std::string digits = line.substr(1, line.size() - 2);
    ASSERT_TRUE(std::all_of(digits.begin(), digits.end(), ::isdigit)) << line;
    int n = std::stoi(digits) * (line[0] == '-' ? -1 : 1);
    // 0 is accepted as well as 1 up to the number of tile files. A minus sign passes the format
    // check, but a number below zero fails here.
    EXPECT_TRUE(n >= 0 && n <= tileCount) << line;
    used.insert(n);
  }
  // Nothing may follow the line end of the 240th cell.
  EXPECT_EQ(pos, text.size());
  EXPECT_GE(used.size(), 5u) << "a map of several tiles";
}

}  // namespace
