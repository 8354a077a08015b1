// mapfile.h -- the map of tile numbers, and the map file: a text of decimal numbers,
// width and height, then the cells column by column.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tilka::files {

// The largest width and height of a map (the resize dialog takes three digits).
constexpr int kMapMaxSide = 999;
// The longest map file the load reads: the largest map with 16 bytes for each cell (the
// suite writes at most 9, such as "-32768 " and CR LF) and room for the size line,
// about 16 MB. A longer file is refused.
constexpr std::size_t kMapFileLimit = 64 + std::size_t(kMapMaxSide) * kMapMaxSide * 16;

// The map's tile numbers column by column: cell (x, y), x 1..MapBoundX and y 1..MapBoundY,
// at index (x - 1) x MapBoundY + y - 1; 0 is the blank tile. Sized by SizeMap, ResizeMap
// and UseMap; its cells are changed by the map editor.
extern std::vector<std::int16_t> Map;
// The map's width and height in cells, 0..kMapMaxSide; 20 and 12 after MenuInit; set by
// the map editor and the map load.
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

// A map as its file holds it.
struct MapData {
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::vector<std::int16_t> cells;  // column by column, width x height
};

// Map, Mapx and Mapy as one map of Mapx x Mapy cells (0 where Map has none).
MapData CurrentMap();
// Puts a map in force: Map, its bounds, Mapx and Mapy.
void UseMap(MapData map);

// The file text: width, the blanks to the next 14-column zone, height; then one cell a
// line; numbers with a leading blank or minus sign and one trailing blank, CR LF line
// ends. `cells` holds width x height values column by column (none when a size is 0).
std::string FormatMapFile(std::int16_t width, std::int16_t height, std::span<const std::int16_t> cells);

// Why a map file was refused.
enum class MapError {
  None,
  EndsEarly,   // fewer numbers than the sizes ask for (an empty file too)
  NotANumber,  // a field that is not a number, or one beyond 16 bits
  BadSize,     // a width or height below 1 or above kMapMaxSide
};

struct MapRead {
  MapData map;  // empty unless error is None
  MapError error = MapError::None;
};

// Reads a map file: numbers separated by blanks, tabs, commas or line ends, in any
// layout; real values are rounded to the nearest integer, halves to even. Numbers after
// the last cell are ignored. Memory is taken only for cells the text can back.
MapRead ParseMapFile(std::string_view text);

}  // namespace tilka::files
