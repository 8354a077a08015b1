// maps.h -- the map family: the suite's map file, TMX files of a tile map editor (one
// CSV-encoded tile layer, one tileset) and CSV grids.
#pragma once

#include <string>
#include <vector>

#include "formats/mapfile.h"
#include "formats/tilefile.h"
#include "tools/convert/convert.h"

namespace tilka::convert {

formats::MapData ReadMap(const std::string& name, const std::string& bytes, Kind from);
// Writes a map as kind Map, Csv or Tmx; a TMX file comes with its tileset image, made
// from the tiles of the --settings file.
void WriteMap(const formats::MapData& map, const std::string& outName, Kind to, const Options& options,
              Result& result);

// Tiles 1, 2, ... of the map editor for a settings file: the tile directory's files that
// match the pattern, in lower-case name order, that hold one picture of the tile size
// (the suite's wallpaper tile left out). The directory is taken from the settings file's
// own directory when it is relative.
struct MapTiles {
  int side = 0;
  std::vector<formats::TileImage> tiles;
};
MapTiles ReadMapTiles(const std::string& settingsName);

}  // namespace tilka::convert
