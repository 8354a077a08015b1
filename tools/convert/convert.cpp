// convert.cpp -- tilka-convert's command line: the kinds of the two files, the family
// that converts them, and writing the results.
#include "tools/convert/convert.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <ostream>

#include "formats/fileread.h"
#include "formats/picturebytes.h"
#include "formats/safewrite.h"
#include "tools/convert/fonts.h"
#include "tools/convert/maps.h"
#include "tools/convert/palettes.h"
#include "tools/convert/tiles.h"

namespace tilka::convert {

namespace {

// Starts every line that RunConvert sends to err: usage errors, refusals, notes and the
// out-of-memory message.
constexpr const char* kProgram = "tilka-convert";
constexpr const char* kVersion = "tilka-convert 1.1";

// Printed whole to out by --help. The words under --from and --to are the ones ParseKind looks up
// in kKinds, so a kind added there needs its word here as well.
constexpr const char* kHelp = R"(usage: tilka-convert IN OUT [options]

Converts the suite's tiles, palettes, maps and fonts to and from the files of other
tools. The kinds are told by the files' contents and extensions; --from and --to name
them where an extension is ambiguous.

Tiles (IN any tile form the suite reads: picture-save tiles and masks, number dumps,
ZUZED pixel text, binary sheets):
  TILE  -> .png        the image drawn through --palette; a sheet as a grid of 10x7
  TILE  -> .til        the tile file the suite saves (a sheet: 70 numbered tile files)
  .png  -> .til        a PNG of 2x2..60x60: transparent pixels become colour 0 (the
                       see-through colour), every other pixel the nearest --palette
                       colour but 0; an indexed PNG keeps its indexes when its colours
                       are the palette's; colour 255 in the top row or left column,
                       which would make the tile editor load the tile smaller, takes
                       the nearest other colour
  .png  -> .til --tile WxH [--margin M --spacing S]   a grid of WxH tiles, one
                       numbered tile file each
  .png  -> --to sheet  a grid of 10x7 square images of 1..35 pixels as a binary sheet
  .gfx <-> .png        a picture of display memory, rows of 320 pixels (as tilka.gfx)
Palettes (.pal: any of the suite's three forms; written in the text form it saves):
  .pal <-> .gpl (GIMP), JASC (--to jasc / read by its header), .hex, .png (a swatch of
  16x16 colours), and the suite's forms (--to pal, pal-words, pal-picture); 6-bit values
  are shown as v x 255 / 63 rounded and taken back as (v x 63 + 127) / 255; a number
  out of range in a text palette is refused with its line
Maps:
  .map  -> .tmx --settings FILE   one CSV-encoded layer and one tileset; the tileset
                       image OUT-tiles.png holds tile 0 (the map editor's blank tile) and
                       the tiles of the settings' tile directory in the map editor's
                       order, so every cell is drawn as the map editor draws it (the
                       numbers one higher, as the map's property tilka-tile-offset says)
  .map  -> .tmj        the same as Tiled's JSON map (also named .json)
  .map  -> .csv        the rows of tile numbers, top row first
  .tmx, .tmx.gz, .csv -> .map   the map file the suite saves; a TMX layer in CSV, base64,
                       base64 with zlib, gzip or zstd; Tiled's tile numbers kept (flipped
                       tiles taken unflipped); Tiled's CSV export (0-based, -1 for
                       empty) is told by its -1 cells or by --from tiled-csv
  .tmj, .json -> .map  Tiled's JSON maps, read as TMX is (layer arrays, base64, zlib,
                       gzip, zstd; external tilesets .tsj or .tsx)
  .tmx, .tmj -> .map --tiles DIR   also the tilesets' tiles as numbered tile files in DIR and
                       the map editor's settings for them (--settings FILE, by default
                       MapMaker.inf beside OUT), so the map opens with its tiles
Fonts:
  .qbf <-> .bdf        the 732-byte font (codes 32..123); others are left out with a note
  .qbf <-> .png        a sheet of the glyphs, 16x6 cells of 8x8; the background is the
                       colour of the corners and most pixels, the ink any other
  A BDF font of up to 8 rows sits on its baseline with its descent at the bottom; a
  taller one needs --crop

Options:
  --palette FILE   the colours tiles are drawn through or mapped to (any palette kind;
                   the suite's own palette by default)
  --settings FILE  the map editor's settings file (tile directory and tile size)
  --tile WxH       cut a PNG grid into WxH tiles (the side of a sheet's images)
  --margin M, --spacing S   the pixels around the grid and between its tiles
  --exact          refuse pixels whose colour is not in the palette, and colour 255
                   where the tile editor measures a tile
  --keep-indexes   an indexed PNG keeps its indexes, whatever its colours
  --layer NAME     the tile layer of a Tiled map to take: its name, its number in the
                   file (1 the first), or GROUP/NAME
  --tiles DIR      with a TMX or JSON map: write its tiles into DIR
  --crop           keep the lowest 8 rows of a font taller than 8
  --invert         read a font sheet's ink and background the other way round
  --from KIND, --to KIND   tile sheet gfx png pal pal-words pal-picture gpl jasc hex map
                   tmx tmj csv tiled-csv font bdf
  --version        the program's version
  --help           this text

Nothing is written when a conversion fails; every output is written beside its name and
renamed over it.
)";

struct KindName {
  const char* name;
  Kind kind;
};
// Sheet, PalWords, PalPicture, Jasc and TiledCsv have no entry in kExtensions, so as an output
// each can be asked for only by its word after --to.
constexpr KindName kKinds[] = {
    {"tile", Kind::Tile},
    {"sheet", Kind::Sheet},
    {"gfx", Kind::Screen},
    {"png", Kind::Png},
    {"pal", Kind::Palette},
    {"pal-words", Kind::PalWords},
    {"pal-picture", Kind::PalPicture},
    {"gpl", Kind::Gpl},
    {"jasc", Kind::Jasc},
    {"hex", Kind::Hex},
    {"map", Kind::Map},
    {"tmx", Kind::Tmx},
    {"tmj", Kind::Tmj},
    {"csv", Kind::Csv},
    {"tiled-csv", Kind::TiledCsv},
    {"font", Kind::Font},
    {"bdf", Kind::Bdf},
};

// The bytes that tell a file's kind.
constexpr std::size_t kHeadBytes = 64 * 1024;

// Any belongs to PNG alone, which can hold a tile, a palette or a font; Convert settles it by
// taking the family of the other file.
enum class Family { Tiles, Palettes, Maps, Fonts, Any };

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a Kind is added. A kind left out would come back as Any and be treated as a PNG.
Family FamilyOf(Kind kind) {
  switch (kind) {
    case Kind::Tile:
    case Kind::Sheet:
    case Kind::Screen:
      return Family::Tiles;
    case Kind::Palette:
    case Kind::PalWords:
    case Kind::PalPicture:
    case Kind::Gpl:
    case Kind::Jasc:
    case Kind::Hex:
      return Family::Palettes;
    case Kind::Map:
    case Kind::Tmx:
    case Kind::Tmj:
    case Kind::Csv:
    case Kind::TiledCsv:
      return Family::Maps;
    case Kind::Font:
    case Kind::Bdf:
      return Family::Fonts;
    case Kind::Png:
      return Family::Any;
  }
  return Family::Any;
}

const char* FamilyName(Family family) {
  switch (family) {
    case Family::Tiles:
      return "tiles";
    case Family::Palettes:
      return "a palette";
    case Family::Maps:
      return "a map";
    case Family::Fonts:
      return "a font";
    case Family::Any:
      return "a PNG image";
  }
  return "";
}

// Lower-cased and with its dot: "TOWN.TMX" gives ".tmx". A name without a dot gives an empty
// string, and so does a bare ".til", which std::filesystem takes as a name and not as an
// extension.
std::string Extension(const std::string& name) {
  std::string ext = std::filesystem::path(name).extension().string();
  // Taken as unsigned char because std::tolower is undefined for the negative values a plain char
  // can hold, as in names with accented letters.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

// Searched for the kind of a name and also listed, in this order, in OutputKind's refusal. Two
// extensions may share a kind, as .tmj and .json do.
constexpr std::pair<const char*, Kind> kExtensions[] = {
    {".til", Kind::Tile},   {".png", Kind::Png}, {".pal", Kind::Palette}, {".gpl", Kind::Gpl},
    {".hex", Kind::Hex},    {".map", Kind::Map}, {".tmx", Kind::Tmx},     {".tmj", Kind::Tmj},
    {".json", Kind::Tmj},   {".csv", Kind::Csv}, {".qbf", Kind::Font},    {".bdf", Kind::Bdf},
    {".gfx", Kind::Screen},
};

// The kind of a file by its extension; an input may be gzipped (.tmx.gz).
std::optional<Kind> KindOfExtension(const std::string& name, bool input = true) {
  std::string ext = Extension(name);
  // "town.tmx.gz" loses its last three characters and is told by ".tmx". An output skips this
  // step, so ".gz" finds no entry in the table and is refused.
  if (input && ext == ".gz") ext = Extension(name.substr(0, name.size() - 3));
  // A Tiled tileset is read to be refused as no map, with the reason.
  if (input && (ext == ".tsj" || ext == ".tsx")) return ext == ".tsj" ? Kind::Tmj : Kind::Tmx;
  for (const auto& [e, kind] : kExtensions)
    if (ext == e) return kind;
  // The callers differ on this: InputKind falls back to a tile, OutputKind refuses.
  return std::nullopt;
}

// RunConvert asks this only when contents and extension have left the input as a tile, so that a
// picture by name is refused as not PNG.
bool IsImageExtension(const std::string& ext) {
  for (const char* e : {".jpg", ".jpeg", ".gif", ".bmp", ".webp", ".tga", ".tif", ".tiff"})
    if (ext == e) return true;
  return false;
}

// Contents come before the name: a PNG called "x.til" is a PNG. The extension decides only when no
// signature or opening character does, and a file that nothing tells is taken as a tile.
Kind InputKind(const std::string& name, std::string_view bytes) {
  // The text signatures may follow a byte order mark; the image and gzip tests look at the bytes
  // as they stand.
  const std::string_view text = WithoutBom(bytes);
  if (text.starts_with("\x89PNG\r\n\x1A\n")) return Kind::Png;
  // Other pictures, refused as not PNG rather than read as tile numbers.
  if (ImageKindOf(bytes)) return Kind::Png;
  if (text.starts_with("GIMP Palette")) return Kind::Gpl;
  if (text.starts_with("JASC-PAL")) return Kind::Jasc;
  if (text.starts_with("STARTFONT")) return Kind::Bdf;
  // The packed bytes are not opened here, so the name decides: "town.json.gz" is a JSON map, while
  // "town.gz" is taken as TMX.
  if (bytes.starts_with("\x1F\x8B"))  // gzip: a .tmx.gz map, or Tiled's JSON gzipped
    return KindOfExtension(name) == Kind::Tmj ? Kind::Tmj : Kind::Tmx;
  // Blank lines and spaces may come before XML or JSON. Text that is empty or all blank gives
  // npos, which both tests below must rule out first: substr would throw on it and text[first]
  // would read out of range.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos &&
      (text.substr(first, 5) == "<?xml" || text.substr(first, 4) == "<map"))
    return Kind::Tmx;
  if (first != std::string_view::npos && text[first] == '{') return Kind::Tmj;
  // Number dumps, CSV files and the suite's maps have no signature tested above, so for them the
  // extension is the only sign.
  return KindOfExtension(name).value_or(Kind::Tile);
}

// The kind an output's extension names, or a refusal listing them.
Kind OutputKind(const std::string& name) {
  // False keeps the input-only extensions out: .gz, .tsx and .tsj name no output.
  if (const auto kind = KindOfExtension(name, false)) return *kind;
  std::string list;
  for (const auto& [e, kind] : kExtensions) list += std::string(list.empty() ? "" : " ") + e;
  const std::string ext = Extension(name);
  // Refuse throws, so the function needs no return after it. "out.xyz" is answered with "the
  // extension .xyz names no kind; give one of .til .png" and the rest of the list.
  Refuse(name, (ext.empty() ? std::string("has no extension") : "the extension " + ext + " names no kind") +
                   "; give one of " + list + " or --to KIND");
}

// The match is exact and minds case: "png" is a kind, "PNG" is not.
std::optional<Kind> ParseKind(std::string_view word) {
  for (const auto& k : kKinds)
    if (word == k.name) return k.kind;
  return std::nullopt;
}

// Splits at the first x: "16x24" gives w 16 and h 24. On false, w may already be set, so a caller
// must not use either number.
bool ParseTileSize(std::string_view text, int& w, int& h) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  const auto number = [](std::string_view s, int& v) {
    // from_chars stops at the first character that is no digit, so the test of end is what refuses
    // "16px", and "16x16x2", whose second part is "16x2". An empty side fails through ec.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && v >= 1 && v <= 4096;
  };
  return number(text.substr(0, x), w) && number(text.substr(x + 1), h);
}

// A file read within the bound of its kind: the kind given, or else told by its first
// bytes and its name.
std::string ReadTold(const std::string& fileName, std::optional<Kind> given) {
  // With no kind given the file is read twice: its head to tell the kind, then again from the
  // start within that kind's own bound.
  Kind kind = Kind::Tile;
  if (given) {
    kind = *given;
  } else {
    // The cut matters: without it, a file longer than the head would be refused here before its
    // kind is known.
    const std::string head = ReadInput(fileName, ReadBound{.limit = kHeadBytes, .cut = true});
    kind = InputKind(fileName, head);
  }
  return ReadInput(fileName, kind);
}

// The --palette file read as a palette, whatever its kind.
formats::PaletteColours ReadDrawingPalette(const Options& options, Result& result) {
  // The kind is told afresh because --from speaks of IN, not of the palette file.
  const std::string bytes = ReadTold(options.palette, std::nullopt);
  Kind kind = InputKind(options.palette, bytes);
  const std::string ext = Extension(options.palette);
  // A picture-save file is a palette's picture form only by name or shape: a tile,
  // mask or screen picture would give colours made of its pixels.
  if (!bytes.empty() && bytes.front() == '\xFD' && ext != ".pal") {
    const auto picture = formats::ReadPictureImage(bytes);
    const auto n = formats::PictureLength(bytes);
    // Tile-shaped means that the picture reads without error and its length is exactly width times
    // height plus 10: a 16x16 picture must have a length of 266. A file that fails this test is
    // still refused if its extension is .til, .msk or .gfx.
    const bool tileShaped = picture.error == formats::TileError::None && n &&
                            *n == std::size_t(picture.image.width) * std::size_t(picture.image.height) + 10;
    if (tileShaped || ext == ".til" || ext == ".msk" || ext == ".gfx")
      Refuse(options.palette,
             "is a tile or picture, not a palette; if it is a palette's picture form, name it .pal or "
             "convert it first (tilka-convert " +
                 options.palette + " OUT.pal --from pal)");
  }
  // A palette under an unknown extension is told as a tile, so whatever is neither a palette kind
  // nor a PNG is tried as one of the suite's palette forms.
  if (FamilyOf(kind) != Family::Palettes && kind != Kind::Png) kind = Kind::Palette;
  return ReadPalette(options.palette, bytes, kind, formats::kSuitePalette, result);
}

}  // namespace

