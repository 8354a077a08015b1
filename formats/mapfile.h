// mapfile.h -- the map file: a text of decimal numbers,
// width and height, then the cells column by column.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tilka::formats {

// The largest width and height of a map (the resize dialog takes three digits).
constexpr int kMapMaxSide = 999;
// The longest map file the load reads: the largest map with 16 bytes for each cell (the
// suite writes at most 9, such as "-32768 " and CR LF) and room for the size line,
// about 16 MB. A longer file is refused.
constexpr std::size_t kMapFileLimit = 64 + std::size_t(kMapMaxSide) * kMapMaxSide * 16;

// A map as its file holds it.
struct MapData {
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::vector<std::int16_t> cells;  // column by column, width x height
};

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

}  // namespace tilka::formats
