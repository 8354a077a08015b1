// mapview.cpp -- drawing the map view and moving its cursor.
#include "map/mapview.h"

#include <algorithm>
#include <cmath>

#include "files/tilesize.h"
#include "formats/mapfile.h"
#include "map/mapdata.h"
#include "map/tileset.h"
#include "shell/panels.h"
#include "shell/text.h"

namespace tilka::map {

// Draws a window of whole tile cells onto the map and runs the cursor in it. DrawMapFrame comes
// first, because drawing, moving and scrolling all work from the ViewCols and ViewRows it sets.
// The cursor's pixel position, its map cell and the view offsets are separate variables that must
// change together. The marks are painted straight onto the screen, so CursorBack has to be put
// back before the cursor moves and taken again after its cell is redrawn.
std::int16_t ViewCols = 18;
std::int16_t ViewRows = 10;
std::int16_t ViewRight = 304;
std::int16_t ViewBottom = 176;
std::int16_t ViewLeft = 0;
std::int16_t ViewTop = 0;
std::int16_t CursorX = 15;
std::int16_t CursorY = 15;
std::int16_t CursorCol = 1;
std::int16_t CursorRow = 1;
screen::WordArray CursorBack(1, 0);
std::int16_t PaintMode = 0;
std::int16_t FirstSetup = 0;

namespace {

constexpr int kMark = 15;
// View cells beyond the edge of a map smaller than the view.
constexpr int kBeyond = 21;

int W() { return files::Sizex; }
int H() { return files::Sizey; }

std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

void DrawMapFrame() {
  // For 16-pixel tiles 307 / 16 - 1 is 18.19, giving 18 columns, and 180 / 16 - 1 is 10.25, giving
  // 10 rows.
  ViewCols = I16(static_cast<int>(std::floor(307.0 / W() - 1.0)));
  ViewRows = I16(static_cast<int>(std::floor(180.0 / H() - 1.0)));
  ViewRight = I16(W() * ViewCols + 16);
  ViewBottom = I16(H() * ViewRows + 16);
  if (FirstSetup == 1) {
    SizeMap(ViewCols, ViewRows);
    Mapx = ViewCols;
    Mapy = ViewRows;
  }
  // The fill reaches the outermost line, so it must precede the three frame lines or it would wipe
  // them.
  screen::FillBox(11, 11, ViewRight + 2, ViewBottom + 2, shell::kBlank);
  screen::DrawBox(13, 13, ViewRight, ViewBottom, shell::kPanelFace);
  screen::DrawBox(12, 12, ViewRight + 1, ViewBottom + 1, shell::kPanelLight);
  screen::DrawBox(11, 11, ViewRight + 2, ViewBottom + 2, shell::kPanelFace);
}

void DrawMapView() {
  screen::MouseHide();
  for (int r = 0; r < ViewRows; ++r)
    for (int c = 0; c < ViewCols; ++c) {
      const int col = ViewLeft + c + 1, row = ViewTop + r + 1;
      const int x = 15 + W() * c, y = 15 + H() * r;
      // Cells past the map's edge are filled without asking MapCell for them.
      if (col > Mapx || row > Mapy)
        screen::FillBox(x, y, x + W() - 1, y + H() - 1, kBeyond);
      else
        screen::PutBlock(x, y, Tile, TileIndex(MapCell(col, row)), screen::Action::Pset);
    }
  // The redraw has painted over the marks, so the saved pixels hold none; drawing them again is
  // left to the caller.
  SaveUnderCursor("Get");
  screen::MouseShow();
}

void SaveUnderCursor(std::string_view mode) {
  // Both corners are included, so the block is one pixel wider and taller than the cell.
  if (mode == "Get")
    screen::CaptureBlock(CursorX, CursorY, CursorX + W(), CursorY + H(), CursorBack, 0);
  else if (mode == "Put")
    screen::PutBlock(CursorX, CursorY, CursorBack, 0, screen::Action::Pset);
}

void DrawMarker() {
  const int x = CursorX, y = CursorY, w = W(), h = H();
  const int points[12][2] = {
      {x, y},
      {x, y + 1},
      {x + 1, y},  // top left
      {x + w - 2, y},
      {x + w - 1, y},
      {x + w - 1, y + 1},  // top right
      {x + w - 2, y + h - 1},
      {x + w - 1, y + h - 1},
      {x + w - 1, y + h - 2},  // bottom right
      {x, y + h - 2},
      {x, y + h - 1},
      {x + 1, y + h - 1},  // bottom left
  };
  for (const auto& p : points) screen::PutPixel(p[0], p[1], kMark);
}

void DrawCrossMarker() {
  DrawMarker();
  const int x = CursorX, y = CursorY;
  const int qx = W() / 4, hx = W() / 2, qy = H() / 4, hy = H() / 2;
  screen::DrawLine(x + qx, y + hy, x + 3 * qx, y + hy, kMark);
  screen::DrawLine(x + hx, y + qy, x + hx, y + 3 * qy, kMark);
}

void MoveCursor(int direction) {
  // This must run before CursorX and CursorY change, since "Put" restores at the current position.
  SaveUnderCursor("Put");
  int dx = 0, dy = 0;
  if (direction == 1) dy = -1;
  if (direction == 2) dx = 1;
  if (direction == 3) dy = 1;
  if (direction == 4) dx = -1;
  const int x = CursorX + dx * W(), y = CursorY + dy * H();
  const int col = CursorCol + dx, row = CursorRow + dy;
  // With 16-pixel tiles and 18 columns the last x allowed is 15 + 16 * 17 = 287.
  const bool inView = x >= 15 && x <= 15 + W() * (ViewCols - 1) && y >= 15 && y <= 15 + H() * (ViewRows - 1);
  // A map smaller than the view: the cursor stays on the map's cells.
  const bool onMap = col >= 1 && row >= 1 && col <= Mapx && row <= Mapy;
  if (inView && onMap) {
    CursorX = I16(x);
    CursorY = I16(y);
    CursorCol = I16(col);
    CursorRow = I16(row);
  }
  // A refused move comes here too, as its marks were already taken off; in paint mode it also puts
  // the tile again.
  SaveUnderCursor("Get");
  if (PaintMode == 1) PutTile();
  DrawMarker();
}

void ScrollView(std::string_view key) {
  if (key == "8" && ViewTop > 0) {
    --ViewTop;
    --CursorRow;
  } else if (key == "2" && ViewTop + 1 <= Mapy - ViewRows) {
    ++ViewTop;
    ++CursorRow;
  } else if (key == "4" && ViewLeft > 0) {
    --ViewLeft;
    --CursorCol;
  } else if (key == "6" && ViewLeft + 1 <= Mapx - ViewCols) {
    ++ViewLeft;
    ++CursorCol;
  }
  DrawMapView();
}

void PutTile() {
  SetMapCell(CursorCol, CursorRow, CurrentTile);
  screen::PutBlock(CursorX, CursorY, Tile, TileIndex(CurrentTile), screen::Action::Pset);
  // Without this the next "Put" would bring the old tile back onto the screen.
  SaveUnderCursor("Get");
  DrawMarker();
}

void MapStatus() {
  screen::FillBox(30, 1, 280, 9, shell::kPanelFace);
  shell::DrawText("MapFile:   Map Size:" + shell::NumberText(Mapx) + " x " + shell::NumberText(Mapy), -1, 2,
                  1);
}

// Only variables change here, so the view must be redrawn afterwards, which also renews
// CursorBack.
void FitViewToMap() {
  ViewLeft = I16(std::clamp<int>(ViewLeft, 0, std::max(0, Mapx - ViewCols)));
  ViewTop = I16(std::clamp<int>(ViewTop, 0, std::max(0, Mapy - ViewRows)));
  const int lastCol = std::max(1, std::min<int>(Mapx - ViewLeft, ViewCols));
  const int lastRow = std::max(1, std::min<int>(Mapy - ViewTop, ViewRows));
  // With 10 map columns in an 18-column view, CursorX 287 gives 17, held to 9; CursorX becomes 159
  // and CursorCol 10.
  const int c = std::clamp((CursorX - 15) / W(), 0, lastCol - 1);
  const int r = std::clamp((CursorY - 15) / H(), 0, lastRow - 1);
  CursorX = I16(15 + W() * c);
  CursorY = I16(15 + H() * r);
  CursorCol = I16(ViewLeft + c + 1);
  CursorRow = I16(ViewTop + r + 1);
}

}  // namespace tilka::map
