// tilesize.h -- the tile size shared by the tile editor and the map editor.
#pragma once

#include <cstdint>

namespace tilka::files {

// Tile width and height in pixels: 2..60 in the tile editor, equal in the map editor
// (set from its settings); 16 and 16 after draw::ResetStartValues.
extern std::int16_t Sizex, Sizey;

}  // namespace tilka::files
