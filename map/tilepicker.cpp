// tilepicker.cpp -- the tile picker: the tiles in rows with a one-pixel gap, the
// cursor's marks around the tile under it and its number at the bottom left.
#include "map/tilepicker.h"

#include <algorithm>
#include <string>

#include "files/tilesize.h"
#include "map/mapview.h"
#include "map/tileset.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::map {

namespace {

int StepX() { return files::Sizex + 1; }
int StepY() { return files::Sizey + 1; }

// Whole rows that fit on the screen: more tiles than that are shown a page at a time.
int PageRows() { return std::max(1, (screen::kHeight + 1) / StepY()); }

// The page that starts with grid row firstRow.
void DrawPage(int perRow, int firstRow) {
  screen::ClearScreen();
  const int first = firstRow * perRow;
  const int last = std::min<int>(TileCount, (firstRow + PageRows()) * perRow - 1);
  for (int t = first; t <= last; ++t)
    screen::PutBlock(StepX() * (t % perRow), StepY() * (t / perRow - firstRow), Tile, TileIndex(t),
                     screen::Action::Xor);
}

}  // namespace

void TilePicker() {
  screen::MouseHide();
  const int perRow = std::max(1, screen::kWidth / StepX());
  // The row that a tile after the last one would take.
  const int lastRow = (TileCount + 1) / perRow;
  int firstRow = 0;
  DrawPage(perRow, firstRow);
  CursorX = 0;
  CursorY = 0;
  SaveUnderCursor("Get");
  DrawMarker();
  int index = 0;
  for (;;) {
    const std::string k = screen::ReadKey();
    if (k == screen::kKeyEnter) {
      CurrentTile = static_cast<std::int16_t>(index);
      screen::ClearScreen();
      break;
    }
    if (k == screen::kKeyEsc) {
      screen::ClearScreen();
      break;
    }
    if (!screen::IsScanKey(k)) continue;
    const char scan = k[1];
    if (scan != screen::kScanRight && scan != screen::kScanLeft && scan != screen::kScanUp &&
        scan != screen::kScanDown)
      continue;
    SaveUnderCursor("Put");
    int col = index % perRow, row = index / perRow;
    int next = index;
    if (scan == screen::kScanRight && col + 1 < perRow) next = index + 1;
    if (scan == screen::kScanLeft && col > 0) next = index - 1;
    if (scan == screen::kScanUp && row > 0) next = index - perRow;
    if (scan == screen::kScanDown && row + 1 <= lastRow) next = index + perRow;
    if (next <= TileCount) index = next;
    col = index % perRow;
    row = index / perRow;
    if (row < firstRow || row >= firstRow + PageRows()) {
      firstRow = row / PageRows() * PageRows();
      DrawPage(perRow, firstRow);
    }
    CursorX = static_cast<std::int16_t>(StepX() * col);
    CursorY = static_cast<std::int16_t>(StepY() * (row - firstRow));
    SaveUnderCursor("Get");
    DrawMarker();
    screen::TextLocate(23, 1);
    screen::TextPrint(shell::NumberText(index) + " ", true);
  }
  screen::MouseShow();
}

}  // namespace tilka::map
