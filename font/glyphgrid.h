// glyphgrid.h -- the font editor's screen: the glyph grid with its cursor, the glyph
// shown in the display's own set, at actual size and by its code.
#pragma once

#include <cstdint>

namespace tilka::font {

// The character shown, 32..122; set by ShowGlyph.
extern std::int16_t GlyphCode;
// The grid cursor, column from the left and row from the top, 0..7 each; set by
// MoveGlyphCursor, reset to 0, 0 by ResetFontStartValues and by every new font.
extern std::int16_t GlyphCol;
extern std::int16_t GlyphRow;

// The editor's frame over whatever is on the screen; leaves the pointer hidden.
void DrawFontEditorScreen();
// Makes `code` the character shown and draws its grid, its two samples and its code.
void ShowGlyph(int code);
// The glyph at actual size, set bits colour 1 and clear bits colour 0, with its
// top-left at pixel (8 x column, 8 x row).
void DrawGlyphSample(int code, int column, int row);
// Moves the cursor box to (col, row), each wrapped into 0..7.
void MoveGlyphCursor(int col, int row);
// Flips bit col of row `row` of the glyph in EditFont.
void ToggleGlyphBit(int code, int col, int row);
// Non-zero when that bit is set.
int GlyphBit(int code, int col, int row);

}  // namespace tilka::font
