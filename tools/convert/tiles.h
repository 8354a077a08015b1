// tiles.h -- the tile family: every tile form the suite reads, sheets and PNG images.
#pragma once

#include <optional>
#include <string>
#include <string_view>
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
// Writes them as kind Tile (one tile file, or numbered ones), Sheet or Png; inName is the
// file they came from, named when they cannot take the kind.
void WriteTiles(const TileSet& tiles, const std::string& inName, const std::string& outName, Kind to,
                const Options& options, Result& result);

// The 8-bit colours of a palette, for PNG images.
std::vector<formats::Rgb8> EightBitPalette(const formats::PaletteColours& colours);
// Equal-sized images side by side, `columns` to a row, on colour 0; one image alone is
// itself.
formats::TileImage Grid(const std::vector<formats::TileImage>& images, int columns);
// How a PNG's colours become palette indexes.
struct Matching {
  bool exact = false;                  // only colours the palette holds
  bool keepIndexes = false;            // an indexed image keeps its indexes whatever its colours
  std::optional<formats::Rgb8> trans;  // a colour that stands for transparent (Tiled's trans)
};
// A decoded PNG as palette indexes. Transparent pixels (alpha below half, or the trans
// colour) become colour 0, the see-through colour of masks; every opaque pixel takes
// the nearest colour other than 0, so a black outline stays black. An indexed image
// keeps its indexes when its colours are the palette's (or with keepIndexes); otherwise
// its colours are matched like a true-colour image's, with a note.
formats::TileImage PngIndexes(const std::string& name, const formats::PngPicture& png,
                              const formats::PaletteColours& palette, const Matching& matching,
                              Result& result);
// Colour 255 in a tile's top row or left column makes the tile editor measure the tile
// smaller; such pixels take the nearest colour other than 0 and 255 (their count is
// returned), or are refused with exact. NoteMeasurable says how many were changed.
int KeepMeasurable(const std::string& name, formats::TileImage& tile, const formats::PaletteColours& palette,
                   bool exact);
void NoteMeasurable(const std::string& name, int changed, const formats::PaletteColours& palette,
                    Result& result);
// A PNG decoded for the tile family, refused with a message naming the file (a JPEG, GIF
// or BMP image as "not a PNG image", a large one with its size and the limit).
formats::PngPicture DecodeOrRefuse(const std::string& name, const std::string& bytes, std::size_t maxPixels);
// What picture other than PNG the bytes begin like ("a JPEG image", "a GIF image", "a
// BMP image", "a WebP image"), or null.
const char* ImageKindOf(std::string_view bytes);
// The message for a PNG that could not be decoded.
std::string PngRefusal(const formats::PngRead& read, std::string_view bytes, std::size_t maxPixels);
// Cuts w x h tiles from a grid with `margin` pixels around it and `spacing` between
// its tiles, row by row; with wholeTiles and neither, the picture must hold a whole
// number of tiles (otherwise pixels past the last whole tile are left, as Tiled does).
std::vector<formats::TileImage> Cut(const std::string& name, const formats::TileImage& whole, int w, int h,
                                    int margin = 0, int spacing = 0, bool wholeTiles = true);
// The note for pixels of a grid past its last whole tile ("" when there are none).
std::string RemainderNote(const std::string& name, const formats::TileImage& whole, int w, int h,
                          int margin = 0, int spacing = 0);
// The name of output `index` of `count`: the stem, the number padded to the width of the
// last one, the extension ("tiles.til" gives tiles00.til .. tiles69.til).
std::string NumberedName(const std::string& name, std::size_t index, std::size_t count);

}  // namespace tilka::convert
