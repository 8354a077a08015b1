// mapdata.h -- the map in memory: its tile numbers and its size.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/mapfile.h"

namespace tilka::map {

// The map's tile numbers column by column: cell (x, y), x 1..MapBoundX and y 1..MapBoundY,
// at index (x - 1) x MapBoundY + y - 1; 0 is the blank tile. Sized by SizeMap, ResizeMap
// and UseMap; its cells are changed by the map editor.
extern std::vector<std::int16_t> Map;
// The map's width and height in cells, 0..formats::kMapMaxSide; 20 and 12 after
// ResetMapStartValues; set by the map editor and the map load.
extern std::int16_t Mapx;
extern std::int16_t Mapy;
// The bounds with which Map was last sized, 1 and 1 at start; changed only with Map.
extern std::int16_t MapBoundX;
extern std::int16_t MapBoundY;

// Cell (x, y) of Map; 0 outside its bounds.
std::int16_t MapCell(int x, int y);
// Sets cell (x, y) of Map; nothing outside its bounds.
void SetMapCell(int x, int y, std::int16_t value);
// Sizes Map anew to a x b cells, all 0, with bounds a and b (no cells when either is
// below 1). Mapx and Mapy are not changed.
void SizeMap(int a, int b);
// Sizes Map to a x b cells, keeping every cell that lies inside both sizes; the others
// are 0. Mapx and Mapy are not changed.
void ResizeMap(int a, int b);

// Map, Mapx and Mapy as one map of Mapx x Mapy cells (0 where Map has none).
formats::MapData CurrentMap();
// Puts a map in force: Map, its bounds, Mapx and Mapy.
void UseMap(formats::MapData map);

}  // namespace tilka::map
