// screen_test.cpp -- the drawing, block and input services.
#include "shell/screen/screen.h"

#include <gtest/gtest.h>

#include "shell/screen/backend.h"
#include "shell/screen/overlay.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

using namespace screen;

// Draws on the screen or feeds in pointer and key events, then reads back what the calls left
// behind. The services are free functions over one shared state, so steps within a test build on
// each other, and the tests rely on the fixture for a screen that starts as colour 0. Input enters
// through backend and becomes visible only when MouseStatus or ReadKey fetches it.
class ScreenTest : public SuiteTest {};

TEST_F(ScreenTest, FloodFillStopsAtTheBorderColourOnly) {
  // A box of colour 20 holding pixels of other colours, one of them the paint colour.
  DrawBox(10, 10, 30, 20, 20);
  PutPixel(15, 15, 7);
  PutPixel(16, 15, 9);
  PutPixel(40, 15, 3);  // outside the box
  // Paint is 9 and border 20. A fill that followed only the colour under its start, 0, would leave
  // the 7 at (15, 15) standing.
  FloodFill(12, 12, 9, 20);
  for (int y = 11; y <= 19; ++y)
    for (int x = 11; x <= 29; ++x) ASSERT_EQ(GetPixel(x, y), 9) << x << "," << y;
  EXPECT_EQ(GetPixel(10, 10), 20);
  EXPECT_EQ(GetPixel(40, 15), 3);
  EXPECT_EQ(GetPixel(9, 15), 0);
}

TEST_F(ScreenTest, FloodFillOnABorderPixelPaintsNothing) {
  FillBox(0, 0, 319, 199, 5);
  PutPixel(100, 100, 20);
  // The start pixel has to be tested before anything is painted, or the fill would spread from it
  // over the whole screen of 5.
  FloodFill(100, 100, 9, 20);
  EXPECT_EQ(GetPixel(100, 100), 20);
  EXPECT_EQ(GetPixel(101, 100), 5);
}

TEST_F(ScreenTest, FloodFillReachesTheScreenEdgesAndWindingShapes) {
  // A comb of border columns open at alternate ends: the fill must wind through it.
  for (int x = 20; x < 300; x += 20) {
    // At x 20 the column runs from y 5 to 199 and leaves rows 0 to 4 open; at x 40 it runs from 0
    // to 194 and leaves 195 to 199 open, and so on in turn.
    int gapAtTop = (x / 20) % 2;
    DrawLine(x, gapAtTop ? 5 : 0, x, gapAtTop ? 199 : 194, 20);
  }
  FloodFill(0, 0, 4, 20);
  int painted = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) painted += GetPixel(x, y) == 4;
  int border = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) border += GetPixel(x, y) == 20;
  // Paint and border together must make up the whole screen, so no pocket may be left unpainted.
  EXPECT_EQ(painted + border, kPixels);
  EXPECT_EQ(GetPixel(319, 199), 4);
}

TEST_F(ScreenTest, XorBlockTwiceRestoresTheScreen) {
  for (int x = 0; x < 40; ++x) DrawLine(x, 0, x, 30, x * 7);
  auto before = Pixels(0, 0, 60, 40);
  WordArray block;
  CaptureBlock(3, 4, 12, 9, block, 0);
  PutBlock(20, 20, block, 0, Action::Xor);
  // Without this check, a PutBlock that did nothing would pass the test.
  EXPECT_NE(Pixels(0, 0, 60, 40), before);
  PutBlock(20, 20, block, 0, Action::Xor);
  EXPECT_EQ(Pixels(0, 0, 60, 40), before);
}

TEST_F(ScreenTest, CapturedBlockHasTheFileLayout) {
  PutPixel(5, 5, 0x11);
  PutPixel(6, 5, 0x22);
  PutPixel(7, 5, 0x33);
  PutPixel(5, 6, 0x44);
  WordArray block(1, 0xFFFF);
  CaptureBlock(7, 6, 5, 5, block, 1);  // corners in any order, at word 1
  ASSERT_GE(block.size(), 1u + 5u);
  EXPECT_EQ(block[0], 0xFFFF);  // words before the index are kept
  // The block starts with its width in bits, 3 pixels of 8, and then its height in rows.
  EXPECT_EQ(block[1], 3 * 8);
  EXPECT_EQ(block[2], 2);
  // Pixels are packed two to a word, low byte first, with no padding between rows: 0x33 ends the
  // first row and shares its word with 0x44 from the second.
  EXPECT_EQ(block[3], 0x2211);
  EXPECT_EQ(block[4], 0x4433);
}

