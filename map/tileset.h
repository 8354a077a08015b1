// tileset.h -- the map editor's tiles: every tile file of the tile directory that holds
// one picture of the tile size, numbered in name order after the blank tile 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/screen/screen.h"

namespace tilka::map {

// The tile images 0..TileCount, one image block of Sizex x Sizey each, tile t at word
// TileIndex(t); tile 0 is a block of colour 16. Set by LoadTileSet, kept between visits.
extern screen::WordArray Tile;
// The highest tile number, 0 when no tile file was loaded; set by LoadTileSet.
extern std::int16_t TileCount;
// The tile that Space puts: 0 at program start, kept between visits; set by the tile
// picker and by "U".
extern std::int16_t CurrentTile;

// Where tile t's block starts in Tile; a number above TileCount (or below 0) gives
// tile 0, as everything that shows a tile number does.
std::size_t TileIndex(int t);

// Lists the current directory's files that match the pattern (names compared and
// sorted in lower case, opened by their real names) and loads into tiles 1, 2, ... the
// ones that hold one picture-save image of the tile size: exactly Sizex x Sizey + 17
// bytes long, and a picture neither wider nor taller than the tile. An empty listing
// shows the "NoTile" box (MenuState 1). Each candidate flashes by at (16, 15) on a box
// of colour 255; the view's inside is cleared afterwards.
void LoadTileSet(const std::string& pattern);

}  // namespace tilka::map
