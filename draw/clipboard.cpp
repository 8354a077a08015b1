// clipboard.cpp -- the Edit menu: undo, cut, copy, paste and transparent paste.
#include "draw/clipboard.h"

#include <algorithm>
#include <utility>

#include "draw/editor.h"
#include "draw/sizes.h"
#include "files/tilesize.h"
#include "formats/tilefile.h"
#include "shell/menus.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"

namespace tilka::draw {

namespace {

using files::Sizex;
using files::Sizey;
using screen::MouseButtons;
using screen::MouseX;
using screen::MouseY;

// The colour that Paste Trans lets the tile show through.
constexpr int kTransparent = 0;
// The colour the grid's surround takes after an Edit command, until the next repaint.
constexpr int kAfterEdit = 255;
constexpr float kStepWait = 0.125f;

enum class Command { None, Undo, Cut, Copy, Paste, PasteTrans };

struct Item {
  int yMin, yMax;  // exclusive band
  const char* label;
  int y;
  Command command;
};
// Where bands overlap the upper item wins.
constexpr Item kItems[] = {
    {.yMin = 12, .yMax = 24, .label = "Undo", .y = 14, .command = Command::Undo},
    {.yMin = 25, .yMax = 37, .label = "Cut", .y = 27, .command = Command::Cut},
    {.yMin = 35, .yMax = 47, .label = "Copy", .y = 37, .command = Command::Copy},
    {.yMin = 45, .yMax = 57, .label = "Paste", .y = 47, .command = Command::Paste},
    {.yMin = 55, .yMax = 67, .label = "Paste Trans", .y = 57, .command = Command::PasteTrans},
};

Command TrackMenu() {
  for (;;) {
    screen::MouseStatus();
    for (const Item& item : kItems) {
      if (!(item.yMin < MouseY && MouseY < item.yMax)) continue;
      shell::HighlightItem(item.label, 45, item.y);
      if (MouseButtons == 1) return item.command;
      break;
    }
    const bool outside = MouseX < shell::DropLeft || MouseX > shell::DropLeft + 78 || MouseY <= 10 ||
                         MouseY > shell::DropBottom;
    if (outside || MouseButtons == 1) return Command::None;
  }
}

// Holds the pointer over the grid until the next command cycle.
void LimitPointerToGrid() { screen::MouseRange(10, 2 * (GridRight - 1), 14, GridBottom - 1); }

void Undo() {
  screen::MouseHide();
  // The tile kept may have another size (a diagonal mirror or a size step came since):
  // it comes back with its own size and the grid for it.
  if (UndoBlock.size() >= 2) {
    const int w = UndoBlock[0] / 8, h = UndoBlock[1];
    if (w >= formats::kTileMinSide && h >= formats::kTileMinSide && w <= formats::kTileMaxSide &&
        h <= formats::kTileMaxSide && (w != Sizex || h != Sizey)) {
      Sizex = static_cast<std::int16_t>(w);
      Sizey = static_cast<std::int16_t>(h);
      DrawGrid();
      DrawWidthLabel();
      DrawHeightLabel();
    }
  }
  PutPreview(UndoBlock);
  RefreshGrid();
  shell::Delay(kStepWait);
  screen::MouseShow();
}

bool OnGridColour() { return screen::GetPixel(MouseX, MouseY) == GridColor; }

// A corner: pressed and released off the grid lines; its cell is marked white.
std::pair<int, int> Corner() {
  do {
    screen::MouseStatus();
  } while (!(MouseButtons == 1 && !OnGridColour()));
  do {
    screen::MouseStatus();
  } while (!(MouseButtons == 0 && !OnGridColour()));
  screen::MouseHide();
  CellAt(MouseX, MouseY);
  const std::pair<int, int> corner{PreviewX + CellCol, 13 + CellRow};
  screen::FloodFill(MouseX, MouseY, shell::kWhite, GridColor);
  screen::MouseShow();
  return corner;
}

void CutOrCopy(bool cut) {
  CapturePreview(UndoBlock);
  CapturePreview(WorkBlock);
  LimitPointerToGrid();
  shell::Delay(kStepWait);
  const auto [ax, ay] = Corner();
  shell::Delay(kStepWait);
  const auto [bx, by] = Corner();
  const int x1 = std::min(ax, bx), x2 = std::max(ax, bx), y1 = std::min(ay, by), y2 = std::max(ay, by);
  ClipBlock.clear();
  screen::CaptureBlock(x1, y1, x2, y2, ClipBlock, 0);
  if (cut)
    screen::FillBox(x1, y1, x2, y2, RightColor);
  else
    PutPreview(WorkBlock);
  RefreshGrid();
  shell::Delay(kStepWait);
}

// The clipboard with its top-left at (px, py), cut at the tile's edges; with
// `transparent` its pixels of colour 0 leave the tile as it was.
void PutClip(int px, int py, bool transparent) {
  if (ClipBlock.size() < 2) return;  // nothing cut or copied yet
  const int w = ClipBlock[0] / 8, h = ClipBlock[1];
  for (int v = 0; v < h; ++v)
    for (int u = 0; u < w; ++u) {
      const int x = px + u, y = py + v;
      if (x < PreviewX + 1 || x > PreviewX + Sizex || y < 14 || y > 13 + Sizey) continue;
      const int c = screen::ArrayByte(ClipBlock, 4 + static_cast<std::size_t>(v * w + u));
      if (transparent && c == kTransparent) continue;
      screen::PutPixel(x, y, c);
    }
}

void Paste(bool transparent) {
  LimitPointerToGrid();
  screen::MouseHide();
  CapturePreview(UndoBlock);
  screen::MouseShow();
  shell::Delay(kStepWait);
  do {
    screen::MouseStatus();
  } while (MouseButtons != 1);
  CellAt(MouseX, MouseY);
  screen::MouseHide();
  PutClip(PreviewX + CellCol, 13 + CellRow, transparent);
  RefreshGrid();
  screen::FloodFill(4, 13, kAfterEdit, GridColor);
  shell::Delay(kStepWait);
  screen::MouseShow();
}

}  // namespace

void EditMenu() {
  int x = 44;
  shell::DropDown(shell::MenuItems[6], x, 4);
  const Command command = TrackMenu();
  shell::ScreenStash(shell::DropLeft, 0, 0, 0, "put");
  shell::Delay(kStepWait);
  switch (command) {
    case Command::Undo:
      Undo();
      break;
    case Command::Cut:
      CutOrCopy(true);
      break;
    case Command::Copy:
      CutOrCopy(false);
      break;
    case Command::Paste:
      Paste(false);
      break;
    case Command::PasteTrans:
      Paste(true);
      break;
    case Command::None:
      break;
  }
  screen::FloodFill(4, 13, kAfterEdit, GridColor);
}

}  // namespace tilka::draw
