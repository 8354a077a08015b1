// mapfile.cpp -- the map file's writer and reader (no screen: other programs link them
// too).
#include "formats/mapfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "formats/textnumbers.h"

namespace tilka::formats {

namespace {

// A number as the suite writes it to a text file: a leading blank or minus sign, the
// digits and one trailing blank.
void AppendNumber(std::string& out, long value) {
  if (value >= 0) out += ' ';
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
  out += ' ';
}

// The next field's value into `value`: a number of the text rule rounded to the nearest
// integer, halves to even. EndsEarly at the end of the text, NotANumber for a field that
// is not such a number within 16 bits.
MapError NextValue(NumberReader& numbers, std::int16_t& value) {
  if (numbers.AtEnd()) return MapError::EndsEarly;
  const auto v = numbers.Next();
  if (!v) return MapError::NotANumber;
  const double r = std::nearbyint(*v);
  if (r < -32768.0 || r > 32767.0) return MapError::NotANumber;
  value = static_cast<std::int16_t>(r);
  return MapError::None;
}

}  // namespace

std::string FormatMapFile(std::int16_t width, std::int16_t height, std::span<const std::int16_t> cells) {
  std::string out;
  const std::size_t count = width > 0 && height > 0 ? static_cast<std::size_t>(width) * height : 0;
  out.reserve(20 + 8 * count);
  AppendNumber(out, width);
  // The comma of the print list: on to the next 14-column zone.
  out.append(14 - out.size() % 14, ' ');
  AppendNumber(out, height);
  out += "\r\n";
  for (std::size_t i = 0; i < count; ++i) {
    AppendNumber(out, i < cells.size() ? cells[i] : 0);
    out += "\r\n";
  }
  return out;
}

MapRead ParseMapFile(std::string_view text) {
  MapRead result;
  NumberReader numbers(text);
  std::int16_t sizes[2] = {0, 0};
  for (std::int16_t& size : sizes) {
    result.error = NextValue(numbers, size);
    if (result.error != MapError::None) return result;
  }
  if (sizes[0] < 1 || sizes[1] < 1 || sizes[0] > kMapMaxSide || sizes[1] > kMapMaxSide) {
    result.error = MapError::BadSize;
    return result;
  }
  const std::size_t count = static_cast<std::size_t>(sizes[0]) * static_cast<std::size_t>(sizes[1]);
  std::vector<std::int16_t> cells;
  // Room only for as many cells as the rest of the text can hold.
  cells.reserve(std::min(count, numbers.MostLeft()));
  while (cells.size() < count) {
    std::int16_t cell = 0;
    result.error = NextValue(numbers, cell);
    if (result.error != MapError::None) return result;
    cells.push_back(cell);
  }
  result.map.width = sizes[0];
  result.map.height = sizes[1];
  result.map.cells = std::move(cells);
  return result;
}

}  // namespace tilka::formats