// Throws and never returns; callers rely on that by ending a function or a switch case with it.
// RunConvert catches the Refusal, prints it and returns 1.
void Refuse(const std::string& file, const std::string& what) { throw Refusal(file, what); }

// With cut set, ReadInput takes the first limit bytes and ignores the rest; without it, a longer
// file is refused. Every kind needs a case, or it gets the bound of map text below.
ReadBound BoundOf(Kind kind) {
  switch (kind) {
    case Kind::Tile:
    case Kind::Sheet:
    case Kind::Screen:
      return {.limit = formats::kTileFileLimit, .cut = true};
    case Kind::Palette:
    case Kind::PalWords:
    case Kind::PalPicture:
      return {.limit = formats::kPaletteFileLimit, .cut = true};
    case Kind::Font:
      return {.limit = formats::kFontBytes, .cut = true};
    case Kind::Map:
      return {.limit = formats::kMapFileLimit, .cut = false};
    case Kind::Png:
      return {.limit = kMaxPngBytes, .cut = false};
    case Kind::Gpl:
    case Kind::Jasc:
    case Kind::Hex:
      return {.limit = kMaxTextPaletteBytes, .cut = false};
    case Kind::Tmx:
    case Kind::Tmj:
    case Kind::Csv:
    case Kind::TiledCsv:
      return {.limit = kMaxMapTextBytes, .cut = false};
    case Kind::Bdf:
      return {.limit = kMaxBdfBytes, .cut = false};
  }
  return {.limit = kMaxMapTextBytes, .cut = false};
}

