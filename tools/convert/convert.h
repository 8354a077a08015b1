// convert.h -- tilka-convert: the suite's tiles, palettes, maps and fonts to and from
// the files of other tools. Each family reads its kinds into one shared form (images,
// 256 colours, a map, a font) and writes any of its kinds from it.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/palettebytes.h"
#include "formats/pngbytes.h"

namespace tilka::convert {

// A conversion that cannot be done: the file at fault and what is wrong with it.
class Refusal : public std::runtime_error {
 public:
  Refusal(std::string file, const std::string& what) : std::runtime_error(what), file_(std::move(file)) {}
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};
[[noreturn]] void Refuse(const std::string& file, const std::string& what);

// The kinds of file, named on the command line with --from and --to.
enum class Kind {
  Tile,    // any tile form the suite reads; written as the tile file it saves
  Sheet,   // the binary sheet of 70 square images
  Screen,  // a picture-save file of display memory, rows of 320 pixels (.gfx)
  Png,
  Palette,     // any of the suite's palette forms; written in its text form
  PalWords,    // the word form, 1,536 bytes
  PalPicture,  // the picture-save form
  Gpl,         // GIMP palette
  Jasc,        // JASC palette
  Hex,         // hex list, one rrggbb a line
  Map,
  Tmx,
  Tmj,  // Tiled's JSON map (.tmj, .json)
  Csv,
  TiledCsv,  // Tiled's CSV export: 0-based tile numbers, -1 for an empty cell
  Font,      // the 732-byte font
  Bdf,
};

struct Options {
  std::string palette;   // --palette FILE: the colours tiles are drawn through
  std::string settings;  // --settings FILE: the map editor's settings (tile directory, size)
  std::string tilesDir;  // --tiles DIR: a TMX map's tiles written as numbered tile files
  std::string layer;     // --layer NAME, N or GROUP/NAME: the tile layer of a Tiled map taken
  int tileWidth = 0;     // --tile WxH
  int tileHeight = 0;
  int margin = 0;            // --margin M: pixels around a grid of tiles
  int spacing = 0;           // --spacing S: pixels between its tiles
  bool exact = false;        // --exact: true-colour pixels must be palette colours
  bool keepIndexes = false;  // --keep-indexes: an indexed PNG keeps its indexes whatever its colours
  bool crop = false;         // --crop: a font taller than 8 rows keeps the 8 ending at its descent
  bool invert = false;       // --invert: a font sheet's ink is the background's colour
  bool haveFrom = false, haveTo = false;
  Kind from = Kind::Tile, to = Kind::Tile;
};

// One file to write, and what a conversion gives: its files in order and its notes for
// standard error (characters left out, colours made black, ...).
struct Written {
  std::string name;
  std::string bytes;
};
struct Result {
  std::vector<Written> files;
  std::vector<std::string> notes;
  std::vector<std::string> directories;                   // made before the files are written
  std::optional<formats::PaletteColours> drawingPalette;  // the --palette file's colours, read once
};

// Every input is read through the bounded reader of regular files: a pipe, device or
// directory is refused at once, and no file is read beyond the most its kind can hold.
constexpr std::size_t kMiB = std::size_t(1) << 20;
// Tiled's maps (TMX, JSON, CSV, gzipped or not): a 999 x 999 layer of the oldest XML
// form with flipped tiles, a few times over.
constexpr std::size_t kMaxMapTextBytes = 256 * kMiB;
// An external tileset, with the editor's data of thousands of tiles.
constexpr std::size_t kMaxTilesetBytes = 64 * kMiB;
// A PNG: a 4096 x 4096 image of 16-bit RGBA stored without compression (134 MB).
constexpr std::size_t kMaxPngBytes = 160 * kMiB;
// A BDF font of every Unicode plane.
constexpr std::size_t kMaxBdfBytes = 64 * kMiB;
// GIMP, JASC and hex palettes, with names and comments.
constexpr std::size_t kMaxTextPaletteBytes = kMiB;
// Elements or arrays and objects nested deeper than this are refused.
constexpr int kMaxNesting = 64;

// How a file is read: at most `limit` bytes; a longer file is refused, or, where `cut`
// (the suite's own forms, which its editors also read in part), read to the limit.
struct ReadBound {
  std::size_t limit = 0;
  bool cut = false;
};
ReadBound BoundOf(Kind kind);
// The file within its bound, or a Refusal naming it and saying why.
std::string ReadInput(const std::string& fileName, ReadBound bound);
std::string ReadInput(const std::string& fileName, Kind kind);

// 6-bit components as 8-bit ones, v x 255 / 63 rounded, and back rounded to nearest,
// halves up: (v x 63 + 127) / 255.
std::uint8_t EightBit(std::uint8_t six);
std::uint8_t SixBit(std::uint8_t eight);

// The colours through which tiles are drawn: the --palette file in any palette kind, or
// the suite's own palette. The file is read on the first call for a result and kept in
// it. A palette of fewer than 256 colours leaves a note; a tile or picture given as a
// palette is refused.
formats::PaletteColours DrawingPalette(const Options& options, Result& result);

// Text without the UTF-8 byte-order mark that some editors put at its start.
std::string_view WithoutBom(std::string_view text);
// An 8-bit colour written as six hex digits rrggbb, with or without a leading '#';
// nothing for any other text.
std::optional<formats::Rgb8> HexColour(std::string_view text);

// Converts the bytes of `in` (named inName) of kind `from` into files of kind `to` named
// after outName; throws Refusal.
Result Convert(const std::string& inName, const std::string& in, Kind from, const std::string& outName,
               Kind to, const Options& options);

// The whole program: parses the arguments (without the program's name), converts, writes
// every output beside its name and renames it over; 0 on success, else one line on err.
int RunConvert(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace tilka::convert
