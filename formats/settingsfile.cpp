// settingsfile.cpp -- reading and writing the map editor's settings line.
#include "formats/settingsfile.h"

#include <charconv>
#include <cmath>

#include "formats/textnumbers.h"

namespace tilka::formats {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The next comma-separated item of the line, leading and trailing blanks dropped; the
// line is consumed up to and including the comma.
std::string_view NextItem(std::string_view& line) {
  const std::size_t comma = line.find(',');
  const std::string_view item = line.substr(0, comma);
  line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
  return Trim(item);
}

// A whole field read as a number of the text rule and rounded, halves to even.
std::optional<int> WholeNumber(std::string_view field) {
  const auto v = FieldNumber(field);
  if (!v || *v < -1e6 || *v > 1e6) return std::nullopt;
  return static_cast<int>(std::nearbyint(*v));
}

}  // namespace

std::optional<TileSettings> ParseSettings(std::string_view text) {
  if (text.empty() || text.front() == '!') return std::nullopt;
  std::string_view line = text.substr(1);
  line = line.substr(0, line.find_first_of("\r\n"));

  TileSettings s;
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::string_view dir = Trim(line.substr(0, comma));
  if (!dir.empty()) dir.remove_suffix(1);
  s.tileDir = dir;
  line = line.substr(comma + 1);

  const auto size = WholeNumber(NextItem(line));
  if (!size || *size < 1 || *size > kMapTileMaxSide) return std::nullopt;
  s.tileSize = *size;

  std::string_view pattern = Trim(line);
  if (!pattern.empty() && pattern.front() == '"') {
    pattern.remove_prefix(1);
    pattern = pattern.substr(0, pattern.find('"'));
  } else {
    pattern = NextItem(pattern);
  }
  if (pattern.empty()) return std::nullopt;
  s.pattern = pattern;
  return s;
}

std::string FormatSettings(const TileSettings& settings) {
  return "\"" + settings.tileDir + "\"," + std::to_string(settings.tileSize) + ",\"" + settings.pattern +
         "\"\r\n";
}

}  // namespace tilka::formats