std::string ReadInput(const std::string& fileName, ReadBound bound) {
  namespace fs = std::filesystem;
  // With an error code, status does not throw for a missing file; the read below then reports it
  // as a refusal.
  std::error_code ec;
  const fs::file_status status = fs::status(fileName, ec);
  if (fs::is_directory(status)) Refuse(fileName, "is a directory");
  const auto tooLarge = [&] {
    Refuse(fileName, "holds more than " + std::to_string(bound.limit) +
                         " bytes, more than a file of its kind " + "can hold; it is not read");
  };
  // A file far too long is refused before any of it is read.
  if (!bound.cut && fs::is_regular_file(status)) {
    // Only an early way out. If the size cannot be had, or the file grows after this, the test of
    // read.more after the read still refuses it.
    const auto size = fs::file_size(fileName, ec);
    if (!ec && size > bound.limit) tooLarge();
  }
  formats::FileRead read = formats::ReadFilePrefix(fileName, bound.limit);
  // The cases that refuse need no break, since Refuse throws.
  switch (read.error) {
    case formats::ReadError::None:
      break;
    case formats::ReadError::Missing:
    case formats::ReadError::Unopenable:
      Refuse(fileName, "cannot be read (missing or not allowed)");
    case formats::ReadError::NotRegular:
      Refuse(fileName, "is not a regular file (a pipe, device or socket) and is not read; give a file");
    case formats::ReadError::Unreadable:
      Refuse(fileName, "cannot be read (the read failed)");
    // Here the error means that memory ran out. A file beyond the bound is no error of the read:
    // it shows in read.more.
    case formats::ReadError::TooLarge:
      Refuse(fileName, "cannot be read: out of memory");
  }
  if (read.more && !bound.cut) tooLarge();
  // A member of a local is not moved by a plain return, so the move spares a copy of the whole
  // file.
  return std::move(read.bytes);
}

