// settingsfile.h -- the map editor's settings file: one line holding the tile directory,
// the tile size and the tile files' pattern, or "!" for none. Text in, settings out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tilka::formats {

// The largest tile side the map editor takes, as the tile editor.
constexpr int kMapTileMaxSide = 60;
// The longest settings file read: its one line is a directory, a size and a pattern, a
// few hundred bytes at most. A longer file is taken as damaged.
constexpr std::size_t kSettingsFileLimit = 4096;

struct TileSettings {
  std::string tileDir;  // as typed, relative to the start-up directory or absolute
  int tileSize = 0;     // 1..kMapTileMaxSide
  std::string pattern;  // "*." and the extension
  bool operator==(const TileSettings&) const = default;
};

// The settings line of a file's text: the first character stands alone; then the
// directory up to the first comma with its last character (the closing quote) cut off,
// the tile size, and the pattern, quoted or not. Nothing when the text is empty, begins
// with "!", or its line is damaged: an item missing, a size that is not a number or lies
// outside 1..kMapTileMaxSide, an empty pattern.
std::optional<TileSettings> ParseSettings(std::string_view text);

// The line the dialog writes: a quote, the directory, a quote and a comma, the size, a
// comma, the quoted pattern, CR LF.
std::string FormatSettings(const TileSettings& settings);

}  // namespace tilka::formats
