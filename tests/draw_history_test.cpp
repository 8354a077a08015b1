// draw_history_test.cpp -- Ctrl+Z and Ctrl+Y in the tile editor: every kind of change
// stepped back and forward, the depth of the history, the steps ahead dropped by a new
// change, Edit > Undo beside it, and loads and saves.
#include <gtest/gtest.h>

#include "tests/draw_home.h"

namespace tilka::test::draw {
namespace {

// The pen pressed by its key: the buttons look the same whatever tool ran last.
const std::string kSettle = "wait 200\nkey P\nwait 200\n";
const std::string kBack = "key Ctrl+Z\n" + kSettle;
const std::string kForward = "key Ctrl+Y\n" + kSettle;

// Two dumps show the same tile: the same grid, preview, size and image labels, and the
// same palette. (The chosen colours, their caption and read-out are not the tile's, and the
// history leaves them as they are.) The Edit menu leaves the grid's surround in colour
// 255 until the grid is repainted, so there 255 and the blank 16 count as one.
void ExpectSameState(const ReplayResult& r, const std::string& a, const std::string& b) {
  const auto& x = r.dumps.at(a);
  const auto& y = r.dumps.at(b);
  ASSERT_EQ(x.size(), y.size());
  int differ = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (x[i] == y[i]) continue;
    const int px = int(i % 320), py = int(i / 320);
    const bool onScreen = i < screen::kPixels;
    const bool grid = onScreen && px >= 1 && px <= 218 && py >= 11 && py <= 157;
    const bool labels = onScreen && px >= 285 && py >= 128 && py <= 158;
    const bool imageLabel = onScreen && px >= 246 && py >= 159 && py <= 169;
    if (onScreen && !grid && !labels && !imageLabel) continue;
    const bool surround = grid && px >= 4 && px <= 215 && py >= 12 && py <= 154 &&
                          (x[i] == 255 || x[i] == 16) && (y[i] == 255 || y[i] == 16);
    if (!surround && ++differ <= 3) ADD_FAILURE() << a << " and " << b << " differ at byte " << i;
  }
  EXPECT_EQ(differ, 0) << a << " and " << b;
}

using DrawHistoryTest = DrawHomeTest;

TEST_F(DrawHistoryTest, EveryKindOfChangeStepsBackAndForward) {
  // Cut and paste come before the size steps: the clicks are placed for 16 x 16 cells.
  const std::string changes[] = {
      Press(kFill) + ClickCell(9, 9, "right") + Press(kPen),             // a fill
      ClickCell(1, 1),                                                   // one pixel
      ClickBar(238) + "drag 20 30 70 60\nwait 200\n",                    // a stroke
      Edit(1) + ClickCell(1, 1) + ClickCell(3, 3) + "wait 300\n",        // Cut
      Edit(3) + ClickCell(12, 12) + "wait 300\n",                        // Paste
      Press(kBox) + ClickCell(5, 12) + ClickCell(9, 15) + "wait 300\n",  // a box
      "key 5\nwait 500\n",                                               // an effect
      Click(302, 15) + "wait 200\n",                                     // a colour step
      "key +\nwait 300\n",                                               // a size step
      "key _\nwait 300\n",                                               // another
  };
  const int n = int(std::size(changes));
  std::string script = kSettle + "dump d0\n";
  for (int k = 1; k <= n; ++k) script += changes[k - 1] + kSettle + "dump d" + std::to_string(k) + "\n";
  for (int k = n - 1; k >= 0; --k) script += kBack + "dump b" + std::to_string(k) + "\n";
  script += kBack + "dump oldest\n";
  for (int k = 1; k <= n; ++k) script += kForward + "dump f" + std::to_string(k) + "\n";
  script += kForward + "dump newest\n";
  const auto r = Run(script);
  ASSERT_EQ(r.status, 0) << r.message;
  for (int k = 1; k <= n; ++k) {
    SCOPED_TRACE("change " + std::to_string(k));
    ASSERT_NE(r.dumps.at("d" + std::to_string(k)), r.dumps.at("d" + std::to_string(k - 1)));
  }
  for (int k = 0; k < n; ++k) ExpectSameState(r, "b" + std::to_string(k), "d" + std::to_string(k));
  ExpectSameState(r, "oldest", "d0");
  for (int k = 1; k <= n; ++k) ExpectSameState(r, "f" + std::to_string(k), "d" + std::to_string(k));
  ExpectSameState(r, "newest", "d" + std::to_string(n));
}

TEST_F(DrawHistoryTest, TheOldestOf257ChangesIsDropped) {
  // 257 changes of a pixel each; 256 steps back reach the tile after the first.
  std::string script = ClickCell(16, 16) + kSettle + "dump first\n";
  for (int k = 1; k < 256; ++k)
    script += ClickCell(1 + (k - 1) % 16, 1 + (k - 1) / 16, k % 2 ? "right" : "left");
  script += ClickCell(16, 16, "right");
  for (int k = 0; k < 256; ++k) script += "key Ctrl+Z\nwait 60\n";
  script += kSettle + "dump back\n" + kBack + "dump further\n";
  const auto r = Run(script);
  ASSERT_EQ(r.status, 0) << r.message;
  ExpectSameState(r, "back", "first");
  ExpectSameState(r, "further", "first");
}

TEST_F(DrawHistoryTest, ANewChangeDropsTheStepsAhead) {
  const auto r =
      Run(ClickCell(1, 1) + ClickCell(2, 2) + kBack + ClickCell(3, 3, "right") + kSettle + "dump new\n" +
          kForward + "dump forward\n" + kBack + "dump back\n" + kBack + "dump blank\n");
  ASSERT_EQ(r.status, 0) << r.message;
  ExpectSameState(r, "forward", "new");
  const Frame back = Pixels(r, "back"), blank = Pixels(r, "blank");
  EXPECT_EQ(TilePixel(back, 1, 1), 0);
  EXPECT_EQ(TilePixel(back, 2, 2), 16);
  EXPECT_EQ(TilePixel(back, 3, 3), 16);
  EXPECT_EQ(Tile(blank), std::vector<int>(256, 16));
}

TEST_F(DrawHistoryTest, EditUndoKeepsItsOneLevelAndIsAStepOfItsOwn) {
  const auto r = Run(ClickCell(1, 1) + kSettle + "dump one\n" + ClickCell(2, 2) + kSettle + "dump two\n" +
                     Edit(0) + kSettle + "dump undone\n" + Edit(0) + kSettle + "dump again\n" + kBack +
                     "dump back\n" + kBack + "dump back2\n");
  ASSERT_EQ(r.status, 0) << r.message;
  ExpectSameState(r, "undone", "one");
  ExpectSameState(r, "again", "one");  // a second Undo changes nothing
  ExpectSameState(r, "back", "two");   // the Undo was a step
  ExpectSameState(r, "back2", "one");
}

TEST_F(DrawHistoryTest, ALoadIsAStepAndTheHistorySurvivesASave) {
  const auto r =
      Run(ClickCell(1, 1) + SaveTile("one.til") + ClickCell(5, 5, "right") + "key +\nwait 300\n" +
          SaveTile("two.til") + LoadTile("one.til") + kBack + SaveTile("back.til") + kBack + kBack +
          SaveTile("first.til") + kForward + kForward + kForward + SaveTile("forward.til"));
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(Read("back.til"), Read("two.til"));
  EXPECT_EQ(Read("first.til"), Read("one.til"));
  EXPECT_EQ(Read("forward.til"), Read("one.til"));
}

TEST_F(DrawHistoryTest, AStepOverASwapOfTheImagePairKeepsBothImages) {
  PutTile("p.til", Pattern(20, 10, 5));
  const std::string pairButton =
      "click 276 136\nwait 400\nhold 20\nclick 100 55\nwait 200\ntype p.til\nkey Enter\nwait 400\nhold 200\n";
  const auto r = Run(ClickCell(1, 1) + pairButton + kSettle + "dump loaded\nkey Tab\n" + kSettle +
                     "dump swapped\n" + kBack + "dump back\nkey Tab\n" + kSettle + "dump again\n" + kBack +
                     kBack + "dump first\n" + "key Tab\n" + kSettle + "dump pair\n");
  ASSERT_EQ(r.status, 0) << r.message;
  ExpectSameState(r, "back", "loaded");
  ExpectSameState(r, "again", "swapped");
  // Back before the load: one image, and Tab then does nothing.
  EXPECT_EQ(TilePixel(Pixels(r, "first"), 1, 1), 0);
  ExpectSameState(r, "pair", "first");
}

}  // namespace
}  // namespace tilka::test::draw
