// mapedit.h -- the map editor's whole-map operations: block copy, resize, new map and
// the one-pixel-a-cell preview.
#pragma once

namespace tilka::map {

// Key "G": three marks chosen with the cursor and Space (first corner, opposite corner,
// destination); the block is copied cell by cell, stopping at the map's edge.
void CopyBlock();
// Key "R": asks for a new width and height and resizes the map, keeping the cells that
// lie inside both sizes; an answer of 0 or no number leaves the map as it was.
void ResizeMap();
// Menu item "New Map": a 20 x 12 map of blank cells on a cleared view.
void NewMap();
// Menu item "Preview Map": the whole map, a pixel of the tile number's colour per cell,
// until a key; of a map larger than 290 x 188 cells, the top-left part of that size.
void PreviewMap();

}  // namespace tilka::map
