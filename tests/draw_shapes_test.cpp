// draw_shapes_test.cpp -- lines, boxes and circles on a known tile: the preview and the
// grid, the colour bar and the tool buttons between the clicks, and undo.
#include <gtest/gtest.h>

#include <set>

#include "shell/screen/backend.h"
#include "tests/draw_fixture.h"

namespace tilka::test::draw {
namespace {

using Pixel = std::pair<int, int>;
constexpr int kInk = 238;  // the left colour the tests choose from the bar

// The tile expected: blank with these pixels in their colours.
std::vector<int> TileWith(const std::vector<std::pair<Pixel, int>>& pixels) {
  std::vector<int> t(256, 16);
  for (const auto& [p, c] : pixels) t[std::size_t((p.second - 1) * 16 + p.first - 1)] = c;
  return t;
}

std::vector<std::pair<Pixel, int>> Inked(std::vector<Pixel> ps, int c) {
  std::vector<std::pair<Pixel, int>> out;
  for (auto p : ps) out.push_back({p, c});
  return out;
}

TEST(DrawShapes, LinesAndBoxesBetweenTwoCells) {
  struct Case {
    const char* name;
    Button tool;
    Pixel a, b;
    std::vector<std::pair<Pixel, int>> pixels;
  };
  std::vector<Case> cases = {
      {"vertical line", kLine, {2, 3}, {2, 6}, Inked({{2, 3}, {2, 4}, {2, 5}, {2, 6}}, kInk)},
      {"diagonal line", kLine, {4, 4}, {1, 1}, Inked({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, kInk)},
      {"one-cell line", kLine, {9, 9}, {9, 9}, Inked({{9, 9}}, kInk)},
      {"one-cell line2", kLine2, {8, 8}, {8, 8}, Inked({{8, 8}}, kInk)},
      {"one-cell box", kBox, {5, 6}, {5, 6}, Inked({{5, 6}}, kInk)},
      {"box",
       kBox,
       {3, 3},
       {5, 5},
       Inked({{3, 3}, {4, 3}, {5, 3}, {3, 4}, {5, 4}, {3, 5}, {4, 5}, {5, 5}}, kInk)},
      {"filled box", kBoxFill, {11, 3}, {10, 2}, Inked({{10, 2}, {11, 2}, {10, 3}, {11, 3}}, kInk)},
  };
  // Line2 of one cell: the pixels left and right of it two palette entries on; a
  // horizontal Line2 is three rows wide.
  cases[3].pixels.push_back({{7, 8}, kInk + 2});
  cases[3].pixels.push_back({{9, 8}, kInk + 2});
  {
    Case wide{"horizontal line2", kLine2, {5, 10}, {7, 10}, Inked({{5, 10}, {6, 10}, {7, 10}}, kInk)};
    for (int x = 5; x <= 7; ++x) {
      wide.pixels.push_back({{x, 9}, kInk + 2});
      wide.pixels.push_back({{x, 11}, kInk + 2});
    }
    cases.push_back(wide);
    Case slant{"slanted line2", kLine2, {2, 2}, {4, 4}, Inked({{2, 2}, {3, 3}, {4, 4}}, kInk)};
    for (Pixel p : {Pixel{3, 2}, {4, 3}, {2, 3}, {3, 4}}) slant.pixels.push_back({p, kInk + 2});
    cases.push_back(slant);
  }
  for (const Case& c : cases) {
    const auto r =
        RunEditor(ClickBar(kInk) + Press(c.tool) + ClickCell(c.a.first, c.a.second) + "wait 300\n" +
                  ClickCell(c.b.first, c.b.second) + "wait 400\ndump drawn\n" + Edit(0) + "dump undone\n");
    ASSERT_EQ(r.status, 0) << c.name << r.message;
    const Frame f = Pixels(r, "drawn");
    EXPECT_EQ(Tile(f), TileWith(c.pixels)) << c.name;
    ExpectGridMatchesPreview(f);
    EXPECT_EQ(At(f, 285, 40), 21) << c.name;  // back to the pen
    EXPECT_EQ(At(f, 250, 58), 27) << c.name;  // the shape's button raised again
    EXPECT_EQ(Tile(Pixels(r, "undone")), std::vector<int>(256, 16)) << c.name;
  }
}

// What a circle of radius r around tile pixel (ci, cj) gives the tile, drawn with the
// suite's own circle on an empty screen.
std::vector<int> ExpectedCircle(int ci, int cj, int r, bool filled) {
  screen::backend::ResetServices();
  screen::FillBox(0, 0, 319, 199, 16);
  const int cx = 100 + ci, cy = 100 + cj;
  if (filled) {
    screen::DrawCircle(cx, cy, r, 255);
    screen::FloodFill(cx + 1, cy, kInk, 255);
  }
  screen::DrawCircle(cx, cy, r, kInk);
  std::vector<int> t;
  for (int j = 1; j <= 16; ++j)
    for (int i = 1; i <= 16; ++i) t.push_back(screen::GetPixel(100 + i, 100 + j));
  return t;
}

TEST(DrawShapes, CirclesGetTheirRadiusFromTheTwoCellsAndStayInsideTheTile) {
  struct Case {
    Button tool;
    Pixel a, b;
    int radius;
  } cases[] = {
      {kCircle, {1, 1}, {4, 5}, 5},      {kCircle, {5, 1}, {1, 1}, 4},
      {kCircle, {1, 1}, {5, 1}, 4},      {kCircle, {8, 8}, {8, 8}, 1},
      {kCircleFill, {8, 9}, {8, 13}, 4}, {kCircleFill, {15, 2}, {15, 12}, 10},  // cut at the tile's edges
  };
  for (const Case& c : cases) {
    const auto r = RunEditor(
        ClickBar(kInk) + "dump before\n" + Press(c.tool) + ClickCell(c.a.first, c.a.second) + "wait 300\n" +
        ClickCell(c.b.first, c.b.second) + "wait 400\ndump drawn\n" + Edit(0) + "dump undone\n");
    ASSERT_EQ(r.status, 0) << r.message;
    const Frame before = Pixels(r, "before"), f = Pixels(r, "drawn");
    const bool filled = c.tool.x == kCircleFill.x && c.tool.y == kCircleFill.y;
    EXPECT_EQ(Tile(f), ExpectedCircle(c.a.first, c.a.second, c.radius, filled)) << c.radius;
    ExpectGridMatchesPreview(f);
    // Nothing of the circle is left in the black surround or beyond the grid frame.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const bool grid = x >= 5 && x <= 133 && y >= 13 && y <= 141;
        const bool preview = x >= 136 && x <= 153 && y >= 13 && y <= 30;
        if (x >= 4 && x <= 215 && y >= 12 && y <= 154) {
          if (!grid && !preview) {
            ASSERT_EQ(At(f, x, y), 16) << x << "," << y;
          }
        } else {
          ASSERT_EQ(At(f, x, y), At(before, x, y)) << x << "," << y;
        }
      }
    EXPECT_EQ(Tile(Pixels(r, "undone")), std::vector<int>(256, 16));
  }
}

TEST(DrawShapes, AFilledCircleStopsAtPixelsOfColour255) {
  // A wall of colour 255 down column 9. Neither bar page holds 255, but after an Edit
  // command the surround is 255 until the next repaint, so the picker takes it there.
  // The picker's press lands on a grid line (no pick there) and the pointer then jumps
  // to the surround.
  const auto r = RunEditor(Edit(0) + Press(kDrop) +
                           "move 13 20\nwait 100\ndown\nwait 100\nmove 150 100\nwait 100\nup\n" +
                           "wait 300\n" + Press(kLine) + ClickCell(9, 1) + "wait 300\n" + ClickCell(9, 16) +
                           "wait 400\n" + ClickBar(kInk) + Press(kCircleFill) + ClickCell(6, 8) +
                           "wait 300\n" + ClickCell(6, 13) + "wait 400\ndump drawn\n");
  ASSERT_EQ(r.status, 0) << r.message;
  const Frame f = Pixels(r, "drawn");
  // The outline is drawn over the wall; only the fill stops there.
  const std::vector<int> outline = ExpectedCircle(6, 8, 5, false);
  for (int j = 1; j <= 16; ++j)
    for (int i = 9; i <= 16; ++i) {
      const int want = outline[std::size_t((j - 1) * 16 + i - 1)] == kInk ? kInk : i == 9 ? 255 : 16;
      ASSERT_EQ(TilePixel(f, i, j), want) << i << "," << j;
    }
  EXPECT_EQ(TilePixel(f, 6, 8), kInk);
  EXPECT_EQ(TilePixel(f, 8, 8), kInk);
}

TEST(DrawShapes, TheColourBarBetweenTheClicks) {
  // A line keeps its first point and takes the new colour.
  const auto line = RunEditor(ClickBar(kInk) + Press(kLine) + ClickCell(2, 2) + "wait 300\n" + ClickBar(200) +
                              ClickCell(2, 4) + "wait 400\ndump drawn\n");
  ASSERT_EQ(line.status, 0) << line.message;
  EXPECT_EQ(Tile(Pixels(line, "drawn")), TileWith(Inked({{2, 2}, {2, 3}, {2, 4}}, 200)));
  // A box starts again from a new first point.
  const auto box =
      RunEditor(ClickBar(kInk) + Press(kBoxFill) + ClickCell(1, 1) + "wait 300\n" + ClickBar(200) +
                ClickCell(5, 5) + "wait 300\n" + ClickCell(6, 5) + "wait 400\ndump drawn\n");
  ASSERT_EQ(box.status, 0) << box.message;
  EXPECT_EQ(Tile(Pixels(box, "drawn")), TileWith(Inked({{5, 5}, {6, 5}}, 200)));
}

TEST(DrawShapes, AToolButtonAbandonsTheShapeAndAClickElsewhereEndsIt) {
  // The tool buttons' area (here the size labels, no control of their own): nothing
  // drawn, the first point's white mark stays, the tool keeps the shape's name, so the
  // next grid press draws with the pen.
  const auto abandoned =
      RunEditor(ClickBar(kInk) + Press(kLine) + ClickCell(3, 3) + "wait 300\n" + Click(300, 140) +
                "wait 400\ndump abandoned\n" + ClickCell(10, 10) + "wait 300\ndump pen\n");
  ASSERT_EQ(abandoned.status, 0) << abandoned.message;
  const Frame a = Pixels(abandoned, "abandoned");
  EXPECT_EQ(Tile(a), std::vector<int>(256, 16));
  EXPECT_EQ(Cell16(a, 3, 3), 15);
  EXPECT_EQ(TilePixel(Pixels(abandoned, "pen"), 10, 10), kInk);
  // Elsewhere (the status line): nothing drawn, the marks gone, back to the pen.
  const auto ended = RunEditor(ClickBar(kInk) + Press(kBox) + ClickCell(3, 3) + "wait 300\n" +
                               Click(100, 165) + "wait 400\ndump ended\n");
  ASSERT_EQ(ended.status, 0) << ended.message;
  const Frame e = Pixels(ended, "ended");
  EXPECT_EQ(Tile(e), std::vector<int>(256, 16));
  ExpectGridMatchesPreview(e);
  EXPECT_EQ(At(e, 285, 40), 21);
}

TEST(DrawShapes, PressesOnGridLinesAndWithTheRightButtonAreNoPoints) {
  const auto r =
      RunEditor(ClickBar(kInk) + Press(kLine) + Click(13, 20) + Click(20, 20, "right") + ClickCell(1, 1) +
                "wait 300\n" + Click(20, 29) + ClickCell(3, 1) + "wait 400\ndump drawn\n");
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(Tile(Pixels(r, "drawn")), TileWith(Inked({{1, 1}, {2, 1}, {3, 1}}, kInk)));
}

TEST(DrawShapes, TheGridBelowTheBottomRowLinesGivesTheBottomRow) {
  const auto r = RunEditor(ClickBar(kInk) + Press(kLine) + Click(9, 138) + "wait 300\n" + Click(33, 140) +
                           "wait 400\ndump drawn\n");
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(Tile(Pixels(r, "drawn")), TileWith(Inked({{1, 16}, {2, 16}, {3, 16}, {4, 16}}, kInk)));
}

}  // namespace
}  // namespace tilka::test::draw
