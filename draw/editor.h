// editor.h -- the tile editor's shared state, the geometry of its grid and preview, and
// the drawing routines that every tool of the editor uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/screen/screen.h"

namespace tilka::draw {

// x of the preview's left border; constant.
constexpr int PreviewX = 136;

// Width of one zoomed cell, 130 div Sizex; set by DrawGrid only.
extern std::int16_t CellW;
// Height of one zoomed cell, 137 div Sizey; set by DrawGrid only.
extern std::int16_t CellH;
// x of the grid's right line, 5 + Sizex x CellW; set by DrawGrid only.
extern std::int16_t GridRight;
// y of the grid's bottom line, 13 + Sizey x CellH; set by DrawGrid only.
extern std::int16_t GridBottom;
// Colour of the grid lines and of the preview border (20); every cell fill stops at it.
extern std::int16_t GridColor;
// Drawing colour of the left button, 0..255; changed by the colour bar and the picker.
extern std::int16_t LeftColor;
// Drawing colour of the right button and background of the eraser and Cut, 0..255.
extern std::int16_t RightColor;
// The current tool: "Pen", "Erase", "Fill", "Drop", "Replace", "Lighten", "Darken",
// "Line", "Line2", "Box", "BoxFill", "Circle" or "CircleFill"; set by the main loop and
// set back to "Pen" by the tools that end.
extern std::string ToolName;
// The half of the palette the colour bar shows: "Page1", "Page2", or "Custom" after a
// palette reset (then the bar is empty); set by the page buttons and the reset.
extern std::string PalettePage;
// 1 while a multi-image tile file is loaded and its images can be stepped through; kept
// from one visit to the next; set by the tile loaders and the sheet arrows.
extern std::int16_t SheetMode;
// Number, from 0, of the sheet image last stepped to; kept between visits; set by the
// sheet loader and the sheet arrows.
extern std::int16_t SheetIndex;
// Number of the last image of a loaded sheet; set by the sheet loader.
extern std::int16_t SheetLast;
// The Image menu's melt level (3 at start) and pixel size (1); set by the Image menu.
extern std::int16_t MeltLevel;
extern std::int16_t PixelSize;
// Which image of the image pair is shown, 1 or 2; set by the image-pair swap.
extern std::int16_t ImageNumber;
// Top-left inside pixel of the colour-bar cell that carries the selection mark (0, 0
// before any); kept between visits; set by the bar click and the picker.
extern std::int16_t BarMarkX;
extern std::int16_t BarMarkY;
// Result of CellAt: column and row of the grid cell, from 1 (0 where there is none).
extern std::int16_t CellCol;
extern std::int16_t CellRow;
// The text of the status line; set on entry, by tile loads and saves and by the
// directory change.
extern std::string StatusPath;
// The file name of the tile last loaded or saved, without any directory ("" until then).
extern std::string TileFileName;

// The images of a loaded sheet: colours by (x 1..side, y 1..side, image 0..count - 1).
struct SheetPictures {
  int side = 1;
  int count = 1;
  std::vector<std::int16_t> colours = std::vector<std::int16_t>(1, 0);
  void Resize(int newSide, int newCount) {
    side = newSide;
    count = newCount;
    colours.assign(static_cast<std::size_t>(side * side * count), 0);
  }
  std::int16_t& At(int x, int y, int image) {
    return colours[static_cast<std::size_t>((image * side + (y - 1)) * side + (x - 1))];
  }
};
// The loaded sheet's images; filled by the sheet loader, read by ShowSheetImage.
extern SheetPictures SheetImages;

// Image blocks of the tile. WorkBlock: a working copy captured before redraws and
// saves and put back afterwards. UndoBlock: the tile before the last operation that
// saved it. ClipBlock: the clipboard, kept for the whole run (empty until the first Cut
// or Copy). SpareBlock: the other image of the image pair.
extern screen::WordArray WorkBlock;
extern screen::WordArray UndoBlock;
extern screen::WordArray ClipBlock;
extern screen::WordArray SpareBlock;

// The grid's derived sizes for a tile size (2..60 each way).
struct GridGeometry {
  int cellW, cellH, gridRight, gridBottom;
};
GridGeometry Geometry(int sizex, int sizey);

// The values that live for the whole run as they are when the program starts: no
// clipboard, no stored image of the pair, no sheet, no colour-bar mark.
void ResetProgramValues();

// Puts back the start values of a visit (tile size, colours, palette page, Image menu
// settings, image number); called by the menu initialisation and by "New Tile".
void ResetStartValues();

// The editor's frame, buttons, labels, swatches, colour bar and read-out. The caller
// hides the pointer.
void DrawEditorScreen();
// Derives the cell sizes, clears the editing area (the preview too) and draws the empty
// grid and the preview border. The caller hides the pointer.
void DrawGrid();
// Repaints every grid cell from the preview and the black surround.
void RefreshGrid();
// Puts button pictures 1 to 7 back (none pressed); leaves the pointer hidden.
void ResetToolButtons();
// The button (x1, y1)-(x2, y2) drawn pressed: ResetToolButtons, sunken outline, pointer
// shown.
void DrawPressed(int x1, int y1, int x2, int y2);
// Sets CellCol and CellRow to the grid cell under the screen point (x, y).
void CellAt(int x, int y);
// The ending most tools share: buttons reset, tool Pen, the Pen button pressed, the
// pointer shown; with freePointer the pointer gets the whole screen back first.
void ReturnToPen(bool freePointer = false);
// Captures the preview, the whole tile at actual size, into an image block.
void CapturePreview(screen::WordArray& block);
// Puts an image block of the tile into the preview.
void PutPreview(const screen::WordArray& block);
// The preview border in GridColor.
void DrawPreviewBorder();

}  // namespace tilka::draw
