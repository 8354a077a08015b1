// panels_test.cpp -- panels, the saved rectangle, zoom and pauses.
#include "shell/panels.h"

#include <gtest/gtest.h>

#include "shell/menus.h"
#include "shell/screen/screen.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

using screen::GetPixel;

// Checks the drawing helpers of the shell by calling them and reading single pixels or whole
// rectangles back from the screen. Where it matters what a helper leaves alone, the test first
// paints a known colour and looks for it afterwards. The stash test depends on its order of calls,
// since a "put" draws whatever the latest "get" saved.
class PanelsTest : public SuiteTest {};

TEST_F(PanelsTest, PanelStylesAndTheirCorners) {
  struct Case {
    int style, topLeft, bottomRight, inside;
  } cases[] = {{0, 27, 21, 24}, {1, 21, 27, 7}, {2, 27, 21, 7}, {3, 21, 27, 24}};
  // Colour 7 is the background painted first, so an inside of 7 means that styles 1 and 2 draw
  // edges only, while 0 and 3 fill with 24. Styles 1 and 3 swap the light and dark edges.
  for (const Case& c : cases) {
    screen::FillBox(0, 0, 100, 100, 7);
    shell::DrawPanel(10, 10, 50, 30, c.style);
    EXPECT_EQ(GetPixel(10, 10), c.topLeft) << c.style;
    EXPECT_EQ(GetPixel(30, 10), c.topLeft);
    EXPECT_EQ(GetPixel(10, 20), c.topLeft);
    EXPECT_EQ(GetPixel(50, 10), c.bottomRight);  // the two far corners take the dark side
    EXPECT_EQ(GetPixel(10, 30), c.bottomRight);
    EXPECT_EQ(GetPixel(50, 30), c.bottomRight);
    EXPECT_EQ(GetPixel(30, 20), c.inside);
    EXPECT_EQ(GetPixel(11, 11), c.inside);
    EXPECT_EQ(GetPixel(9, 9), 7);
  }
}

TEST_F(PanelsTest, StashPutsBackTheSavedRectangleAgainAndAgain) {
  // Each column has its own colour, so a rectangle put back even one column off would not match.
  for (int x = 0; x < 100; ++x) screen::DrawLine(x, 0, x, 60, x);
  auto before = Pixels(10, 10, 40, 30);
  shell::ScreenStash(10, 10, 40, 30, "get");
  screen::FillBox(0, 0, 100, 60, 3);
  // A "put" takes its size from the stash, hence the zeros for the far corner.
  shell::ScreenStash(10, 10, 0, 0, "put");
  EXPECT_EQ(Pixels(10, 10, 40, 30), before);
  shell::ScreenStash(50, 30, 0, 0, "put");
  EXPECT_EQ(Pixels(50, 30, 80, 50), before);
  // A second get replaces the first.
  shell::ScreenStash(0, 0, 5, 5, "get");
  screen::FillBox(10, 10, 40, 30, 4);
  // The stash is now 6 x 6 pixels of colour 3, covering (10, 10) to (15, 15): (12, 12) shows it
  // and (20, 20) does not.
  shell::ScreenStash(10, 10, 0, 0, "put");
  EXPECT_EQ(GetPixel(20, 20), 4);
  EXPECT_EQ(GetPixel(12, 12), 3);
}

TEST_F(PanelsTest, ZoomBoxShrinksTheCallersRectangleAndEndsInsideIt) {
  int x1 = 50, y1 = 40, x2 = 265, y2 = 160;
  // The four corners are passed by reference and come back one pixel further in on each side.
  shell::ZoomBox(x1, y1, x2, y2);
  EXPECT_EQ(x1, 51);
  EXPECT_EQ(y1, 41);
  EXPECT_EQ(x2, 264);
  EXPECT_EQ(y2, 159);
  // The last of the five panels is (53, 43)-(263, 157), raised and filled.
  EXPECT_EQ(GetPixel(53, 43), 27);
  EXPECT_EQ(GetPixel(263, 157), 21);
  // The middle of that panel: (53 + 263) / 2 is 158 and (43 + 157) / 2 is 100.
  EXPECT_EQ(GetPixel(158, 100), 24);
  EXPECT_EQ(GetPixel(52, 42), 0);
  EXPECT_EQ(GetPixel(264, 158), 0);
}

TEST_F(PanelsTest, DelayWaitsForTheClock) {
  float start = screen::ClockSeconds();
  shell::Delay(0.125f);
  EXPECT_GE(screen::ClockSeconds() - start, 0.125f);
  start = screen::ClockSeconds();
  shell::Delay(0.0f);
  EXPECT_LT(screen::ClockSeconds() - start, 0.06f);
}

TEST_F(PanelsTest, PressButtonLeavesTheButtonsPictureAlone) {
  screen::FillBox(100, 100, 120, 120, 9);
  shell::PressButton(100, 100, 120, 120);
  EXPECT_EQ(GetPixel(110, 110), 9);
  EXPECT_EQ(GetPixel(100, 100), 27);  // raised again afterwards
  EXPECT_EQ(GetPixel(120, 120), 21);
}

TEST_F(PanelsTest, BackdropTilesTheDesktopAndLeavesTheStrips) {
  // 115 words hold 4 bytes of header and 15 x 15 pixels, 229 bytes rounded up. The header gives
  // the width in bits, 15 * 8, and then the height in rows.
  shell::BgTile.assign(115, 0);
  shell::BgTile[0] = 15 * 8;
  shell::BgTile[1] = 15;
  for (std::size_t i = 0; i < 225; ++i) screen::SetArrayByte(shell::BgTile, 4 + i, std::uint8_t(129 + i % 5));
  screen::FillBox(0, 0, 319, 199, 7);
  shell::DrawBackdrop(1);
  EXPECT_EQ(GetPixel(0, 11), GetPixel(15, 11));
  // Both points fall on the same tile pixel: 314 mod 15 is 14, and rows 194 and 14 lie 183 and 3
  // below row 11, which are equal modulo 15.
  EXPECT_EQ(GetPixel(314, 194), GetPixel(14, 14));
  EXPECT_EQ(GetPixel(315, 100), 7);
  EXPECT_EQ(GetPixel(100, 195), 7);
  EXPECT_EQ(GetPixel(0, 0), 27);
  EXPECT_EQ(GetPixel(315, 10), 21);
}

}  // namespace
}  // namespace tilka::test
