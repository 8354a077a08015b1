// text_test.cpp -- captions in the bitmap font: centring, prefixes, gradients.
#include "shell/text.h"

#include <gtest/gtest.h>

#include "files/fontfile.h"
#include "shell/screen/screen.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

using screen::GetPixel;

// Draws captions with shell::DrawText and reads single pixels back with GetPixel; the centring and
// number helpers are checked directly. The expected places rest on glyphs of 8 rows set 6 pixels
// apart, and on an x of -1 asking for centring. The font arrays and EntryMode are shared shell
// state, so a test sets what it needs before it draws.
class TextTest : public SuiteTest {};

TEST_F(TextTest, CentringUsesTheLengthAsPassed) {
  struct Case {
    std::size_t length;
    int x;
  } cases[] = {{0, 150}, {2, 144}, {6, 134}, {15, 109}, {17, 103}, {1, 147}, {3, 142}};
  // The table follows 150 - 2.75 x length, rounded to nearest with ties to even: length 2 gives
  // 144.5 and so 144, length 6 gives 133.5 and so 134.
  for (const Case& c : cases) EXPECT_EQ(shell::CentredX(c.length), c.x) << c.length;
}

TEST_F(TextTest, PlusPrefixDrawsAnUpwardGradientFromColourMinusEight) {
  UseBlockFont();
  shell::DrawText("+No Tiles Found", -1, 73, 251);
  // Centred on 15 characters (x 109); 14 glyphs drawn after the "+".
  EXPECT_EQ(GetPixel(108, 73), 0);
  // Row r has colour - 8 + (7 - r), so 251 gives 250 at the top and 244 in row 6.
  for (int r = 0; r < 7; ++r) EXPECT_EQ(GetPixel(109, 73 + r), 250 - r) << r;
  EXPECT_EQ(GetPixel(109 + 6 * 13, 73), 250);
  EXPECT_EQ(GetPixel(109 + 6 * 14, 73), 0);
}

TEST_F(TextTest, MinusPrefixDrawsADownwardGradient) {
  UseBlockFont();
  shell::DrawText("-AB", 10, 10, 254);
  // Here row r has colour - 8 + r, so 254 starts at 246.
  for (int r = 0; r < 7; ++r) EXPECT_EQ(GetPixel(10, 10 + r), 246 + r);
}

TEST_F(TextTest, FontPreDrawsPrefixesAsGlyphs) {
  UseBlockFont();
  shell::EntryMode = "FontPre";
  shell::DrawText("+No", -1, 73, 251);
  EXPECT_EQ(GetPixel(142, 73), 251);  // the "+" glyph itself, in the flat colour
  EXPECT_EQ(GetPixel(142 + 12, 79), 251);
}

TEST_F(TextTest, BarSelectsTheEditFontAndTildeShowsAQuote) {
  // A glyph takes 8 bytes, one a row, counted from code 32; bit 0 is the leftmost pixel.
  shell::EditFont[(65 - 32) * 8] = 0x01;  // "A": one pixel top-left
  shell::UiFont[(34 - 32) * 8] = 0x80;    // double quote: one pixel in column 7
  shell::DrawText("|A", 20, 20, 9);
  EXPECT_EQ(GetPixel(20, 20), 9);
  EXPECT_EQ(GetPixel(21, 20), 0);
  shell::DrawText("~", 40, 40, 9);
  EXPECT_EQ(GetPixel(47, 40), 9);
  shell::DrawText("|", 60, 60, 9);
  EXPECT_EQ(GetPixel(60, 60), 0);
}

TEST_F(TextTest, BitsSixAndSevenOverlapTheNextCharacterAndTheBackgroundStays) {
  shell::UiFont[(66 - 32) * 8] = 0xC0;  // "B": columns 6 and 7 of row 0
  screen::FillBox(0, 0, 40, 10, 3);
  shell::DrawText("BB", 0, 0, 9);
  EXPECT_EQ(GetPixel(6, 0), 9);
  EXPECT_EQ(GetPixel(7, 0), 9);
  // The second B starts at x 6, so its column 7 lands on 13. Its clear columns 0 and 1 leave the
  // first B's pixels at 6 and 7.
  EXPECT_EQ(GetPixel(13, 0), 9);
  EXPECT_EQ(GetPixel(5, 0), 3);
  EXPECT_EQ(GetPixel(8, 1), 3);
}

TEST_F(TextTest, CodesOutsideTheFontDrawNothingButStillAdvance) {
  shell::UiFont.fill(0x01);
  shell::DrawText(std::string("\x7B\x7C") + "A", 0, 0, 9);
  EXPECT_EQ(GetPixel(0, 3), 9);  // code 123 has rows 0..3
  EXPECT_EQ(GetPixel(0, 4), 0);  // and no rows 4..7
  EXPECT_EQ(GetPixel(6, 0), 0);  // code 124 has no glyph
  EXPECT_EQ(GetPixel(12, 0), 9);
  shell::DrawText(std::string(1, '\x05'), 100, 100, 9);
  EXPECT_EQ(GetPixel(100, 100), 0);
}

TEST_F(TextTest, NumbersHaveTheirLeadingBlank) {
  EXPECT_EQ(shell::NumberText(0), " 0");
  EXPECT_EQ(shell::NumberText(42), " 42");
  EXPECT_EQ(shell::NumberText(-3), "-3");
}

}  // namespace
}  // namespace tilka::test
