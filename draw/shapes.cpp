// shapes.cpp -- lines, boxes and circles by two clicks on the grid.
#include "draw/shapes.h"

#include <cmath>
#include <cstdlib>

#include "draw/colourbar.h"
#include "draw/editor.h"
#include "draw/paleditor.h"
#include "files/tilesize.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"

namespace tilka::draw {

namespace {

using files::Sizex;
using files::Sizey;
using screen::MouseX;
using screen::MouseY;

// The outline colour that bounds a filled circle's fill.
constexpr int kFillBorder = 255;
// Where the circle tool puts its scratch copy of the tile.
constexpr int kScratchY = 80;
constexpr float kPointWait = 0.255f;

// How the wait for a point ended.
enum class Pick {
  Point,    // a cell of the grid
  Colour,   // the colour bar chose the left colour
  Abandon,  // a tool button: the tool ends at once, nothing cleaned up
  End,      // anywhere else: the tool ends without drawing
};

struct Point {
  int x = 0, y = 0;
};

// Waits for a left press off the grid lines and takes it as a point, a colour or an end.
Pick PickPoint(Point& p) {
  do {
    screen::MouseStatus();
  } while (!(screen::MouseButtons == 1 && screen::GetPixel(MouseX, MouseY) != GridColor));
  switch (RegionAt(MouseX, MouseY)) {
    case 0:
      screen::MouseHide();
      screen::FloodFill(MouseX, MouseY, shell::kWhite, GridColor);  // the cell marked in the grid
      CellAt(MouseX, MouseY);
      p = {PreviewX + CellCol, 13 + CellRow};
      screen::MouseShow();
      return Pick::Point;
    case 1:
      PickBarColor();
      ShowColorValues(1);  // the read-out follows the new left colour
      return Pick::Colour;
    case 2:
      return Pick::Abandon;
    default:
      return Pick::End;
  }
}

// A point, waiting again after colour-bar clicks; false when the tool is to stop
// (after the ending, unless it was abandoned).
bool PointAfterColours(Point& p, bool& ended) {
  for (;;) {
    const Pick pick = PickPoint(p);
    if (pick == Pick::Point) return true;
    if (pick == Pick::Colour) continue;
    ended = pick == Pick::End;
    return false;
  }
}

void Ending() {
  RefreshGrid();  // also removes the white marks
  ReturnToPen(true);
  shell::Delay(kPointWait);
}

// Both points of a line or a circle, each waiting again after a colour-bar click.
bool TwoPoints(Point& a, Point& b) {
  bool ended = false;
  if (PointAfterColours(a, ended)) {
    shell::Delay(kPointWait);
    if (PointAfterColours(b, ended)) return true;
  }
  if (ended) Ending();
  return false;
}

void Line(int x1, int y1, int x2, int y2, int colour) { screen::DrawLine(x1, y1, x2, y2, colour); }

// The two side lines of "Line2", one pixel beside the line, two palette entries on.
void SideLines(Point a, Point b, int colour) {
  const auto [x1, y1] = a;
  const auto [x2, y2] = b;
  if (x2 == x1) {
    Line(x1 - 1, y1, x1 - 1, y2, colour);
    Line(x1 + 1, y1, x1 + 1, y2, colour);
  } else if (y2 == y1) {
    Line(x1, y1 - 1, x2, y1 - 1, colour);
    Line(x1, y1 + 1, x2, y1 + 1, colour);
  } else if (x2 > x1 && y2 > y1) {
    Line(x1 + 1, y1, x2, y2 - 1, colour);
    Line(x1, y1 + 1, x2 - 1, y2, colour);
  } else if (x2 > x1 && y2 < y1) {
    Line(x1 + 1, y1, x2, y2 + 1, colour);
    Line(x1, y1 - 1, x2 - 1, y2, colour);
  } else if (x2 < x1 && y2 < y1) {
    Line(x1 - 1, y1, x2, y2 + 1, colour);
    Line(x1, y1 - 1, x2 + 1, y2, colour);
  } else {
    Line(x1 - 1, y1, x2, y2 - 1, colour);
    Line(x1, y1 + 1, x2 + 1, y2, colour);
  }
}

}  // namespace

int RegionAt(int x, int y) {
  if (6 < x && x < PreviewX && 13 < y && y < GridBottom) return 0;
  if (40 < x && x < 301 && 175 < y && y < 195) return 1;
  if (249 < x && x < 320 && 39 < y && y < 160) return 2;
  return 3;
}

void LineTool() {
  CapturePreview(UndoBlock);
  shell::Delay(kPointWait);
  Point a, b;
  if (!TwoPoints(a, b)) return;
  Line(a.x, a.y, b.x, b.y, LeftColor);
  if (ToolName == "Line2") SideLines(a, b, LeftColor + 2);
  Ending();
}

void BoxTool() {
  CapturePreview(UndoBlock);
  shell::Delay(kPointWait);
  Point a, b;
  for (;;) {
    Pick pick;
    while ((pick = PickPoint(a)) == Pick::Colour) {
    }
    if (pick == Pick::Point) {
      shell::Delay(kPointWait);
      pick = PickPoint(b);
      if (pick == Pick::Colour) continue;  // a new first point
    }
    if (pick == Pick::End) Ending();
    if (pick != Pick::Point) return;
    break;
  }
  if (ToolName == "BoxFill")
    screen::FillBox(a.x, a.y, b.x, b.y, LeftColor);
  else
    screen::DrawBox(a.x, a.y, b.x, b.y, LeftColor);
  Ending();
}

void CircleTool() {
  CapturePreview(UndoBlock);
  shell::Delay(kPointWait);
  Point a, b;
  if (!TwoPoints(a, b)) return;
  const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  int r;
  if (b.y == a.y)
    r = dx;
  else if (b.x == a.x)
    r = dy;
  else
    r = static_cast<int>(std::sqrt(static_cast<float>(dy * dy + dx * dx)));
  if (r < 1) r = 1;

  // A large circle reaches over the panels around the grid: the screen is kept and put
  // back, so only the tile takes what the circle drew inside it.
  screen::MouseHide();
  screen::WordArray kept;
  screen::CaptureBlock(0, 0, screen::kWidth - 1, screen::kHeight - 1, kept, 0);

  screen::PutBlock(PreviewX, kScratchY, UndoBlock, 0, screen::Action::Pset);
  const int cx = a.x - 1, cy = a.y + 66;  // the centre in the scratch copy
  if (ToolName == "CircleFill") {
    screen::DrawCircle(cx, cy, r, kFillBorder);
    screen::FloodFill(a.x, cy, LeftColor, kFillBorder);
  }
  screen::DrawCircle(cx, cy, r, LeftColor);
  screen::CaptureBlock(PreviewX, kScratchY, PreviewX + Sizex - 1, kScratchY - 1 + Sizey, WorkBlock, 0);

  screen::PutBlock(0, 0, kept, 0, screen::Action::Pset);
  screen::FillBox(PreviewX, kScratchY, PreviewX + Sizex - 1, kScratchY + Sizey, shell::kBlank);
  screen::FloodFill(215, 154, shell::kBlank, GridColor);
  DrawGrid();
  PutPreview(WorkBlock);
  screen::MouseShow();
  Ending();
}

}  // namespace tilka::draw
