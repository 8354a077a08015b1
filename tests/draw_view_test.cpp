// draw_view_test.cpp -- the tile editor's size steps, the image pair, the tiled view
// and the Help menu, end to end on an asymmetric tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "draw/editor.h"
#include "files/fontfile.h"
#include "files/tilesize.h"
#include "formats/tilefile.h"
#include "shell/text.h"
#include "tests/draw_home.h"

namespace tilka::test::draw {
namespace {

// The grid frame's inside and the size labels.
Frame GridAndLabels(const Frame& f) {
  // The result is a flat run of colours from two rectangles, 147 rows of 219 pixels and then 29
  // rows of 35, so it can only be compared with another result of this function and not read by
  // screen position.
  Frame out;
  for (int y = 11; y <= 157; ++y)
    for (int x = 0; x <= 218; ++x) out.push_back(f[std::size_t(y * 320 + x)]);
  for (int y = 129; y <= 157; ++y)
    for (int x = 285; x <= 319; ++x) out.push_back(f[std::size_t(y * 320 + x)]);
  return out;
}

using DrawViewTest = DrawHomeTest;

TEST_F(DrawViewTest, SizeStepsKeepThePictureAtItsTopLeftAndRegridIt) {
  PutTile("p.til", Pattern(16, 16));
  struct Case {
    // Each character is one key press and the blanks only separate them: + and - change the width
    // by one, = and _ the height.
    const char* keys;
    int w, h;
    // The order of the steps matters: "+ -" drops only the blank column 17 and keeps all 16, while
    // "- +" drops column 16 and gets it back blank, so 15 are kept.
    int keptW, keptH;  // the part of the picture still there; the rest is blank
  } cases[] = {
      {"+", 17, 16, 16, 16},   {"-", 15, 16, 15, 16},         {"=", 16, 17, 16, 16},
      {"_", 16, 15, 16, 15},   {"+ -", 16, 16, 16, 16},       {"- +", 16, 16, 15, 16},
      {"_ =", 16, 16, 16, 15}, {"+ + = _ _", 18, 15, 16, 15},
  };
  for (const Case& c : cases) {
    std::string keys;
    for (const char* k = c.keys; *k; ++k)
      if (*k != ' ') keys += std::string("key ") + *k + "\nwait 200\n";
    auto r = Run(LoadTile("p.til") + keys + "dump after\n");
    const Frame f = Pixels(r, "after");
    // Both sizes are globals, read here once the script has run to its end.
    EXPECT_EQ(files::Sizex, c.w) << c.keys;
    EXPECT_EQ(files::Sizey, c.h) << c.keys;
    const auto g = tilka::draw::Geometry(c.w, c.h);
    for (int j = 1; j <= c.h; ++j)
      for (int i = 1; i <= c.w; ++i) {
        // PatternAt counts from 0 and TilePixel from 1, hence the i - 1 and j - 1; colour 16 is
        // the blank.
        const int want = i <= c.keptW && j <= c.keptH ? PatternAt(i - 1, j - 1, 0) : 16;
        ASSERT_EQ(TilePixel(f, i, j), want) << c.keys << " pixel " << i << "," << j;
        // The grid is sampled once per cell, so a picture regridded with the wrong cell size fails
        // even if the preview is right. With 8-pixel cells, cell (1, 1) is read at (12, 20).
        ASSERT_EQ(At(f, g.cellW * i + 4, g.cellH * j + 12), want) << c.keys << " cell " << i << "," << j;
      }
    // At width 15 the border is at x 152, and x 153, where the border of the 16-wide tile stood,
    // must be blank.
    EXPECT_EQ(At(f, 137 + c.w, 14), 20) << c.keys;  // the preview border
    EXPECT_EQ(At(f, 138 + c.w, 14), 16) << c.keys;  // and nothing of the old picture beside it
    EXPECT_EQ(ReadCodeText(f, 290, 130, 4), "x-" + std::to_string(c.w)) << c.keys;
    EXPECT_EQ(ReadCodeText(f, 290, 145, 4), "y-" + std::to_string(c.h)) << c.keys;
  }
}

TEST_F(DrawViewTest, SizeStepsStopAt2And60) {
  PutTile("max.til", Pattern(60, 60));
  PutTile("min.til", Pattern(2, 2));
  struct Case {
    const char* file;
    const char* keys;
    int w, h;
  } cases[] = {{"max.til", "key +\nwait 200\nkey =\n", 60, 60},
               {"min.til", "key -\nwait 200\nkey _\n", 2, 2}};
  // Each file already has the limit in both directions, so both key presses must leave size, grid
  // and labels as they were.
  for (const Case& c : cases) {
    auto r = Run(LoadTile(c.file) + "dump before\n" + c.keys + "wait 300\ndump after\n");
    EXPECT_EQ(files::Sizex, c.w) << c.file;
    EXPECT_EQ(files::Sizey, c.h) << c.file;
    EXPECT_TRUE(GridAndLabels(Pixels(r, "after")) == GridAndLabels(Pixels(r, "before"))) << c.file;
  }
}

TEST_F(DrawViewTest, ThePairButtonLoadsASecondImageAndTabSwitchesWithSizes) {
  // The two images differ in size as well as in pattern, so a switch that changed only the pixels
  // or only the sizes would show.
  PutTile("a.til", Pattern(20, 12, 1));
  PutTile("b.til", Pattern(9, 7, 2));
  const std::string pairButton =
      "click 276 136\nwait 400\nhold 20\nclick 100 55\nwait 200\ntype b.til\nkey Enter\nwait 400\nhold 200\n";
  // A pair load that is cancelled, or fails, keeps both images and the number.
  Put("bad.til", "x");
  const std::string cancelled = "click 276 136\nwait 400\nkey Esc\nwait 400\n";
  const std::string failed =
      "click 276 136\nwait 400\nhold 20\nclick 100 55\nwait 200\ntype bad.til\nkey Enter\n"
      "wait 400\nhold 200\nkey x\nwait 300\n";
  // The cancelled and the failed load both happen while image 2 is shown; the first Tab after them
  // then proves that image 1 survived too.
  auto r = Run("dump start\nkey Tab\nwait 200\ndump notab\n" + LoadTile("a.til") + pairButton +
               "dump second\n" + cancelled + "dump cancelled\n" + failed + "dump failed\n" +
               "key Tab\nwait 200\ndump first\nkey Tab\nwait 200\ndump again\n");
  // With no other image yet Tab does nothing.
  EXPECT_TRUE(Pixels(r, "notab") == Pixels(r, "start"));
  struct Case {
    const char* dump;
    TileImage shown;
    const char* label;
  } cases[] = {
      {"second", Pattern(9, 7, 2), "Image: 2"}, {"cancelled", Pattern(9, 7, 2), "Image: 2"},
      {"failed", Pattern(9, 7, 2), "Image: 2"}, {"first", Pattern(20, 12, 1), "Image: 1"},
      {"again", Pattern(9, 7, 2), "Image: 2"},
  };
  for (const Case& c : cases) {
    const Frame f = Pixels(r, c.dump);
    EXPECT_EQ(Preview(f, c.shown.width, c.shown.height), c.shown) << c.dump;
    // The border follows the shown image: x 157 for the 20-wide one, x 146 for the 9-wide one.
    EXPECT_EQ(At(f, 137 + c.shown.width, 13), 20) << c.dump;  // the border of its size
    EXPECT_EQ(ReadCodeText(f, 254, 161, 1), c.label) << c.dump;
    EXPECT_EQ(ReadCodeText(f, 290, 130, 4), "x-" + std::to_string(c.shown.width)) << c.dump;
  }
  // The last Tab went back to image 2, so the globals must hold its 9 x 7.
  EXPECT_EQ(files::Sizex, 9);
  EXPECT_EQ(files::Sizey, 7);
}

TEST_F(DrawViewTest, TiledViewRepeatsTheTileUntilAKeyFromKeyAndMenu) {
  PutTile("t.til", Pattern(18, 15, 3));
  const char* ways[] = {"key V\nwait 200\n", "click 95 5\nwait 300\nclick 95 19\nwait 300\n"};
  for (const char* way : ways) {
    auto r = Run(LoadTile("t.til") + "dump before\n" + way + "dump tiled\nkey x\nwait 300\ndump after\n");
    const Frame f = Pixels(r, "tiled");
    // Four copies each way of an 18 x 15 tile cover x 0 to 71 and y 0 to 59, which makes x 72 the
    // first column outside them.
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i)
        for (int y = 0; y < 15; ++y)
          for (int x = 0; x < 18; ++x) ASSERT_EQ(At(f, 18 * i + x, 15 * j + y), PatternAt(x, y, 3)) << way;
    EXPECT_EQ(At(f, 72, 0), 0);  // the rest of the screen cleared
    EXPECT_EQ(ReadCodeText(f, 1, 190, 1), "Press Any Key to Continue") << way;
    EXPECT_TRUE(Pixels(r, "after") == Pixels(r, "before")) << way;
  }
}

TEST_F(DrawViewTest, TiledViewOfTallTilesFillsTheScreenHeightAndClipsBelowIt) {
  // With side 50 the fourth row of copies starts at y 150 and just fits; with side 60 it starts at
  // y 180 and only 20 of its rows are visible.
  for (int side : {50, 60}) {
    PutTile("big.til", Pattern(side, side, 7));
    auto r = Run(LoadTile("big.til") + "key V\nwait 200\ndump tiled\nkey x\nwait 300\n");
    const Frame f = Pixels(r, "tiled");
    // The fourth row of copies starts at 3 x side; what lies below the screen is cut.
    for (int y = 3 * side; y < 200; ++y)
      for (int x = 0; x < std::min(4 * side, 320); ++x)
        ASSERT_EQ(At(f, x, y), PatternAt(x % side, y - 3 * side, 7)) << side << " at " << x << "," << y;
  }
}

TEST_F(DrawViewTest, HelpMenuShowsAboutAndHelpAndRestoresTheScreen) {
  PutTile("h.til", Pattern(10, 10));
  struct Case {
    const char* what;
    // The y of the menu item to click; the checks below also use it to tell the cases apart.
    int itemY;
  } cases[] = {{"restore", 18}, {"read help", 28}, {"about", 41}};
  for (const Case& c : cases) {
    // A cell drawn after the load: Restore keeps it.
    auto r = Run(LoadTile("h.til") +
                 "click 25 33 right\nwait 300\ndump before\nclick 290 5\nwait 300\nclick 250 " +
                 std::to_string(c.itemY) + "\nwait 300\ndump shown\nkey x\nwait 300\ndump after\n");
    const Frame shown = Pixels(r, "shown");
    // Makes sure that the right click really drew its cell, since otherwise the comparisons with
    // "before" would not show that the drawing is kept.
    EXPECT_EQ(TilePixel(Pixels(r, "before"), 2, 2), 15);
    if (c.itemY == 41) {
      EXPECT_EQ(ReadCodeText(shown, shell::CentredX(14), 73, 4), "Tilka Draw (r)");
    }
    // Compares two truth values: Restore must leave the screen exactly as before, and the other
    // two items must change it.
    EXPECT_EQ(c.itemY == 18, shown == Pixels(r, "before")) << c.what;
    // After Restore there is nothing to close, so the x key must also leave the editor's screen
    // unchanged.
    EXPECT_TRUE(Pixels(r, "after") == Pixels(r, "before")) << c.what;
  }
}

}  // namespace
}  // namespace tilka::test::draw
