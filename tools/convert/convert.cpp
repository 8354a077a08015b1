// convert.cpp -- tilka-convert's command line: the kinds of the two files, the family
// that converts them, and writing the results.
#include "tools/convert/convert.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <ostream>

#include "formats/safewrite.h"
#include "formats/textnumbers.h"
#include "tools/convert/fonts.h"
#include "tools/convert/maps.h"
#include "tools/convert/palettes.h"
#include "tools/convert/tiles.h"

namespace tilka::convert {

namespace {

constexpr const char* kProgram = "tilka-convert";

constexpr const char* kHelp = R"(usage: tilka-convert IN OUT [options]

Converts the suite's tiles, palettes, maps and fonts to and from the files of other
tools. The kinds are told by the files' contents and extensions; --from and --to name
them where an extension is ambiguous.

Tiles (IN any tile form the suite reads: picture-save tiles and masks, number dumps,
ZUZED pixel text, binary sheets):
  TILE  -> .png        the image drawn through --palette; a sheet as a grid of 10x7
  TILE  -> .til        the tile file the suite saves (a sheet: 70 numbered tile files)
  .png  -> .til        an indexed PNG of 2x2..60x60 keeps its indexes; a true-colour one
                       takes the nearest --palette colours (transparent pixels colour 0)
  .png  -> .til --tile WxH   a grid of WxH tiles, one numbered tile file each
  .png  -> --to sheet  a grid of 10x7 square images of 1..35 pixels as a binary sheet
  .gfx <-> .png        a picture of display memory, rows of 320 pixels (as tilka.gfx)
Palettes (.pal: any of the suite's three forms; written in the text form it saves):
  .pal <-> .gpl (GIMP), JASC (--to jasc / read by its header), .hex, .png (a swatch of
  16x16 colours), and the suite's forms (--to pal, pal-words, pal-picture); 6-bit values
  are shown as v x 255 / 63 rounded, and taken back to the nearest 6-bit value
Maps:
  .map  -> .tmx --settings FILE   one CSV-encoded layer and one tileset; the tileset
                       image OUT-tiles.png holds the tiles of the settings' tile directory
                       in the map editor's order (tile numbers kept; 0 is no tile)
  .map  -> .csv        the rows of tile numbers, top row first
  .tmx, .csv -> .map   the map file the suite saves
Fonts:
  .qbf <-> .bdf        the 732-byte font (codes 32..123); others are left out with a note
  .qbf <-> .png        a sheet of the glyphs, 16x6 cells of 8x8

Options:
  --palette FILE   the colours tiles are drawn through or mapped to (any palette kind;
                   the suite's own palette by default)
  --settings FILE  the map editor's settings file (tile directory and tile size)
  --tile WxH       cut a PNG grid into WxH tiles (the side of a sheet's images)
  --exact          refuse true-colour pixels whose colour is not in the palette
  --from KIND, --to KIND   tile sheet gfx png pal pal-words pal-picture gpl jasc hex map
                   tmx csv font bdf
  --help           this text

Nothing is written when a conversion fails; every output is written beside its name and
renamed over it.
)";

struct KindName {
  const char* name;
  Kind kind;
};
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
    {"csv", Kind::Csv},
    {"font", Kind::Font},
    {"bdf", Kind::Bdf},
};

enum class Family { Tiles, Palettes, Maps, Fonts, Any };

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
    case Kind::Csv:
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

std::string Extension(const std::string& name) {
  std::string ext = std::filesystem::path(name).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

std::optional<Kind> KindOfExtension(const std::string& name) {
  static const std::pair<const char*, Kind> table[] = {
      {".png", Kind::Png}, {".pal", Kind::Palette}, {".gpl", Kind::Gpl}, {".hex", Kind::Hex},
      {".map", Kind::Map}, {".tmx", Kind::Tmx},     {".csv", Kind::Csv}, {".qbf", Kind::Font},
      {".bdf", Kind::Bdf}, {".gfx", Kind::Screen},
  };
  const std::string ext = Extension(name);
  for (const auto& [e, kind] : table)
    if (ext == e) return kind;
  return std::nullopt;
}

Kind InputKind(const std::string& name, std::string_view bytes) {
  std::string_view text = bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (text.starts_with("\x89PNG\r\n\x1A\n")) return Kind::Png;
  if (text.starts_with("GIMP Palette")) return Kind::Gpl;
  if (text.starts_with("JASC-PAL")) return Kind::Jasc;
  if (text.starts_with("STARTFONT")) return Kind::Bdf;
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos &&
      (text.substr(first, 5) == "<?xml" || text.substr(first, 4) == "<map"))
    return Kind::Tmx;
  return KindOfExtension(name).value_or(Kind::Tile);
}

Kind OutputKind(const std::string& name) { return KindOfExtension(name).value_or(Kind::Tile); }

std::optional<Kind> ParseKind(std::string_view word) {
  for (const auto& k : kKinds)
    if (word == k.name) return k.kind;
  return std::nullopt;
}

bool ParseTileSize(std::string_view text, int& w, int& h) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  const auto number = [](std::string_view s, int& v) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && v >= 1 && v <= 4096;
  };
  return number(text.substr(0, x), w) && number(text.substr(x + 1), h);
}

}  // namespace

