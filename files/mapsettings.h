// mapsettings.h -- the map editor's settings file as bytes, with no screen: the tile
// directory, the tile size and the tile files' pattern on one line, or "!" to ask.
#pragma once

#include <string>
#include <string_view>

namespace tilka::files {

// The settings file's name as it is read and as it is written (the same file where
// names ignore case).
constexpr const char* kMapSettingsReadName = "MapMaker.inf";
constexpr const char* kMapSettingsWriteName = "mapmaker.inf";

struct MapSettings {
  std::string tileDir;      // as typed
  int tileSize = 0;         // the side of the square tiles
  std::string tilePattern;  // "*." and the extension
  bool operator==(const MapSettings&) const = default;
};

enum class MapSettingsError {
  None,
  Empty,     // no bytes at all
  AskUser,   // the first character is "!": no settings, the dialog is wanted
  BadLine,   // not a quoted directory, a number and a quoted pattern
};
const char* MapSettingsErrorText(MapSettingsError error);

struct MapSettingsRead {
  MapSettings settings;
  MapSettingsError error = MapSettingsError::None;
};

// Reads the settings line as the map editor does: its first character alone, then the
// directory up to the first comma less its last character (the closing quote), the
// size as a number (rounded, halves to even; "8x" reads as 8), and the pattern, a quoted
// string taken whole. Only the first line is read.
MapSettingsRead ParseMapSettings(std::string_view text);

// The line the map editor writes: the directory quoted, the size, the pattern quoted,
// separated by commas, then CR LF.
std::string FormatMapSettings(const MapSettings& settings);

}  // namespace tilka::files
