// freehand.cpp -- pen, eraser, whole-tile fill, colour picker and colour replacement.
#include "draw/freehand.h"

#include "draw/colourbar.h"
#include "draw/editor.h"
#include "files/tilesize.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::draw {

namespace {

using files::Sizex;
using files::Sizey;
using screen::MouseButtons;
using screen::MouseX;
using screen::MouseY;

constexpr int kMarkColour = 243;

bool OnGridLine(int x, int y) {
  const bool vertical = x >= 5 && x <= GridRight && (x - 5) % CellW == 0;
  const bool horizontal = y >= 13 && y <= GridBottom && (y - 13) % CellH == 0;
  return vertical || horizontal;
}

// Calls f(x, y, k) for the colour bar's cells in the order of page 1: down each column,
// then to the next, k counting down from 254. Stops when f returns true.
template <typename F>
void WalkBar(F f) {
  int k = 254;
  for (int x = 41; x <= 296; x += 5)
    for (int y = 176; y <= 191; y += 5, --k)
      if (f(x, y, k)) return;
}

// The prompt area of the menu bar, cleared.
void ClearPrompt() { screen::FillBox(170, 2, 280, 9, shell::kPanelFace); }

}  // namespace

void PenStroke() {
  while (MouseButtons == 1 || MouseButtons == 2) {
    screen::MouseStatus();
    if (OnGridLine(MouseX, MouseY)) return;
    if (ToolName == "Drop") return DropColor();
    if (ToolName == "Fill") return FillTile();
    if (ToolName == "Erase") return EraseStroke();
    if ((MouseButtons == 1 || MouseButtons == 2) && 5 < MouseX && MouseX < GridRight && 13 < MouseY &&
        MouseY < GridBottom) {
      const int colour = MouseButtons == 1 ? LeftColor : RightColor;
      screen::MouseHide();
      screen::FloodFill(MouseX, MouseY, colour, GridColor);
      // A cell painted in the blank colour gets a white dot until the grid is repainted.
      if (colour == shell::kBlank) screen::PutPixel(MouseX, MouseY, shell::kWhite);
      screen::MouseShow();
      CellAt(MouseX, MouseY);
      screen::PutPixel(PreviewX + CellCol, 13 + CellRow, colour);
    }
  }
}

void EraseStroke() {
  CapturePreview(UndoBlock);
  do {
    screen::MouseStatus();
  } while (MouseButtons != 1);
  while (MouseButtons == 1) {
    screen::MouseStatus();
    const int x = MouseX, y = MouseY;
    // The cell must have a right and a lower neighbour.
    if (x < 6 || x > GridRight - CellW - 1 || y < 14 || y > GridBottom - CellH) continue;
    screen::MouseHide();
    screen::FloodFill(x + CellW, y + CellH, RightColor, GridColor);
    screen::FloodFill(x + CellW, y, RightColor, GridColor);
    screen::FloodFill(x, y + CellH, RightColor, GridColor);
    screen::FloodFill(x, y, RightColor, GridColor);
    CellAt(x, y);
    const int px = PreviewX + CellCol, py = 13 + CellRow;
    screen::PutPixel(px, py, RightColor);
    screen::PutPixel(px + 1, py, RightColor);
    screen::PutPixel(px, py + 1, RightColor);
    screen::PutPixel(px + 1, py + 1, RightColor);
    screen::MouseShow();
  }
  shell::Delay(0.125f);
}

void FillTile() {
  // The fill repeats on every poll while the button is held; the press on the grid has
  // already kept the tile from before it for Undo, so it is not captured again here
  // (that would keep the filled tile instead).
  screen::MouseHide();
  if (MouseButtons == 1 || MouseButtons == 2) {
    screen::FillBox(PreviewX + 1, 14, PreviewX + Sizex, 13 + Sizey,
                    MouseButtons == 1 ? LeftColor : RightColor);
    RefreshGrid();
  }
  DrawPreviewBorder();
  screen::MouseShow();
}

void DropColor() {
  screen::MouseHide();
  WalkBar([](int x, int y, int k) {
    if (k == LeftColor || k == RightColor) {
      screen::DrawBox(x - 1, y - 1, x + 4, y + 4, shell::kBlank);
      BarMarkX = static_cast<std::int16_t>(x);
      BarMarkY = static_cast<std::int16_t>(y);
    }
    return false;
  });
  int picked = 0;
  if (MouseButtons == 1 || MouseButtons == 2) {
    std::int16_t& colour = MouseButtons == 1 ? LeftColor : RightColor;
    const int swatchX = MouseButtons == 1 ? 5 : 19;
    colour = static_cast<std::int16_t>(screen::GetPixel(MouseX, MouseY));
    screen::FillBox(swatchX, 174, swatchX + 10, 182, colour);
    shell::DrawPanel(swatchX, 174, swatchX + 10, 182, shell::kSunkenOutline);
    ColourCaption(colour);
    picked = colour;
  }
  WalkBar([picked](int x, int y, int k) {
    if (k != picked) return false;
    screen::DrawBox(x - 1, y - 1, x + 4, y + 4, kMarkColour);
    BarMarkX = static_cast<std::int16_t>(x);
    BarMarkY = static_cast<std::int16_t>(y);
    ColourCaption(k);
    return true;
  });
  ReturnToPen();
}

void ReplaceColor() {
  shell::Delay(0.125f);
  screen::MouseShow();
  screen::MouseRange(70, 601, 13, 195);
  screen::MouseSetPos(320, 100);
  CapturePreview(UndoBlock);
  shell::Delay(0.225f);
  ClearPrompt();
  shell::DrawText("Color to Replace", 170, 2, 5);
  do {
    screen::MouseStatus();
  } while (MouseButtons != 1);
  ClearPrompt();
  screen::MouseHide();
  const int from = screen::GetPixel(MouseX, MouseY);
  screen::MouseShow();
  screen::MouseStatus();
  MouseButtons = 0;
  shell::DrawText("Replacing Color", 170, 2, 5);
  shell::Delay(0.225f);
  do {
    MouseButtons = 0;
    screen::MouseStatus();
  } while (MouseButtons != 1);
  ClearPrompt();
  screen::MouseHide();
  const int to = screen::GetPixel(MouseX, MouseY);
  screen::MouseShow();
  screen::MouseRange(0, 640, 0, 200);
  screen::MouseHide();
  for (int i = 1; i <= Sizex; ++i)
    for (int j = 1; j <= Sizey; ++j)
      if (screen::GetPixel(PreviewX + i, 13 + j) == from) {
        screen::FloodFill(CellW * i + 4, CellH * j + 12, to, GridColor);
        screen::PutPixel(PreviewX + i, 13 + j, to);
      }
  screen::MouseShow();
  ClearPrompt();
  ResetToolButtons();
  shell::DrawPanel(285, 40, 302, 57, shell::kSunkenOutline);
  ToolName = "Pen";
  shell::Delay(0.255f);
  screen::MouseShow();
}

}  // namespace tilka::draw
