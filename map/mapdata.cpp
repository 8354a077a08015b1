// mapdata.cpp -- the map in memory.
#include "map/mapdata.h"

#include <algorithm>

namespace tilka::map {

// Keeps the map in one flat array whose layout depends on MapBoundY, so array and bounds must
// change together. Single cells are reached through a bounds check, then an index. Mapx and Mapy
// hold the size in use, which can differ from the bounds.
std::vector<std::int16_t> Map(1, 0);
std::int16_t Mapx = 20;
std::int16_t Mapy = 12;
std::int16_t MapBoundX = 1;
std::int16_t MapBoundY = 1;

namespace {

bool Inside(int x, int y) { return x >= 1 && y >= 1 && x <= MapBoundX && y <= MapBoundY; }

// Needs a cell that Inside accepts; with MapBoundY 12, cell (2, 3) is at 12 + 2 = 14.
std::size_t Index(int x, int y) {
  return static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(MapBoundY) +
         static_cast<std::size_t>(y - 1);
}

}  // namespace

std::int16_t MapCell(int x, int y) { return Inside(x, y) ? Map[Index(x, y)] : 0; }

void SetMapCell(int x, int y, std::int16_t value) {
  if (Inside(x, y)) Map[Index(x, y)] = value;
}

void SizeMap(int a, int b) {
  MapBoundX = static_cast<std::int16_t>(a);
  MapBoundY = static_cast<std::int16_t>(b);
  Map.assign(a > 0 && b > 0 ? static_cast<std::size_t>(a) * static_cast<std::size_t>(b) : 0, 0);
}

void ResizeMap(int a, int b) {
  const std::vector<std::int16_t> old = std::move(Map);
  // Taken before SizeMap replaces the bounds, since a new height moves cells: from height 12 to
  // 10, cell (2, 1) goes from index 12 to 10.
  const int oldX = MapBoundX, oldY = MapBoundY;
  SizeMap(a, b);
  const int keepX = std::min(a, oldX), keepY = std::min(b, oldY);
  for (int x = 1; x <= keepX; ++x)
    for (int y = 1; y <= keepY; ++y)
      Map[Index(x, y)] = old[static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(oldY) + (y - 1)];
}

formats::MapData CurrentMap() {
  formats::MapData m;
  m.width = Mapx;
  m.height = Mapy;
  if (Mapx <= 0 || Mapy <= 0) return m;
  // Only with equal bounds does the array already have the layout wanted.
  if (Mapx == MapBoundX && Mapy == MapBoundY) {
    m.cells = Map;
    return m;
  }
  m.cells.reserve(static_cast<std::size_t>(Mapx) * static_cast<std::size_t>(Mapy));
  for (int x = 1; x <= Mapx; ++x)
    for (int y = 1; y <= Mapy; ++y) m.cells.push_back(MapCell(x, y));
  return m;
}

void UseMap(formats::MapData map) {
  MapBoundX = Mapx = map.width;
  MapBoundY = Mapy = map.height;
  Map = std::move(map.cells);
  // Pads or cuts the cells to match the bounds, so Index stays within the array.
  Map.resize(map.width > 0 && map.height > 0 ? static_cast<std::size_t>(map.width) * map.height : 0, 0);
}

}  // namespace tilka::map
