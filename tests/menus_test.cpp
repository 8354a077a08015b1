// menus_test.cpp -- menu texts and the geometry of the drop-downs.
#include "shell/menus.h"

#include <gtest/gtest.h>

#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

using screen::GetPixel;

class MenusTest : public SuiteTest {};

TEST_F(MenusTest, ItemStringsAreRowsOfTwelveCharacterCells) {
  const std::size_t lengths[] = {0, 60, 72, 60, 60, 48, 60, 12, 85, 36, 36};
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(shell::MenuItems[i].size(), lengths[i]) << i;
  EXPECT_EQ(shell::MenuItems[1].substr(48, 12), "|Exit       ");
  EXPECT_EQ(shell::MenuItems[8].substr(72), "|Pixelate    ");
  EXPECT_EQ(shell::MenuBars[1].find("Help"), 47u);
}

TEST_F(MenusTest, DropDownGeometry) {
  UseBlockFont();
  struct Case {
    int items, x, width;
    int left, bottom;
    int labelX1, labelX2;
    int lastTextY;
  } cases[] = {
      {1, 3, 6, 3, 67, 3, 42, 58},          // Window
      {2, 56, 7, 56, 77, 56, 101, 68},      // Utility
      {10, 285, 4, 234, 45, 285, 312, 35},  // Help of the main screen
      {8, 130, 5, 130, 92, 130, 163, 0},    // Image: 7 items from 85 characters
  };
  for (const Case& c : cases) {
    screen::ClearScreen();
    int x = c.x;
    shell::DropDown(shell::MenuItems[c.items], x, c.width);
    EXPECT_EQ(x, c.left) << c.items;
    EXPECT_EQ(shell::DropLeft, c.left);
    EXPECT_EQ(shell::DropBottom, c.bottom);
    EXPECT_EQ(GetPixel(c.left, 10), 27);  // the box
    EXPECT_EQ(GetPixel(c.left + 78, c.bottom), 21);
    EXPECT_EQ(GetPixel(c.left + 79, c.bottom), 0);
    EXPECT_EQ(GetPixel(c.labelX1, 1), 21);  // the label drawn pressed
    EXPECT_EQ(GetPixel(c.labelX2, 5), 27);
    if (c.lastTextY) {
      EXPECT_EQ(GetPixel(c.left + 3, c.lastTextY), 227);
      EXPECT_EQ(GetPixel(c.left + 3, c.lastTextY - 1), 24);
    }
    // The pointer was put on the first item.
    screen::MouseStatus();
    EXPECT_EQ(screen::MouseX, c.x + 5);
    EXPECT_EQ(screen::MouseY, 15);
    shell::ScreenStash(shell::DropLeft, 0, 0, 0, "put");
    EXPECT_EQ(GetPixel(c.left + 40, 30), 0);
  }
}

TEST_F(MenusTest, SeparatorCellDrawsTwoLinesAndMovesItsTextDown) {
  UseBlockFont();
  int x = 3;
  shell::DropDown(shell::MenuItems[1], x, 6);
  // "|Exit" is item 4: lines at y 54 (dark) and 55 (light), text at y 58.
  EXPECT_EQ(GetPixel(10, 54), 21);
  EXPECT_EQ(GetPixel(10, 55), 27);
  EXPECT_EQ(GetPixel(6, 58), 227);
  EXPECT_EQ(GetPixel(6, 57), 24);
}

TEST_F(MenusTest, HighlightFollowsThePointerUntilItLeaves) {
  UseBlockFont();
  int x = 3;
  shell::DropDown(shell::MenuItems[1], x, 6);
  screen::backend::SetPointer(2 * 20, 40);  // outside the item at y 14
  shell::HighlightItem("Tile Editor", 4, 14);
  EXPECT_EQ(GetPixel(4, 14), 24);
  EXPECT_EQ(GetPixel(6, 15), 227);
  screen::backend::SetPointer(2 * 20, 16);
  screen::backend::SetButtons(1);
  shell::HighlightItem("Tile Editor", 4, 14);
  EXPECT_EQ(GetPixel(4, 14), 227);  // left on for the caller's action
  EXPECT_EQ(GetPixel(6, 15), 7);
}

}  // namespace
}  // namespace tilka::test
