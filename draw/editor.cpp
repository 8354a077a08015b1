// editor.cpp -- the tile editor's state, its screen, the zoomed grid and the preview.
#include "draw/editor.h"

#include "draw/colourbar.h"
#include "draw/imagepair.h"
#include "draw/paleditor.h"
#include "draw/status.h"
#include "files/resources.h"
#include "files/tilesize.h"
#include "shell/colours.h"
#include "shell/homedir.h"
#include "shell/menus.h"
#include "shell/panels.h"
#include "shell/text.h"

namespace tilka::draw {

// Keeps the tile editor's shared state and draws its screen, where the tile appears twice: at
// actual size in the preview and enlarged in the grid. The preview holds the real pixels;
// RefreshGrid reads them back and flood-fills the cells, while CellAt turns a screen point into a
// column and row. Both rely on the cell sizes DrawGrid last derived, so DrawGrid has to run after
// Sizex or Sizey changes. It also wipes the preview, so a tile worth keeping needs CapturePreview
// before it, then PutPreview and RefreshGrid.
std::int16_t CellW = 8;
std::int16_t CellH = 8;
std::int16_t GridRight = 133;
std::int16_t GridBottom = 141;
std::int16_t GridColor = shell::kGridLines;
std::int16_t LeftColor = 0;
std::int16_t RightColor = 15;
std::string ToolName = "Pen";
std::string PalettePage = "Page1";
std::int16_t SheetMode = 0;
std::int16_t SheetIndex = 0;
std::int16_t SheetLast = 0;
std::int16_t MeltLevel = 3;
std::int16_t PixelSize = 1;
std::int16_t ImageNumber = 1;
std::int16_t BarMarkX = 0;
std::int16_t BarMarkY = 0;
std::int16_t CellCol = 0;
std::int16_t CellRow = 0;
std::string StatusPath;
std::string TileFileName;
SheetPictures SheetImages;
screen::WordArray WorkBlock;
screen::WordArray UndoBlock;
screen::WordArray ClipBlock;
screen::WordArray SpareBlock;

namespace {

using files::Sizex;
using files::Sizey;

struct Picture {
  int number, x, y;
};
// The button pictures and where they stand; the sheet arrows (8) are not a tool button.
constexpr Picture kToolPictures[] = {
    {.number = 1, .x = 285, .y = 40},  {.number = 2, .x = 285, .y = 75}, {.number = 3, .x = 285, .y = 110},
    {.number = 4, .x = 250, .y = 40},  {.number = 5, .x = 250, .y = 75}, {.number = 6, .x = 250, .y = 110},
    {.number = 7, .x = 250, .y = 144},
};
constexpr Picture kScreenPictures[] = {
    {.number = 4, .x = 250, .y = 40},  {.number = 1, .x = 285, .y = 40}, {.number = 2, .x = 285, .y = 75},
    {.number = 3, .x = 285, .y = 110}, {.number = 5, .x = 250, .y = 75}, {.number = 6, .x = 250, .y = 110},
    {.number = 7, .x = 250, .y = 144}, {.number = 8, .x = 220, .y = 11},
};

void Put(const Picture& p) {
  screen::PutBlock(p.x, p.y, files::IconSheet, files::IconIndex(p.number), screen::Action::Pset);
}

}  // namespace

GridGeometry Geometry(int sizex, int sizey) {
  GridGeometry g{.cellW = 130 / sizex, .cellH = 137 / sizey, .gridRight = 0, .gridBottom = 0};
  g.gridRight = 5 + sizex * g.cellW;
  g.gridBottom = 13 + sizey * g.cellH;
  if (g.gridBottom > 150) g.gridBottom = 150;
  if (g.gridRight > 135) g.gridRight = 135;
  return g;
}

void ResetProgramValues() {
  ClipBlock.clear();
  SpareBlock.clear();
  SpareW = 0;
  SpareH = 0;
  SheetMode = 0;
  SheetIndex = 0;
  SheetLast = 0;
  // A fresh SheetPictures still holds one 1 x 1 image, so At(1, 1, 0) stays valid.
  SheetImages = SheetPictures{};
  BarMarkX = 0;
  BarMarkY = 0;
}

void ResetStartValues() {
  TileFileName.clear();
  // Only the size changes here; cell sizes and grid edges stay as they were until the caller runs
  // DrawGrid.
  Sizex = 16;
  Sizey = 16;
  GridColor = shell::kGridLines;
  LeftColor = 0;
  RightColor = 15;
  PalettePage = "Page1";
  MeltLevel = 3;
  PixelSize = 1;
  ImageNumber = 1;
}

void DrawEditorScreen() {
  using shell::DrawPanel;
  using shell::DrawText;
  DrawPanel(0, 0, 319, 10, shell::kRaised);
  DrawPanel(0, 170, 319, 199, shell::kRaised);
  DrawPanel(305, 175, 315, 194, shell::kRaised);
  DrawPanel(305, 175, 315, 184, shell::kRaised);
  DrawPanel(305, 184, 315, 194, shell::kSunkenOutline);
  DrawPanel(285, 128, 319, 158, shell::kRaised);
  DrawPanel(0, 159, 245, 169, shell::kRaised);
  for (const Picture& p : kScreenPictures) Put(p);
  DrawText(shell::MenuBars[4], 5, 2, shell::kMenuText);
  DrawText("2", 308, 176, 1);
  DrawText("1", 308, 186, 1);
  DrawText("x-" + std::to_string(Sizex), 290, 130, 4);
  DrawText("y-" + std::to_string(Sizey), 290, 145, 4);
  StatusPath = shell::HomeDir;
  DrawText(shell::FittedEnd(StatusPath, kStatusChars), 5, 161, 1);
  DrawPanel(246, 159, 319, 169, shell::kRaised);
  DrawText("Image:" + shell::NumberText(ImageNumber), 254, 161, 1);
  screen::FillBox(5, 174, 15, 182, LeftColor);
  screen::FillBox(19, 174, 29, 182, RightColor);
  DrawPanel(5, 174, 15, 182, shell::kSunkenOutline);
  DrawPanel(19, 174, 29, 182, shell::kSunkenOutline);
  DrawText("L R", 9, 185, 1);
  DrawColorBar();
  ShowColorValues(0);
  // The pen button's pressed outline, drawn after the pictures because picture 1 would cover it.
  DrawPanel(285, 40, 302, 57, shell::kSunkenOutline);
}

// The border lies one pixel outside the tile: for 16 x 16 it runs from (136, 13) to (153, 30)
// around pixels 137..152 by 14..29.
void DrawPreviewBorder() { screen::DrawBox(PreviewX, 13, PreviewX + Sizex + 1, 14 + Sizey, GridColor); }

void DrawGrid() {
  screen::DrawBox(1, 11, 218, 157, 28);
  screen::DrawBox(2, 11, 217, 156, 25);
  // This innermost frame has the grid colour's start value, 20, so the flood fill of the surround
  // in RefreshGrid stops here.
  screen::DrawBox(3, 11, 216, 155, 20);
  screen::FillBox(4, 12, 215, 154, shell::kBlank);
  const GridGeometry g = Geometry(Sizex, Sizey);
  CellW = static_cast<std::int16_t>(g.cellW);
  CellH = static_cast<std::int16_t>(g.cellH);
  GridRight = static_cast<std::int16_t>(g.gridRight);
  GridBottom = static_cast<std::int16_t>(g.gridBottom);
  for (int x = 5; x <= GridRight; x += CellW) screen::DrawLine(x, 13, x, GridBottom, GridColor);
  for (int y = 13; y <= GridBottom; y += CellH) screen::DrawLine(5, y, GridRight, y, GridColor);
  screen::DrawBox(5, 13, GridRight, GridBottom, GridColor);
  DrawPreviewBorder();
}

void RefreshGrid() {
  screen::MouseHide();
  DrawPreviewBorder();
  // Blanks the surround from its bottom-right corner. The preview border must be closed first, or
  // the fill would run into the tile.
  screen::FloodFill(215, 154, shell::kBlank, GridColor);
  for (int i = 1; i <= Sizex; ++i)
    for (int j = 1; j <= Sizey; ++j) {
      const int c = screen::GetPixel(PreviewX + i, 13 + j);
      // The seed is the cell's last pixel before its right and lower lines: with 8-pixel cells,
      // cell (1, 1) is filled from (12, 20), between the lines at 13 and 21.
      screen::FloodFill(CellW * i + 4, CellH * j + 12, c, GridColor);
    }
  screen::MouseShow();
}

void ResetToolButtons() {
  screen::MouseHide();
  for (const Picture& p : kToolPictures) Put(p);
}

void DrawPressed(int x1, int y1, int x2, int y2) {
  ResetToolButtons();
  shell::DrawPanel(x1, y1, x2, y2, shell::kSunkenOutline);
  screen::MouseShow();
}

void CellAt(int x, int y) {
  CellCol = 0;
  CellRow = 0;
  // Walks the cells column by column, each with the line on its right and below. With 8-pixel
  // cells, (20, 30) matches at c = 14, r = 30, giving column 2, row 3.
  for (int c = 6; c <= GridRight; c += CellW) {
    ++CellCol;
    CellRow = 0;
    for (int r = 14; r <= GridBottom; r += CellH) {
      ++CellRow;
      if ((x < c && y < r) || (r <= y && y <= r + CellH - 1 && c <= x && x <= c + CellW - 1)) return;
    }
    // Without a match the row ends at 0, while CellCol keeps the last column counted.
    CellRow = 0;
  }
}

void ReturnToPen(bool freePointer) {
  ResetToolButtons();
  ToolName = "Pen";
  shell::DrawPanel(285, 40, 302, 57, shell::kSunkenOutline);
  if (freePointer) screen::MouseRange(0, 640, 0, 200);
  screen::MouseShow();
}

void CapturePreview(screen::WordArray& block) {
  screen::CaptureBlock(PreviewX + 1, 14, PreviewX + Sizex, 13 + Sizey, block, 0);
}

void PutPreview(const screen::WordArray& block) {
  screen::PutBlock(PreviewX + 1, 14, block, 0, screen::Action::Pset);
}

}  // namespace tilka::draw