std::string ReadInput(const std::string& fileName, Kind kind) { return ReadInput(fileName, BoundOf(kind)); }

// Adding 31 before the division rounds to the nearest: 12 gives 3091 / 63 = 49, and 63 gives 255.
// The value must be 0..63; 64 would give 259, which wraps to 3.
std::uint8_t EightBit(std::uint8_t six) { return std::uint8_t((six * 255 + 31) / 63); }

// Undoes EightBit for each of 0..63: 49 gives 3214 / 255 = 12, and 255 gives 63. Other values go
// to the nearest step, so 128 becomes 32.
std::uint8_t SixBit(std::uint8_t eight) { return std::uint8_t((eight * 63 + 127) / 255); }

// Returns a view into the same characters, so it lasts only as long as the text passed in.
std::string_view WithoutBom(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text;
}

std::optional<formats::Rgb8> HexColour(std::string_view text) {
  if (text.starts_with('#')) text.remove_prefix(1);
  unsigned v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
  // Exactly six hex digits must remain after one optional "#". "0x1234" has six characters but
  // stops at the x, since from_chars takes no prefix, and is refused.
  if (text.size() != 6 || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Each cast keeps the low eight bits: "#FF8000" gives red 255, green 128 and blue 0.
  return formats::Rgb8{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

// The palette file is read at the first call and kept in result, so later calls with the same
// result do not read it again.
formats::PaletteColours DrawingPalette(const Options& options, Result& result) {
  if (options.palette.empty()) return formats::kSuitePalette;
  if (!result.drawingPalette) result.drawingPalette = ReadDrawingPalette(options, result);
  return *result.drawingPalette;
}

// Settles the family, refuses pairs that do not fit, then hands over to that family's reader and
// writer. The outputs come back in the Result, and RunConvert writes them.
Result Convert(const std::string& inName, const std::string& in, Kind from, const std::string& outName,
               Kind to, const Options& options) {
  Family family = FamilyOf(from);
  const Family other = FamilyOf(to);
  // A PNG takes its family from the output: to .til it holds tiles, to .gpl a palette. Only PNG to
  // PNG stays Any and is refused next.
  if (family == Family::Any) family = other;
  if (family == Family::Any) Refuse(inName, "a PNG image cannot become a PNG image");
  // Kind::Png may come from --from, from the extension or from another image format's contents, so
  // the signature is checked here before any reader gets the bytes.
  if (from == Kind::Png && !in.starts_with("\x89PNG\r\n\x1A\n"))
    Refuse(
        inName,
        PngRefusal(formats::PngRead{.picture = {}, .error = formats::PngError::NotPng, .reason = {}}, in, 0));
  if (!options.tilesDir.empty() && from != Kind::Tmx && from != Kind::Tmj)
    Refuse(inName, "--tiles DIR takes the tiles of a Tiled map's tilesets; this is not a TMX or JSON map");
  // A PNG output passes this test for every family; maps refuse it in their own case below.
  if (other != Family::Any && other != family)
    Refuse(inName, std::string("holds ") + FamilyName(family) + ", which cannot become " + FamilyName(other) +
                       " (" + outName + ")");
  Result result;
  switch (family) {
    case Family::Tiles:
      // The reader is an argument of the writer, so it finishes first, and a refusal while reading
      // leaves before the writer starts.
      WriteTiles(ReadTiles(inName, in, from, to, options, result), inName, outName, to, options, result);
      break;
    case Family::Palettes:
      WritePalette(ReadPalette(inName, in, from, formats::kSuitePalette, result), outName, to, result);
      break;
    case Family::Maps:
      // A PNG input gets here too, having taken the Maps family from its output.
      if (from == Kind::Png || to == Kind::Png) Refuse(inName, "a map has no PNG form; convert it to TMX");
      ConvertMap(inName, in, from, outName, to, options, result);
      break;
    case Family::Fonts:
      WriteFont(ReadFont(inName, in, from, options, result), outName, to, result);
      break;
    case Family::Any:
      break;
  }
  return result;
}

// Returns 0 when done or after --help and --version, 1 for a refusal or lack of memory, and 2 for
// a wrong command line. args must start after the program's own name, which would otherwise count
// as IN.
int RunConvert(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  Options options;
  std::vector<std::string> names;
  const auto usage = [&](const std::string& what) {
    err << kProgram << ": " << what << " (see --help)\n";
    return 2;
  };
  // Options are taken from left to right, before, between or after the names. A repeated option
  // with a value keeps the last one, and --help or --version ends the scan at once.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--help" || a == "-h") {
      out << kHelp;
      return 0;
    } else if (a == "--version") {
      out << kVersion << "\n";
      return 0;
    } else if (a == "--") {
      // Everything after "--" is a name, so a file called "-a.til" can be given.
      names.insert(names.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
      break;
    } else if (a == "--exact") {
      options.exact = true;
    } else if (a == "--keep-indexes") {
      options.keepIndexes = true;
    } else if (a == "--crop") {
      options.crop = true;
    } else if (a == "--invert") {
      options.invert = true;
    } else if (a == "--palette" || a == "--settings" || a == "--tile" || a == "--from" || a == "--to" ||
               a == "--margin" || a == "--spacing" || a == "--layer" || a == "--tiles") {
      if (!hasValue) return usage(a + " needs a value");
      // The next word is the value whatever it looks like: "--palette --exact" names a palette
      // file "--exact". Stepping i keeps it from being read again as a name.
      const std::string& v = args[++i];
      if (a == "--palette") {
        options.palette = v;
      } else if (a == "--settings") {
        options.settings = v;
      } else if (a == "--layer") {
        options.layer = v;
      } else if (a == "--tiles") {
        options.tilesDir = v;
      } else if (a == "--margin" || a == "--spacing") {
        int n = -1;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // Zero is allowed. "8px" fails because end stops at the p, and "-1" parses but is below
        // the range.
        if (ec != std::errc() || end != v.data() + v.size() || n < 0 || n > 4096)
          return usage(a + " takes a number of pixels 0..4096, not \"" + v + "\"");
        (a == "--margin" ? options.margin : options.spacing) = n;
      } else if (a == "--tile") {
        if (!ParseTileSize(v, options.tileWidth, options.tileHeight))
          return usage("--tile takes WxH, not \"" + v + "\"");
      } else {
        // Only --from and --to are left here. The have flags are set along with the kind because a
        // Kind alone cannot show whether one was given.
        const auto kind = ParseKind(v);
        if (!kind) return usage("no kind \"" + v + "\"");
        (a == "--from" ? options.from : options.to) = *kind;
        (a == "--from" ? options.haveFrom : options.haveTo) = true;
      }
    } else if (a.starts_with("-") && a.size() > 1) {
      return usage("unknown option " + a);
    } else {
      // A lone "-" comes here as well and is an ordinary file name.
      names.push_back(a);
    }
  }
  if (names.size() != 2) return usage("give IN and OUT");
  try {
    const std::string in =
        ReadTold(names[0], options.haveFrom ? std::optional<Kind>(options.from) : std::nullopt);
    // Told again from the bytes now read, since ReadTold returns the contents but not the kind it
    // found.
    Kind from = options.haveFrom ? options.from : InputKind(names[0], in);
    // A ".bmp" whose contents tell nothing has no entry in kExtensions and falls back to a tile.
    // As a PNG, it is refused by Convert instead of being read as tile numbers.
    if (!options.haveFrom && from == Kind::Tile && IsImageExtension(Extension(names[0]))) from = Kind::Png;
    const Kind to = options.haveTo ? options.to : OutputKind(names[1]);
    const Result result = Convert(names[0], in, from, names[1], to, options);
    // An output without bytes counts as a failed encoding. All are checked before the first
    // directory is made or file written.
    for (const Written& w : result.files)
      if (w.bytes.empty()) Refuse(w.name, "could not be encoded");
    std::vector<formats::FileBytes> outputs;
    for (const Written& w : result.files) outputs.push_back({w.name, w.bytes});
    // The directories must be there before the files that go into them. One that already exists
    // gives no error.
    for (const std::string& dir : result.directories) {
      std::error_code ec;
      std::filesystem::create_directories(dir, ec);
      if (ec) Refuse(dir, "cannot be made: " + ec.message());
    }
    std::error_code why;
    // The count of files written is also the index of the first that failed, so it names the file
    // in the refusal.
    const std::size_t written = formats::WriteFilesReplacing(outputs, &why);
    if (written < outputs.size())
      Refuse(outputs[written].name, "cannot be written: " + formats::WriteFailureText(why));
    // Said once each: tilesets that share one image give its note for each of them.
    std::vector<std::string> said;
    // Notes come after the writing, so a refused conversion prints only its refusal. They keep
    // their order and go to err without changing the return value.
    for (const std::string& note : result.notes) {
      if (std::find(said.begin(), said.end(), note) != said.end()) continue;
      said.push_back(note);
      err << kProgram << ": note: " << note << "\n";
    }
  } catch (const Refusal& refusal) {
    err << kProgram << ": " << refusal.file() << ": " << refusal.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    err << kProgram << ": " << names[0] << ": out of memory; nothing was written\n";
    return 1;
  }
  return 0;
}

}  // namespace tilka::convert
