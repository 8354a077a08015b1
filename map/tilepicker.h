// tilepicker.h -- choosing the current tile on a screen full of the loaded tiles.
#pragma once

namespace tilka::map {

// Shows every tile on a cleared screen, a page of whole rows at a time; the arrows walk
// the map cursor over them, Enter makes the tile under it CurrentTile, Esc keeps it.
// Leaves the screen cleared and CursorX, CursorY and CursorBack changed.
void TilePicker();

}  // namespace tilka::map
