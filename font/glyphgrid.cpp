// glyphgrid.cpp -- drawing the font editor's frame, the glyph grid and its cursor.
#include "font/glyphgrid.h"

#include <string>

#include "files/fontfile.h"
#include "shell/menus.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::font {

// Draws the font editor's fixed frame, shows one character of EditFont as an 8 x 8 grid of
// enlarged cells, and edits its bits. Offset maps a code and row to a byte, and both the drawing
// and the toggling go through it. GlyphCode, GlyphCol and GlyphRow hold the character and cell in
// work between calls. The frame comes first, then ShowGlyph, then MoveGlyphCursor, because the
// frame blanks the grid.
std::int16_t GlyphCode = 65;
std::int16_t GlyphCol = 0;
std::int16_t GlyphRow = 0;

namespace {

constexpr int kCursorColour = 4;
constexpr int kSampleText = 15;

// Eight bytes per character from code 32 on, one per row: 'A' (65), row 2 is (65 - 32) * 8 + 2 =
// 266. A code below 32 goes negative and wraps to a huge index, which the callers' size checks
// turn away.
std::size_t Offset(int code, int row) { return static_cast<std::size_t>((code - 32) * 8 + row); }

// The outline runs between a cell's grid lines and its fill: cell 0 has lines at x 11 and 22,
// outline 12 to 21, fill 13 to 20. So ShowGlyph can repaint cells without wiping the cursor.
void DrawCursor(int col, int row, int colour) {
  screen::DrawBox(12 + 11 * col, 25 + 11 * row, 21 + 11 * col, 34 + 11 * row, colour);
}

// Panels and texts of the frame, in drawing order.
struct Panel {
  int x1, y1, x2, y2, style;
};
constexpr Panel kPanels[] = {
    {.x1 = 7, .y1 = 20, .x2 = 103, .y2 = 116, .style = shell::kRaisedOutline},
    {.x1 = 9, .y1 = 22, .x2 = 101, .y2 = 114, .style = shell::kSunkenOutline},
};
constexpr Panel kSamplePanels[] = {
    {.x1 = 160, .y1 = 20, .x2 = 250, .y2 = 120, .style = shell::kRaised},
    {.x1 = 162, .y1 = 22, .x2 = 248, .y2 = 118, .style = shell::kSunkenOutline},
};
// Drawn after the boxes they frame. The step buttons' corners must agree with the mouse tests and
// PressButton calls in HandleKey.
constexpr Panel kWellPanels[] = {
    {.x1 = 174, .y1 = 39, .x2 = 184, .y2 = 48, .style = shell::kRaisedOutline},
    {.x1 = 174, .y1 = 63, .x2 = 184, .y2 = 72, .style = shell::kRaisedOutline},
    {.x1 = 173, .y1 = 95, .x2 = 200, .y2 = 104, .style = shell::kRaisedOutline},
    // The two step buttons.
    {.x1 = 33, .y1 = 121, .x2 = 44, .y2 = 131, .style = shell::kRaised},
    {.x1 = 66, .y1 = 121, .x2 = 77, .y2 = 131, .style = shell::kRaised},
};
struct Caption {
  const char* text;
  int x, y, colour;
};
constexpr Caption kCaptions[] = {
    {.text = "Normal Font: ", .x = 170, .y = 25, .colour = 192},
    {.text = "Your Font:", .x = 170, .y = 55, .colour = 192},
    {.text = "ASCII Code:", .x = 170, .y = 85, .colour = 192},
    {.text = "<", .x = 36, .y = 123, .colour = 1},
    {.text = ">", .x = 69, .y = 123, .colour = 1},
    {.text = "FontFile: ", .x = -1, .y = 2, .colour = 1},
};

}  // namespace

void DrawFontEditorScreen() {
  screen::MouseHide();
  screen::FillBox(11, 24, 99, 112, 0);
  for (int a = 1; a <= 8; ++a)
    for (int b = 0; b <= 7; ++b)
      screen::DrawBox(11 * a, 24 + 11 * b, 11 * a + 11, 35 + 11 * b, shell::kGridLines);
  shell::DrawPanel(0, 0, 315, 10, shell::kRaised);
  shell::DrawText(shell::MenuBars[2], 5, 2, shell::kMenuText);
  for (const Panel& p : kPanels) shell::DrawPanel(p.x1, p.y1, p.x2, p.y2, p.style);
  // Fills the one-pixel ring between the two outlines of kPanels.
  screen::DrawBox(8, 21, 102, 115, shell::kPanelFace);
  for (const Panel& p : kSamplePanels) shell::DrawPanel(p.x1, p.y1, p.x2, p.y2, p.style);
  screen::DrawBox(175, 40, 182, 47, 16);
  screen::DrawBox(175, 64, 182, 71, 16);
  screen::FillBox(174, 96, 199, 103, 16);
  for (const Panel& p : kWellPanels) shell::DrawPanel(p.x1, p.y1, p.x2, p.y2, p.style);
  for (const Caption& c : kCaptions) shell::DrawText(c.text, c.x, c.y, c.colour);
}

void ShowGlyph(int code) {
  screen::MouseHide();
  GlyphCode = static_cast<std::int16_t>(code);
  for (int row = 0; row <= 7; ++row)
    for (int col = 0; col <= 7; ++col)
      screen::FillBox(13 + 11 * col, 26 + 11 * row, 20 + 11 * col, 33 + 11 * row,
                      GlyphBit(code, col, row) ? 1 : 0);
  screen::TextColour(kSampleText);
  screen::TextLocate(6, 23);
  screen::TextPrint(std::string(" ") + static_cast<char>(code), false);
  screen::TextLocate(13, 23);
  // Padded to three digits, so that a two-digit code leaves no digit of a longer one.
  std::string number = "   " + std::to_string(code);
  number.resize(6, ' ');
  screen::TextPrint(number, false);
  DrawGlyphSample(code, 22, 8);
  screen::MouseShow();
}

void DrawGlyphSample(int code, int column, int row) {
  for (int r = 0; r <= 7; ++r)
    for (int b = 0; b <= 7; ++b) screen::PutPixel(8 * column + b, 8 * row + r, GlyphBit(code, b, r) ? 1 : 0);
}

// Wraps at the edges: -1 becomes 7 and 8 becomes 0.
void MoveGlyphCursor(int col, int row) {
  col = (col + 8) % 8;
  row = (row + 8) % 8;
  // Must run before GlyphCol and GlyphRow change, as they still name the cell to erase.
  DrawCursor(GlyphCol, GlyphRow, 0);
  GlyphCol = static_cast<std::int16_t>(col);
  GlyphRow = static_cast<std::int16_t>(row);
  DrawCursor(col, row, kCursorColour);
}

// Changes only the font byte; the caller redraws with ShowGlyph. Bit 0 is the leftmost column, so
// column 3 flips 8.
void ToggleGlyphBit(int code, int col, int row) {
  const std::size_t at = Offset(code, row);
  if (at < shell::EditFont.size()) shell::EditFont[at] ^= static_cast<std::uint8_t>(1u << col);
}

// Returns the masked bit, not 1: a set column 5 gives 32, so test for nonzero. Codes outside the
// font read as blank.
int GlyphBit(int code, int col, int row) {
  const std::size_t at = Offset(code, row);
  return at < shell::EditFont.size() ? shell::EditFont[at] & (1 << col) : 0;
}

}  // namespace tilka::font
