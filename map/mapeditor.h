// mapeditor.h -- Map Maker: its start, the loop over keys, the Map menu and the ways out.
#pragma once

namespace tilka::map {

// The whole editor: the settings and tiles, then the map view edited with the keys until
// Esc or "Exit Map" (back to the start-up directory and the suite's palette, fading out)
// or a release of the "Map" label away from the bar (at once).
void MapEditor();

// After the map load: the view at the map's top-left, the cursor on the map, the view
// redrawn.
void ShowLoadedMap();

// The start values that every rebuild of the main screen puts back: a 20 x 12 map size,
// the view and the cursor at the top-left.
void ResetMapStartValues();
// The values kept from one visit to the next as they are when the program starts: no
// tiles loaded, CurrentTile 0, PaintMode 0.
void ResetProgramValues();

}  // namespace tilka::map