TEST_F(ScreenTest, PixelsOffTheScreenAreClippedAndReadAsMinusOne) {
  PutPixel(-1, 0, 5);
  PutPixel(320, 10, 5);
  FillBox(-10, -10, 2, 2, 6);
  // Minus one cannot be mistaken for a colour, as those run from 0 to 255.
  EXPECT_EQ(GetPixel(-1, 0), -1);
  EXPECT_EQ(GetPixel(0, 200), -1);
  EXPECT_EQ(GetPixel(0, 0), 6);
  EXPECT_EQ(GetPixel(2, 2), 6);
  EXPECT_EQ(GetPixel(3, 3), 0);
  PutPixel(1, 1, 256 + 9);  // a colour beyond a byte keeps its low 8 bits
  EXPECT_EQ(GetPixel(1, 1), 9);
}

TEST_F(ScreenTest, MouseHalvesTheDriverXToTheNearestEvenTie) {
  struct Case {
    int driverX, screenX;
  } cases[] = {{639, 320}, {1, 0}, {3, 2}, {5, 2}, {7, 4}, {320, 160}};
  // Halves go to the even neighbour: 3 gives 1.5 and so 2, 5 gives 2.5 and also 2. The largest,
  // 639, gives 320, so MouseX can be one more than the last column.
  for (const Case& c : cases) {
    backend::SetPointer(c.driverX, 50);
    MouseStatus();
    EXPECT_EQ(MouseX, c.screenX) << c.driverX;
    EXPECT_EQ(MouseY, 50);
  }
  MouseSetPos(320, 100);
  MouseStatus();
  EXPECT_EQ(MouseX, 160);
  EXPECT_EQ(MouseY, 100);
  // The range is in driver units, x limits first: 600 is held to 200 and then halved to 100, while
  // y 150 is held to 30 and not halved.
  MouseRange(100, 200, 20, 30);
  backend::SetPointer(600, 150);
  MouseStatus();
  EXPECT_EQ(MouseX, 100);
  EXPECT_EQ(MouseY, 30);
}

TEST_F(ScreenTest, AQuickClickIsSeenOnceAndKeysOnce) {
  // Press and release both come before the first MouseStatus, so the press has to be remembered
  // until it has been reported once.
  backend::SetButtons(1);
  backend::SetButtons(0);
  MouseStatus();
  EXPECT_EQ(MouseButtons, 1);
  MouseStatus();
  EXPECT_EQ(MouseButtons, 0);

  backend::PushKey("a");
  EXPECT_EQ(ReadKey(), "a");
  EXPECT_EQ(ReadKey(), "");
  for (int i = 0; i < 20; ++i) backend::PushKey(std::string(1, char('a' + i)));
  int read = 0;
  while (!ReadKey().empty()) ++read;
  EXPECT_EQ(read, 16);  // the buffer holds sixteen keys
}

TEST_F(ScreenTest, DacEntriesKeepSixBits) {
  // The value 69 keeps its low six bits and becomes 5; limiting it to the maximum would have given
  // 63.
  SetDacColour(3, 64 + 5, 63, 0);
  EXPECT_EQ(GetDacColour(3), (Rgb{5, 63, 0}));
}

TEST_F(ScreenTest, TheFatalPageWrapsAtBlanksAndKeepsItsLast25Lines) {
  SetScreenMode(Mode::Text);
  // 75 letters, a blank, 10 more: the break falls at the blank; 90 letters without a
  // blank are cut at 80.
  TextPrint(std::string(75, 'a') + " " + std::string(10, 'b'), true);
  TextPrint(std::string(90, 'c'), true);
  auto lines = screen::backend::TextPageLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(75, 'a'));
  EXPECT_EQ(lines[1], std::string(10, 'b'));
  EXPECT_EQ(lines[2], std::string(80, 'c'));
  EXPECT_EQ(lines[3], std::string(10, 'c'));
  for (int i = 0; i < 30; ++i) TextPrint("line " + std::to_string(i), true);
  lines = screen::backend::TextPageLines();
  ASSERT_EQ(lines.size(), 25u);
  // Index 23 and not 24 holds the last line printed, since the row opened by its line end counts
  // among the 25.
  EXPECT_EQ(lines[23], "line 29");
}

}  // namespace
}  // namespace tilka::test
