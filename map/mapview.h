// mapview.h -- the map view: a window of whole cells onto the map, its frame, the
// cursor with its marks, moving, scrolling, putting tiles and the status line.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/screen/screen.h"

namespace tilka::map {

// Cell columns and rows of the view, from the tile size (18 x 10 for 16 pixels); set by
// DrawMapFrame.
extern std::int16_t ViewCols;
extern std::int16_t ViewRows;
// The view's inner frame line on the right and at the bottom; set by DrawMapFrame.
extern std::int16_t ViewRight;
extern std::int16_t ViewBottom;
// Map columns and rows scrolled off to the left and above, 0.. the map's size less the
// view's; 0 after ResetMapStartValues; changed by ScrollView and the map load.
extern std::int16_t ViewLeft;
extern std::int16_t ViewTop;
// Top-left pixel of the cursor's view cell; 15, 15 after ResetMapStartValues; changed by MoveCursor.
extern std::int16_t CursorX;
extern std::int16_t CursorY;
// The map cell under the cursor, from 1: ViewLeft + (CursorX - 15) / Sizex + 1 and the
// same for rows; kept in step with the cursor and the view.
extern std::int16_t CursorCol;
extern std::int16_t CursorRow;
// The screen under the cursor, (CursorX, CursorY)-(CursorX + Sizex, CursorY + Sizey);
// changed by SaveUnderCursor.
extern screen::WordArray CursorBack;
// 1 while every cursor move puts CurrentTile; switched by Tab, 0 at program start.
extern std::int16_t PaintMode;
// 1 from the editor's entry until its loop starts: DrawMapFrame then sizes the map to
// the view.
extern std::int16_t FirstSetup;

// The view's size from the tile size, the frame, the view cleared to colour 16.
void DrawMapFrame();
// Every view cell's tile, then the screen under the cursor saved.
void DrawMapView();
// "Get" saves the screen under the cursor, "Put" puts it back (the marks go).
void SaveUnderCursor(std::string_view mode);
// The three-pixel corner marks of the cursor cell, colour 15.
void DrawMarker();
// The marks and a cross: the cursor while a block is being chosen.
void DrawCrossMarker();
// Direction 1 up, 2 right, 3 down, 4 left: one cell, refused beyond the view or the map.
void MoveCursor(int direction);
// Key "8", "2", "4" or "6": the view one row or column up, down, left or right, the
// cursor keeping its place on the screen; then the view redrawn.
void ScrollView(std::string_view key);
// CurrentTile into the cell under the cursor, and onto the screen.
void PutTile();
// The status line: "MapFile: ", "  Map Size:" and the sizes.
void MapStatus();
// Brings the view offsets and the cursor inside the map (after it was resized or
// loaded), keeping the cursor's place on the screen where it can.
void FitViewToMap();

}  // namespace tilka::map