void Refuse(const std::string& file, const std::string& what) { throw Refusal(file, what); }

std::string ReadInput(const std::string& fileName) {
  std::error_code ec;
  if (std::filesystem::is_directory(fileName, ec)) Refuse(fileName, "is a directory");
  auto bytes = formats::ReadWholeFile(fileName);
  if (!bytes) Refuse(fileName, "cannot be read (missing or not allowed)");
  return std::move(*bytes);
}

std::uint8_t EightBit(std::uint8_t six) { return std::uint8_t((six * 255 + 31) / 63); }

std::uint8_t SixBit(std::uint8_t eight) {
  const int low = eight * 63 / 255;
  const int high = std::min(low + 1, 63);
  return std::uint8_t(
      std::abs(EightBit(std::uint8_t(high)) - eight) < std::abs(EightBit(std::uint8_t(low)) - eight) ? high
                                                                                                     : low);
}

formats::PaletteColours DrawingPalette(const Options& options) {
  if (options.palette.empty()) return formats::kSuitePalette;
  const std::string bytes = ReadInput(options.palette);
  Kind kind = InputKind(options.palette, bytes);
  if (FamilyOf(kind) != Family::Palettes && kind != Kind::Png) kind = Kind::Palette;
  Result ignored;
  return ReadPalette(options.palette, bytes, kind, formats::kSuitePalette, ignored);
}

Result Convert(const std::string& inName, const std::string& in, Kind from, const std::string& outName,
               Kind to, const Options& options) {
  Family family = FamilyOf(from);
  const Family other = FamilyOf(to);
  if (family == Family::Any) family = other;
  if (family == Family::Any) Refuse(outName, "a PNG image cannot become a PNG image");
  if (other != Family::Any && other != family)
    Refuse(inName, std::string("holds ") + FamilyName(family) + ", which cannot become " + FamilyName(other) +
                       " (" + outName + ")");
  Result result;
  switch (family) {
    case Family::Tiles:
      WriteTiles(ReadTiles(inName, in, from, to, options, result), outName, to, options, result);
      break;
    case Family::Palettes:
      WritePalette(ReadPalette(inName, in, from, formats::kSuitePalette, result), outName, to, result);
      break;
    case Family::Maps:
      if (from == Kind::Png || to == Kind::Png) Refuse(inName, "a map has no PNG form; convert it to TMX");
      WriteMap(ReadMap(inName, in, from), outName, to, options, result);
      break;
    case Family::Fonts:
      WriteFont(ReadFont(inName, in, from, result), outName, to, result);
      break;
    case Family::Any:
      break;
  }
  return result;
}

int RunConvert(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  Options options;
  std::vector<std::string> names;
  const auto usage = [&](const std::string& what) {
    err << kProgram << ": " << what << " (see --help)\n";
    return 2;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--help" || a == "-h") {
      out << kHelp;
      return 0;
    } else if (a == "--exact") {
      options.exact = true;
    } else if (a == "--palette" || a == "--settings" || a == "--tile" || a == "--from" || a == "--to") {
      if (!hasValue) return usage(a + " needs a value");
      const std::string& v = args[++i];
      if (a == "--palette") {
        options.palette = v;
      } else if (a == "--settings") {
        options.settings = v;
      } else if (a == "--tile") {
        if (!ParseTileSize(v, options.tileWidth, options.tileHeight))
          return usage("--tile takes WxH, not \"" + v + "\"");
      } else {
        const auto kind = ParseKind(v);
        if (!kind) return usage("no kind \"" + v + "\"");
        (a == "--from" ? options.from : options.to) = *kind;
        (a == "--from" ? options.haveFrom : options.haveTo) = true;
      }
    } else if (a.starts_with("--")) {
      return usage("no option " + a);
    } else {
      names.push_back(a);
    }
  }
  if (names.size() != 2) return usage("give IN and OUT");
  try {
    const std::string in = ReadInput(names[0]);
    const Kind from = options.haveFrom ? options.from : InputKind(names[0], in);
    const Kind to = options.haveTo ? options.to : OutputKind(names[1]);
    const Result result = Convert(names[0], in, from, names[1], to, options);
    for (const Written& w : result.files)
      if (w.bytes.empty()) Refuse(w.name, "could not be encoded");
    std::vector<formats::FileBytes> outputs;
    for (const Written& w : result.files) outputs.push_back({w.name, w.bytes});
    std::error_code why;
    const std::size_t written = formats::WriteFilesReplacing(outputs, &why);
    if (written < outputs.size())
      Refuse(outputs[written].name, "cannot be written: " + formats::WriteFailureText(why));
    for (const std::string& note : result.notes) err << kProgram << ": note: " << note << "\n";
  } catch (const Refusal& refusal) {
    err << kProgram << ": " << refusal.file() << ": " << refusal.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tilka::convert
