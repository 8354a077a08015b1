// filecommands.h -- the tile editor's file commands: the palette and the tile.
#pragma once

#include <string>

namespace tilka::draw {

// files::FileCommand with the tile editor's bodies: "LP" and "SP" (the palette, then
// the colour read-out), "LT" and "ST" (the tile, see LoadTile and SaveTile).
void FileCommand(const std::string& command);

}  // namespace tilka::draw
