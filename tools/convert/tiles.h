// tiles.h -- the tile family: every tile form the suite reads, sheets and PNG images.
#pragma once

#include <string>
#include <vector>

#include "formats/pngbytes.h"
#include "formats/tilefile.h"
#include "tools/convert/convert.h"

namespace tilka::convert {

// The images of a tile file: one, or the 70 of a sheet.
struct TileSet {
  std::vector<formats::TileImage> images;
  bool sheet = false;
};

// Reads tiles of kind Tile (any form), Sheet or Png; `to` says what a PNG becomes (one
// tile, numbered tiles with --tile, or a sheet).
TileSet ReadTiles(const std::string& name, const std::string& bytes, Kind from, Kind to,
                  const Options& options, Result& result);
// Writes them as kind Tile (one tile file, or numbered ones), Sheet or Png.
void WriteTiles(const TileSet& tiles, const std::string& outName, Kind to, const Options& options,
                Result& result);

// The 8-bit colours of a palette, for PNG images.
std::vector<formats::Rgb8> EightBitPalette(const formats::PaletteColours& colours);
// Equal-sized images side by side, `columns` to a row, on colour 0; one image alone is
// itself.
formats::TileImage Grid(const std::vector<formats::TileImage>& images, int columns);
// A decoded PNG as palette indexes: an indexed image keeps its indexes; a true-colour one
// takes the nearest colours of the palette (transparent pixels colour 0), or with exact
// only colours the palette holds.
formats::TileImage PngIndexes(const std::string& name, const formats::PngPicture& png,
                              const formats::PaletteColours& palette, bool exact);
// A PNG decoded for the tile family, refused with a message naming the file.
formats::PngPicture DecodeOrRefuse(const std::string& name, const std::string& bytes, std::size_t maxPixels);
// The name of output `index` of `count`: the stem, the number padded to the width of the
// last one, the extension ("tiles.til" gives tiles00.til .. tiles69.til).
std::string NumberedName(const std::string& name, std::size_t index, std::size_t count);

}  // namespace tilka::convert
