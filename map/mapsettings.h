// mapsettings.h -- the map editor's start: its settings from the settings file or the
// dialog, the change to the tile directory, the empty view and the tiles loaded.
#pragma once

#include <string>

namespace tilka::map {

// The tile directory as typed or read (up to 25 characters when typed).
extern std::string TileDir;
// The extension typed in the dialog, without the dot (up to 3 characters).
extern std::string TileExt;
// "*." and the extension: the pattern of the tile listing.
extern std::string TilePattern;

// The settings file that is read in the current directory: "MapMaker.inf", or a file of
// that name in other letter case; "" when there is none. The dialog writes to it, or to
// "MapMaker.inf" when there is none.
std::string SettingsFileName();

// Fixes the tile directory, size and pattern (Enter at "Press Enter for AutoLoad", or the
// dialog, whose answers are written back to the settings file), changes to the tile
// directory, draws the empty view and loads the tiles. MenuState 1 when the dialog was
// cancelled or no tile was found; 0 otherwise.
void MapSettings();

}  // namespace tilka::map
