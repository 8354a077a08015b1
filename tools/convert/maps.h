// maps.h -- the map family: the suite's map file, TMX files of a tile map editor (one
// CSV-encoded tile layer, one tileset) and CSV grids.
#pragma once

#include <string>
#include <vector>

#include "formats/mapfile.h"
#include "formats/tilefile.h"
#include "tools/convert/convert.h"

namespace tilka::convert {

// Reads a map of kind Map, Tmx (CSV, base64 and compressed layers; --layer chooses one
// of several; Tiled's tile numbers kept), Csv or TiledCsv.
formats::MapData ReadMap(const std::string& name, const std::string& bytes, Kind from, const Options& options,
                         Result& result);
formats::MapData ReadMap(const std::string& name, const std::string& bytes, Kind from);
// Writes a map as kind Map, Csv or Tmx; a TMX file comes with its tileset image, made
// from the tiles of the --settings file (tile 0 first, drawn as the map editor's blank).
void WriteMap(const formats::MapData& map, const std::string& inName, const std::string& outName, Kind to,
              const Options& options, Result& result);
// Reads and writes; a TMX map with --tiles DIR also gives its tilesets' tiles as the
// numbered tile files of DIR and the map editor's settings for them.
void ConvertMap(const std::string& inName, const std::string& in, Kind from, const std::string& outName,
                Kind to, const Options& options, Result& result);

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
