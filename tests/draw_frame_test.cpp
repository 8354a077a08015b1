// draw_frame_test.cpp -- the tile editor's screen on entry, its grid geometry for every
// tile size, the cell under a point, the pen on the grid, and leaving the editor.
#include <gtest/gtest.h>

#include "draw/editor.h"
#include "files/tilesize.h"
#include "tests/draw_fixture.h"
#include "tests/fixture.h"

namespace tilka::test::draw {
namespace {

using tilka::draw::CellAt;
using tilka::draw::CellCol;
using tilka::draw::CellRow;
using tilka::draw::Geometry;

TEST(DrawGeometry, CellSizesAndGridEdgesAtTheExtremes) {
  struct Case {
    int sx, sy, cellW, cellH, right, bottom;
  } cases[] = {
      {16, 16, 8, 8, 133, 141}, {2, 2, 65, 68, 135, 149}, {60, 60, 2, 2, 125, 133}, {17, 16, 7, 8, 124, 141},
      {60, 2, 2, 68, 125, 149}, {2, 60, 65, 2, 135, 133}, {3, 59, 43, 2, 134, 131}, {59, 3, 2, 45, 123, 148},
  };
  for (const Case& c : cases) {
    const auto g = Geometry(c.sx, c.sy);
    EXPECT_EQ(g.cellW, c.cellW) << c.sx << "x" << c.sy;
    EXPECT_EQ(g.cellH, c.cellH) << c.sx << "x" << c.sy;
    EXPECT_EQ(g.gridRight, c.right) << c.sx << "x" << c.sy;
    EXPECT_EQ(g.gridBottom, c.bottom) << c.sx << "x" << c.sy;
  }
  // Every size fits inside the grid frame and leaves the preview to the right of it.
  for (int sx = 2; sx <= 60; ++sx)
    for (int sy = 2; sy <= 60; ++sy) {
      const auto g = Geometry(sx, sy);
      ASSERT_LE(g.gridRight, 135);
      ASSERT_LE(g.gridBottom, 150);
      ASSERT_LT(g.gridRight, tilka::draw::PreviewX);
      ASSERT_EQ(g.gridRight, 5 + sx * g.cellW);
      ASSERT_EQ(g.gridBottom, 13 + sy * g.cellH);
    }
}

class DrawGridTest : public SuiteTest {};

TEST_F(DrawGridTest, CellAtFindsTheCellUnderAPointForEverySize) {
  for (int sx : {2, 3, 7, 16, 17, 33, 59, 60})
    for (int sy : {2, 5, 16, 41, 60}) {
      files::Sizex = static_cast<std::int16_t>(sx);
      files::Sizey = static_cast<std::int16_t>(sy);
      tilka::draw::DrawGrid();
      const auto g = Geometry(sx, sy);
      for (int i = 1; i <= sx; ++i)
        for (int j = 1; j <= sy; ++j) {
          // The cell's inside, its corners and its bottom-right fill point.
          const int x1 = 6 + (i - 1) * g.cellW, x2 = 4 + i * g.cellW;
          const int y1 = 14 + (j - 1) * g.cellH, y2 = 12 + j * g.cellH;
          for (auto [x, y] : {std::pair{x1, y1}, {x2, y2}, {x1, y2}, {x2, y1}}) {
            CellAt(x, y);
            ASSERT_EQ(CellCol, i) << sx << "x" << sy << " at " << x << "," << y;
            ASSERT_EQ(CellRow, j) << sx << "x" << sy << " at " << x << "," << y;
          }
          // The cell's inside is bounded by grid lines.
          ASSERT_EQ(screen::GetPixel(x1 - 1, y1), 20);
          ASSERT_EQ(screen::GetPixel(x2 + 1, y2), 20);
          ASSERT_EQ(screen::GetPixel(x2, y2 + 1), 20);
          ASSERT_EQ(screen::GetPixel(x2, y2), 16);
        }
      // The preview border.
      ASSERT_EQ(screen::GetPixel(136, 13), 20);
      ASSERT_EQ(screen::GetPixel(137 + sx, 14 + sy), 20);
      ASSERT_EQ(screen::GetPixel(137, 14), 16);
    }
}

TEST_F(DrawGridTest, PointsOnGridLinesAndBesideTheGrid) {
  files::Sizex = files::Sizey = 16;
  tilka::draw::DrawGrid();
  struct Case {
    int x, y, col, row;
  } cases[] = {
      {12, 20, 1, 1},     {13, 20, 1, 1},  // a vertical line counts for the cell left of it
      {12, 21, 1, 1},                      // a horizontal line for the cell above
      {132, 140, 16, 16}, {133, 141, 16, 16},
      {134, 20, 16, 0},  // beside the grid: the last column and no row
  };
  for (const Case& c : cases) {
    CellAt(c.x, c.y);
    EXPECT_EQ(CellCol, c.col) << c.x << "," << c.y;
    EXPECT_EQ(CellRow, c.row) << c.x << "," << c.y;
  }
}

TEST_F(DrawGridTest, TheSameSizeGivesTheSameGridWhateverWasShownBefore) {
  files::Sizex = files::Sizey = 16;
  tilka::draw::DrawGrid();
  const auto first = Pixels(0, 11, 219, 157);
  for (auto [sx, sy] : {std::pair{2, 2}, {60, 60}, {17, 3}}) {
    files::Sizex = static_cast<std::int16_t>(sx);
    files::Sizey = static_cast<std::int16_t>(sy);
    tilka::draw::DrawGrid();
  }
  files::Sizex = files::Sizey = 16;
  tilka::draw::DrawGrid();
  EXPECT_EQ(Pixels(0, 11, 219, 157), first);
}

TEST(DrawEditor, EntryDrawsTheEditorWithABlankTile) {
  const auto r = RunEditor("dump editor\n");
  ASSERT_EQ(r.status, 0) << r.message;
  const Frame f = Pixels(r, "editor");
  // The grid frame and its black inside.
  EXPECT_EQ(At(f, 1, 100), 28);
  EXPECT_EQ(At(f, 218, 100), 28);
  EXPECT_EQ(At(f, 2, 100), 25);
  EXPECT_EQ(At(f, 3, 100), 20);
  EXPECT_EQ(At(f, 4, 100), 16);
  EXPECT_EQ(At(f, 215, 154), 16);
  EXPECT_EQ(At(f, 100, 157), 28);
  // The 16 x 16 grid from (5, 13) to (133, 141), cells of 8 x 8, all blank.
  for (int k = 0; k <= 16; ++k) {
    EXPECT_EQ(At(f, 5 + 8 * k, 77), 20) << k;
    EXPECT_EQ(At(f, 77, 13 + 8 * k), 20) << k;
  }
  EXPECT_EQ(At(f, 134, 77), 16);
  EXPECT_EQ(At(f, 77, 142), 16);
  ExpectGridMatchesPreview(f);
  EXPECT_EQ(Tile(f), std::vector<int>(256, 16));
  // The preview border (136, 13)-(153, 30).
  EXPECT_EQ(At(f, 136, 13), 20);
  EXPECT_EQ(At(f, 153, 30), 20);
  EXPECT_EQ(At(f, 154, 30), 16);
  // Menu bar, status line, image label, bottom panel: raised panels.
  EXPECT_EQ(At(f, 0, 0), 27);
  EXPECT_EQ(At(f, 319, 10), 21);
  EXPECT_EQ(At(f, 0, 159), 27);
  EXPECT_EQ(At(f, 246, 159), 27);
  EXPECT_EQ(At(f, 0, 170), 27);
  // The Pen button and the page-1 button pressed, the page-2 button raised.
  EXPECT_EQ(At(f, 285, 40), 21);
  EXPECT_EQ(At(f, 302, 57), 27);
  EXPECT_EQ(At(f, 305, 184), 21);
  EXPECT_EQ(At(f, 305, 175), 27);
  // The swatches: left colour 0, right colour 15, sunken.
  EXPECT_EQ(At(f, 10, 178), 0);
  EXPECT_EQ(At(f, 24, 178), 15);
  EXPECT_EQ(At(f, 5, 174), 21);
  // The colour bar on page 1: 254 at the top left, down each column, 47 at the end.
  for (int i = 0; i < 52; ++i)
    for (int l = 0; l < 4; ++l) {
      ASSERT_EQ(At(f, 42 + 5 * i, 177 + 5 * l), 254 - (4 * i + l)) << i << "," << l;
      ASSERT_EQ(At(f, 40 + 5 * i, 175 + 5 * l), 0);
    }
  // The read-out panel and the palette strip beside it.
  EXPECT_EQ(At(f, 246, 11), 27);
  EXPECT_EQ(At(f, 300, 14), 27);
  // The label "x-16" is written in colour 4 and "Image:" in colour 1.
  int ink4 = 0, ink1 = 0;
  for (int y = 130; y < 138; ++y)
    for (int x = 290; x < 314; ++x) ink4 += At(f, x, y) == 4;
  for (int y = 161; y < 169; ++y)
    for (int x = 254; x < 300; ++x) ink1 += At(f, x, y) == 1;
  EXPECT_GT(ink4, 10);
  EXPECT_GT(ink1, 10);
  // Faded in.
  EXPECT_NE(DacOf(r, "editor", 24), (screen::Rgb{0, 0, 0}));
}

TEST(DrawEditor, PenPaintsCellsAndThePreviewWithEitherButton) {
  const auto r = RunEditor("click " + CellPoint(1, 1) + "\n" + "click " + CellPoint(16, 16) + " right\n" +
                           "drag 16 60 60 60\n" + "wait 300\n" + "dump drawn\n");
  ASSERT_EQ(r.status, 0) << r.message;
  const Frame f = Pixels(r, "drawn");
  std::vector<int> want(256, 16);
  want[0] = 0;                                                         // (1, 1) in the left colour
  want[255] = 15;                                                      // (16, 16) in the right colour
  for (int i = 2; i <= 7; ++i) want[std::size_t(5 * 16 + i - 1)] = 0;  // row 6, x 16..60
  const auto got = Tile(f);
  for (std::size_t k = 0; k < 256; ++k)
    EXPECT_EQ(got[k], want[k]) << "pixel " << k % 16 + 1 << "," << k / 16 + 1;
  ExpectGridMatchesPreview(f);
}

TEST(DrawEditor, PenInTheBlankColourLeavesAWhiteDotAndStrokesSkipGridLines) {
  // Left colour 16 is no cell of the bar; take it from a blank cell with the picker.
  const auto r = RunEditor(
      "click 310 65\n"  // Drop
      "click " +
      CellPoint(3, 3) + "\n" +
      "wait 300\n"
      "click 20 20\n"  // pen in colour 16: a white dot at the pointer
      "wait 300\n"
      "dump dot\n"
      "click 29 44\n"  // on a grid line: nothing
      "wait 300\n"
      "dump line\n");
  ASSERT_EQ(r.status, 0) << r.message;
  const Frame dot = Pixels(r, "dot");
  EXPECT_EQ(At(dot, 20, 20), 15);
  EXPECT_EQ(At(dot, 19, 20), 16);
  EXPECT_EQ(TilePixel(dot, 2, 1), 16);
  EXPECT_EQ(Pixels(r, "line"), dot);
}

TEST(DrawEditor, EscAndExitDrawLeaveToTheRebuiltMainScreenWithTheSuitesPalette) {
  const auto desk = RunSuite("key Enter\nwait 300\ndump desktop\n");
  ASSERT_EQ(desk.status, 0) << desk.message;
  for (const char* leave : {"key Esc\n", "click 10 5\nwait 300\nclick 10 51\n"}) {
    const auto r = RunEditor(
        "click 304 16\n"  // red of colour 0: entry 0 stays
        "click " +
        CellPoint(2, 2) + "\n" +
        "click 150 180\n"  // another left colour
        "click 302 16\n"   // its red up
        "wait 200\n" +
        leave +
        "wait 800\n"
        "dump back\n");
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.dumps.at("back"), desk.dumps.at("desktop")) << leave;
  }
}

TEST(DrawEditor, TheMenuBarBesideTheLabelsAndClicksOutsideEveryControlDoNothing) {
  const auto r = RunEditor(
      "dump before\n"
      "click 35 5\n"
      "click 200 5\n"
      "click 247 100\n"
      "click 180 100\n"
      "click 2 180\n"
      "click 319 199\n"
      "click 0 0\n"
      "click 226 17\n"  // the sheet arrows, with no sheet loaded
      "click 239 17\n"
      "down both\nmove 100 100\nup\n"
      "key M\n"
      "key Q\n"
      "wait 300\n"
      "dump after\n");
  ASSERT_EQ(r.status, 0) << r.message;
  const Frame before = Pixels(r, "before"), after = Pixels(r, "after");
  // Outside the grid nothing changed; "both" counts as neither button on the grid.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (!(x >= 4 && x <= 215 && y >= 12 && y <= 154)) {
        ASSERT_EQ(At(after, x, y), At(before, x, y)) << x << "," << y;
      }
  EXPECT_EQ(Tile(after), Tile(before));
}

}  // namespace
}  // namespace tilka::test::draw
