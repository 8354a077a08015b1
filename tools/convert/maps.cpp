// maps.cpp -- maps to and from TMX and CSV; TMX is read with expat.
#include "tools/convert/maps.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "formats/fileread.h"
#include "formats/listing.h"
#include "formats/settingsfile.h"
#include "tools/convert/packed.h"
#include "tools/convert/tiled.h"
#include "tools/convert/tiles.h"

namespace tilka::convert {

namespace {

namespace fs = std::filesystem;
using formats::MapData;

constexpr int kTilesetColumns = 16;
// The largest number a map's 16-bit signed cell can hold, and so also the most tiles a set can
// number.
constexpr int kMaxTileNumber = 32767;

const char* MapErrorText(formats::MapError error) {
  switch (error) {
    case formats::MapError::None:
      return "";
    case formats::MapError::EndsEarly:
      return "ends before the cells its size asks for";
    case formats::MapError::NotANumber:
      return "a field is not a number within 16 bits";
    case formats::MapError::BadSize:
      return "a width or height outside 1..999";
  }
  return "";
}

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Takes the sizes as long so that they are checked before being narrowed to the map's 16-bit
// fields. A missing or malformed TMX attribute arrives as -1 and is refused here.
void CheckSize(const std::string& name, long w, long h) {
  if (w < 1 || h < 1 || w > formats::kMapMaxSide || h > formats::kMapMaxSide)
    Refuse(name, "a map of " + std::to_string(w) + "x" + std::to_string(h) +
                     " is outside the sizes 1x1 to 999x999");
}

// A map's cells are stored column by column, while CSV and Tiled's forms run row by row. In a map
// 5 high, cell (2, 1) is at 2 * 5 + 1 = 11. Copying rows straight into `cells` would mix up the
// map, so the readers and writers of those forms go through this.
std::size_t At(const MapData& map, int x, int y) {
  return std::size_t(x) * std::size_t(map.height) + std::size_t(y);
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Integers separated by commas (and blanks or line ends); a comma after the last is allowed.
template <typename Take>
bool ReadRow(std::string_view row, Take take) {
  // Hands each number to `take`, which may return false to stop the row. "1, 2,3," passes; "1,,2"
  // fails because no number starts at the second comma. Line ends count as blanks, so the whole
  // text of a TMX layer can be read as a single row.
  while (true) {
    while (!row.empty() && Blank(row.front())) row.remove_prefix(1);
    if (row.empty()) return true;
    long v = 0;
    const auto [end, ec] = std::from_chars(row.data(), row.data() + row.size(), v);
    if (ec != std::errc() || end == row.data() || !take(v)) return false;
    row.remove_prefix(std::size_t(end - row.data()));
    while (!row.empty() && Blank(row.front())) row.remove_prefix(1);
    if (row.empty()) return true;
    if (row.front() != ',') return false;
    row.remove_prefix(1);
  }
}

// Splits at either line-end character, so CR LF gives an empty piece between the two, which is
// dropped like a blank line. Row numbers therefore count the rows with content.
std::vector<std::string_view> RowsOf(std::string_view text) {
  std::vector<std::string_view> rows;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view row = text.substr(0, end);
    if (row.find_first_not_of(" \t") != std::string_view::npos) rows.push_back(row);
    // Without this break npos + 1 would wrap to 0, nothing would be removed and the loop would not
    // end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return rows;
}

// A CSV grid of tile numbers. Tiled's CSV export counts from 0 with -1 for an empty cell:
// it is told by its -1 cells (and no number below), or by the kind TiledCsv, and read
// one higher; in any other CSV a negative number is refused with its place.
MapData ReadCsv(const std::string& name, std::string_view text, Kind from, bool told, Result& result) {
  // Works in three passes: the numbers are parsed, then the convention is settled from the lowest
  // of them, then they are checked and stored. The convention cannot be known earlier, as the
  // first -1 may stand in the last row.
  const auto rows = RowsOf(WithoutBom(text));
  if (rows.empty()) Refuse(name, "holds no rows");
  std::vector<std::vector<long>> cells;
  long lowest = 0;
  std::size_t flipped = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<long> row;
    const bool ok = ReadRow(rows[r], [&](long v) {
      // Tiled's export keeps a tile's flips in the top bits of its number, as its maps do.
      if (v > 32767 && v <= 0xFFFFFFFFL && (std::uint32_t(v) & kFlipBits) != 0 &&
          (std::uint32_t(v) & ~kFlipBits) <= 32767) {
        // With Tiled's horizontal flip in the top bit, 2147483653 (0x80000005) becomes 5. The
        // number must also lie within 0..32767 once the flips are gone, else it is left as it is
        // and refused below.
        v = long(std::uint32_t(v) & ~kFlipBits);
        ++flipped;
      }
      if (v < -32768 || v > 32767) return false;
      row.push_back(v);
      // `lowest` starts at 0, so it ends at -1 exactly when some cell is -1 and none is lower.
      lowest = std::min(lowest, v);
      return true;
    });
    if (!ok)
      Refuse(name, "row " + std::to_string(r + 1) + ": not whole numbers within 16 bits separated by commas");
    // Each row must be as long as the first, because the loops below take the map's width from row
    // 1 and index the other rows by it.
    if (!cells.empty() && row.size() != cells[0].size())
      Refuse(name, "row " + std::to_string(r + 1) + " holds " + std::to_string(row.size()) +
                       " cells, row 1 " + std::to_string(cells[0].size()));
    cells.push_back(std::move(row));
    // A thousand rows are enough to know the map is too high. CheckSize refuses it by the full row
    // count, so the rows not parsed here are not missed.
    if (cells.size() > std::size_t(formats::kMapMaxSide)) break;
  }
  CheckSize(name, long(cells[0].size()), long(rows.size()));
  // The guess is made only when the user did not give --from. With --from csv a -1 stays an error,
  // and a lowest number of -2 is not taken for Tiled's form either.
  const bool tiled = from == Kind::TiledCsv || (!told && lowest == -1);
  const long floor = tiled ? -1 : 0;
  // In Tiled's form 32767 is refused too, as it is stored one higher and 32768 does not fit a
  // 16-bit cell.
  for (std::size_t r = 0; r < cells.size(); ++r)
    for (std::size_t c = 0; c < cells[r].size(); ++c)
      if (cells[r][c] < floor || (tiled && cells[r][c] + 1 > 32767))
        Refuse(name, "line " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ": " +
                         std::to_string(cells[r][c]) +
                         (tiled ? " is no tile number of Tiled's CSV export (-1 and up)"
                                : " is no tile number (0 and up; Tiled's CSV export, 0-based with -1 for "
                                  "empty, is read with --from tiled-csv)"));
  if (tiled && from != Kind::TiledCsv)
    result.notes.push_back(name +
                           ": read as Tiled's CSV export (tile numbers from 0, -1 for an empty cell): "
                           "each number taken one higher");
  else if (!tiled && !told)
    result.notes.push_back(
        name +
        ": read as the suite's own tile numbers (0 the blank tile); a CSV exported by Tiled "
        "without an empty cell counts from 0 and needs --from tiled-csv");
  if (flipped > 0)
    result.notes.push_back(name + ": " + std::to_string(flipped) +
                           " flipped or rotated tiles taken unflipped (the map editor draws tiles one way)");
  MapData map{.width = std::int16_t(cells[0].size()), .height = std::int16_t(cells.size()), .cells = {}};
  map.cells.resize(std::size_t(map.width) * std::size_t(map.height));
  // The parsed rows are row by row and the map column by column. The shift turns Tiled's -1 into
  // 0, the blank tile, and its tile 0 into 1.
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x)
      map.cells[At(map, x, y)] = std::int16_t(cells[std::size_t(y)][std::size_t(x)] + (tiled ? 1 : 0));
  return map;
}

// --- TMX ---------------------------------------------------------------------------------

// The largest tileset image taken, in pixels (4096 x 4096).
constexpr std::size_t kMaxTilesetPixels = std::size_t(1) << 24;

// What the expat callbacks share, reached through the parser's user data. An element is either on
// `open` or counted in `skip`, never both, which lets EndElement undo exactly what StartElement
// did. `file` is the result handed on once parsing ends without an error.
struct TmxState {
  XML_Parser parser = nullptr;
  std::string error;
  TiledMap file;
  std::vector<std::string> open;  // the elements open, outermost first
  int skip = 0;                   // > 0 inside an element that is ignored whole
  bool inData = false;
  long tileId = -1;                 // the <tile> of a tileset being read
  bool tsx = false;                 // a tileset file: its root is <tileset>
  std::vector<std::string> groups;  // the names of the layer groups open
};

// A layer "ground" inside group "a" inside group "b" gets the path "b/a/ground", the form that
// --layer is compared with.
std::string LayerPath(const std::vector<std::string>& groups, const std::string& name) {
  std::string path;
  for (const std::string& g : groups) path += g + "/";
  return path + name;
}

// Expat passes names and values in turns, ended by a null pointer. The strings belong to the
// parser and last only for the callback, so values that are kept are copied through Text or into a
// string.
const char* Attribute(const XML_Char** attributes, std::string_view key) {
  for (int i = 0; attributes[i] != nullptr; i += 2)
    if (key == attributes[i]) return attributes[i + 1];
  return nullptr;
}

// An absent attribute gives `otherwise`, but a malformed one gives -1 whatever the default. A
// margin of "x" is thus told apart from no margin, and TilesetTiles refuses it.
long Number(const char* text, long otherwise = -1) {
  if (text == nullptr) return otherwise;
  long v = -1;
  const std::string_view s(text);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() ? v : -1;
}

std::string Text(const char* text) { return text == nullptr ? std::string() : std::string(text); }

// Keeps the first reason, since expat may still make a callback after it has been told to stop.
// The stop makes XML_Parse fail, and ParseTmx then reports this text instead of expat's message
// about an aborted parse.
void Stop(TmxState& s, std::string what) {
  if (s.error.empty()) s.error = std::move(what);
  XML_StopParser(s.parser, XML_FALSE);
}

// Sets skip to 1 for the element itself; StartElement then takes it off `open` again, and its
// children only raise and lower the count.
void Ignore(TmxState& s, const std::string& what) {
  LeaveOut(s.file.ignored, what);
  s.skip = 1;
}

// Zero is the true default for margin and spacing; for columns it means "not said". A missing
// tilecount is -1, because 0 would be a claim that TilesetTiles compares with the image.
void ReadTilesetAttributes(TiledTileset& t, const XML_Char** attributes) {
  t.name = Text(Attribute(attributes, "name"));
  t.tileWidth = Number(Attribute(attributes, "tilewidth"), 0);
  t.tileHeight = Number(Attribute(attributes, "tileheight"), 0);
  t.margin = Number(Attribute(attributes, "margin"), 0);
  t.spacing = Number(Attribute(attributes, "spacing"), 0);
  t.columns = Number(Attribute(attributes, "columns"), 0);
  t.tileCount = Number(Attribute(attributes, "tilecount"), -1);
}

// Takes what it needs from each opening tag by its name and its parent's. On return the element is
// either still on `open` or, with skip at 1 or more, not there; a new branch must keep to this or
// the later end tags will close the wrong elements.
void XMLCALL StartElement(void* user, const XML_Char* name, const XML_Char** attributes) {
  auto& s = *static_cast<TmxState*>(user);
  const std::string element(name);
  // The depth is the open elements plus the levels inside an ignored one, so nesting within
  // ignored content is limited as well. The 65th level is refused.
  if (s.open.size() + std::size_t(s.skip) >= std::size_t(kMaxNesting))
    return Stop(s, "line " + std::to_string(XML_GetCurrentLineNumber(s.parser)) +
                       ": elements nested deeper than " + std::to_string(kMaxNesting));
  if (s.skip > 0) {
    ++s.skip;
    return;
  }
  const std::string parent = s.open.empty() ? "" : s.open.back();
  s.open.push_back(element);
  // The root decides whether this is the right kind of file: a tileset file must begin with a
  // tileset and a map file with a map. A tileset root has no first tile number; the map that names
  // it supplies that.
  if (s.open.size() == 1) {
    if (s.tsx) {
      if (element != "tileset") return Stop(s, "not a tileset file (its root is <" + element + ">)");
      s.file.tilesets.emplace_back();
      ReadTilesetAttributes(s.file.tilesets.back(), attributes);
      return;
    }
    if (element != "map") return Stop(s, "not a TMX map (its root is <" + element + ">)");
    if (const char* o = Attribute(attributes, "orientation")) s.file.orientation = o;
    s.file.infinite = Text(Attribute(attributes, "infinite")) == "1";
    s.file.width = Number(Attribute(attributes, "width"));
    s.file.height = Number(Attribute(attributes, "height"));
    return;
  }
  // Holds for embedded tilesets and for references to a file. A reference normally carries just
  // its first number and source; TilesetTiles loads the rest when tiles are asked for.
  if (element == "tileset" && parent == "map") {
    TiledTileset t;
    t.firstGid = Number(Attribute(attributes, "firstgid"));
    if (t.firstGid < 1) return Stop(s, "a tileset without a first tile number");
    t.source = Text(Attribute(attributes, "source"));
    ReadTilesetAttributes(t, attributes);
    s.file.tilesets.push_back(std::move(t));
  } else if (element == "image" && parent == "tileset" && !s.file.tilesets.empty()) {
    s.file.tilesets.back().image = Text(Attribute(attributes, "source"));
    s.file.tilesets.back().trans = Text(Attribute(attributes, "trans"));
  } else if (element == "tile" && parent == "tileset") {
    // Remembered for the image element inside this tile, which has no id of its own.
    s.tileId = Number(Attribute(attributes, "id"));
  } else if (element == "image" && parent == "tile" && !s.file.tilesets.empty()) {
    s.file.tilesets.back().tileImages.emplace_back(s.tileId, Text(Attribute(attributes, "source")));
    // A tileset has one transparent colour here, so for a collection of images the first one given
    // by an image is used for all of them.
    if (s.file.tilesets.back().trans.empty())
      s.file.tilesets.back().trans = Text(Attribute(attributes, "trans"));
  } else if (element == "layer") {
    // The parent is not tested, so a layer inside groups is read like one directly under the map;
    // just its path differs.
    TiledLayer layer;
    layer.name = Text(Attribute(attributes, "name"));
    layer.path = LayerPath(s.groups, layer.name);
    layer.width = Number(Attribute(attributes, "width"));
    layer.height = Number(Attribute(attributes, "height"));
    s.file.layers.push_back(std::move(layer));
  } else if (element == "data" && parent == "layer") {
    // The parent is a layer, whose own start has just added an entry, so back() is that layer.
    s.file.layers.back().encoding = Text(Attribute(attributes, "encoding"));
    s.file.layers.back().compression = Text(Attribute(attributes, "compression"));
    s.inData = true;
  } else if (element == "tile" && parent == "data") {
    // The oldest layer form has one tile element a cell. A missing, malformed or negative number
    // counts as an empty cell, so the cells after it keep their places.
    const long gid = Number(Attribute(attributes, "gid"), 0);
    s.file.layers.back().gids.push_back(std::uint32_t(gid < 0 ? 0 : gid));
  } else if (element == "chunk" && parent == "data") {
    // The content of a chunk is skipped; the mark is enough, as ReadTmx refuses a chosen layer
    // that has it.
    s.file.layers.back().chunks = true;
    s.skip = 1;
  } else if (element == "property" && parent == "properties" && s.open.size() == 3 &&
             Text(Attribute(attributes, "name")) == kOffsetProperty) {
    // Three open elements mean map, properties, property, so a property of the same name on a
    // layer or tileset does not change the offset.
    s.file.offset = Number(Attribute(attributes, "value"), 0);
  } else if (element == "properties") {
    // The map's own properties are looked through for the tile offset; the others are
    // editor data the suite has no place for.
    if (s.open.size() != 2 || s.tsx) Ignore(s, "properties");
  } else if (element == "property") {
    Ignore(s, "properties");
  } else if (element == "objectgroup") {
    Ignore(s, parent == "tile" ? "tile collision shapes" : "object groups");
  } else if (element == "imagelayer") {
    Ignore(s, "image layers");
  } else if (element == "animation") {
    Ignore(s, "tile animations");
  } else if (element == "group") {
    s.groups.push_back(Text(Attribute(attributes, "name")));  // its tile layers are read like the others
  } else if (element == "map" || element == "tileset") {
  } else {
    // These leave no note, unlike the elements passed to Ignore, as they hold nothing the user
    // would look for in the converted map.
    s.skip = 1;  // the editor's own settings: grid, wang sets, terrains, offsets
  }
  // Takes back the push made at the top, since the end tag of an ignored element returns early in
  // EndElement and pops nothing. With one child, skip runs 1, 2, 1, 0.
  if (s.skip > 0) s.open.pop_back();
}

void XMLCALL EndElement(void* user, const XML_Char* name) {
  auto& s = *static_cast<TmxState*>(user);
  // While skip is above 0 the end tag belongs to ignored content; the tag that brings it to 0 is
  // that of the ignored element itself.
  if (s.skip > 0) {
    --s.skip;
    return;
  }
  if (!s.open.empty()) s.open.pop_back();
  const std::string_view element(name);
  if (element == "data") s.inData = false;
  // Groups within ignored elements do not get here, so each pop matches a name pushed by
  // StartElement.
  if (element == "group" && !s.groups.empty()) s.groups.pop_back();
  if (element == "tile" && !s.inData) s.tileId = -1;
}

void XMLCALL Characters(void* user, const XML_Char* text, int length) {
  auto& s = *static_cast<TmxState*>(user);
  // Expat may deliver one text in several pieces, so they are appended. For layers of tile
  // elements this gathers the white space between them, which LayerGids does not look at.
  if (s.inData && s.skip == 0 && !s.file.layers.empty())
    s.file.layers.back().text.append(text, std::size_t(length));
}

TiledMap ParseTmx(const std::string& name, const std::string& bytes, bool tsx) {
  TmxState s;
  s.tsx = tsx;
  s.parser = XML_ParserCreate(nullptr);
  if (s.parser == nullptr) Refuse(name, "out of memory");
  XML_SetUserData(s.parser, &s);
  XML_SetElementHandler(s.parser, StartElement, EndElement);
  XML_SetCharacterDataHandler(s.parser, Characters);
  // XML_Parse takes its length as an int, so a text that would not fit is not handed over. The
  // whole text goes in one call, marked as the last.
  const bool parsed = bytes.size() <= std::size_t(0x7FFFFFFF) &&
                      XML_Parse(s.parser, bytes.data(), int(bytes.size()), XML_TRUE) == XML_STATUS_OK;
  // An error already set by Stop says more than expat's code and is kept. The parser must still
  // exist here, as the line and code are asked of it.
  if (!parsed && s.error.empty())
    s.error = "line " + std::to_string(XML_GetCurrentLineNumber(s.parser)) + ": " +
              XML_ErrorString(XML_GetErrorCode(s.parser));
  // Freed before Refuse, which throws; nothing else owns the parser.
  XML_ParserFree(s.parser);
  if (!s.error.empty()) Refuse(name, s.error);
  return std::move(s.file);
}

// A Tiled map or tileset in either form, gzipped or not; JSON is told by its first
// bracket.
TiledMap ParseTiled(const std::string& name, const std::string& raw, bool tileset) {
  // Declared outside the branch because `bytes` and `text` below refer to it until the parse is
  // done.
  std::string unpacked;
  if (IsGzip(raw)) {
    Unpacked u = Unpack(raw, Packing::Gzip, kMaxMapTextBytes);
    if (!u.error.empty()) Refuse(name, "a gzip-compressed file: " + u.error);
    unpacked = std::move(u.bytes);
  }
  const std::string& bytes = IsGzip(raw) ? unpacked : raw;
  const std::string_view text = WithoutBom(bytes);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && (text[first] == '{' || text[first] == '['))
    return ParseTiledJson(name, text, tileset);
  // Expat gets the bytes with their byte-order mark, which it understands itself; the text without
  // it is for finding the first bracket and for the JSON reader.
  return ParseTmx(name, bytes, tileset);
}

std::string Quoted(const std::vector<std::string>& names) {
  std::string list;
  for (const auto& n : names) list += (list.empty() ? "\"" : ", \"") + n + "\"";
  return list;
}

// The global tile numbers of a layer, row by row, flags and all.
std::vector<std::uint32_t> LayerGids(const std::string& name, const TiledLayer& layer, std::size_t cells) {
  const std::string& enc = layer.encoding;
  // Without an encoding the cells were gathered from tile elements during the parse. Their count
  // is not checked here but by ReadTmx.
  if (enc.empty()) {
    if (!layer.compression.empty()) Refuse(name, "layer data compressed without base64");
    return layer.gids;
  }
  if (enc == "csv") {
    if (!layer.compression.empty()) Refuse(name, "CSV layer data marked compressed");
    std::vector<std::uint32_t> gids;
    gids.reserve(cells);
    std::string fault;
    const bool ok = ReadRow(std::string_view(layer.text), [&](long gid) {
      if (gid < 0 || gid > 0xFFFFFFFFL) return false;
      // Stops at the first cell too many, so the list does not grow past the map's size whatever
      // the text holds. The fault is kept apart because ReadRow returns false for this and for
      // malformed text alike.
      if (gids.size() >= cells) {
        fault = "more cells than the map's " + std::to_string(cells);
        return false;
      }
      gids.push_back(std::uint32_t(gid));
      return true;
    });
    // Tested before `ok`, which is false in this case too and would give the wrong reason. Too few
    // cells pass here and are refused in ReadTmx.
    if (!fault.empty()) Refuse(name, "layer \"" + layer.name + "\": " + fault);
    if (!ok)
      Refuse(name, "layer \"" + layer.name + "\": CSV data that are not tile numbers separated by commas");
    return gids;
  }
  if (enc != "base64")
    Refuse(name, "layer \"" + layer.name + "\": data encoded as \"" + enc + "\", not CSV or base64");
  auto raw = Base64Decode(layer.text);
  if (!raw) Refuse(name, "layer \"" + layer.name + "\": base64 data with a character outside base64");
  // Four bytes a cell: a map of 10 x 10 has 400. The figure is also the limit given to Unpack, so
  // that packed data need not be unpacked beyond what the map can use.
  const std::size_t expected = cells * 4;
  if (!layer.compression.empty()) {
    Packing packing = Packing::Zlib;
    if (layer.compression == "gzip")
      packing = Packing::Gzip;
    else if (layer.compression == "zstd")
      packing = Packing::Zstd;
    else if (layer.compression != "zlib")
      Refuse(name, "layer \"" + layer.name + "\": compression \"" + layer.compression +
                       "\" (zlib, gzip and zstd are read)");
    Unpacked u = Unpack(*raw, packing, expected);
    if (!u.error.empty())
      Refuse(name, "layer \"" + layer.name + "\": " + layer.compression + " data: " + u.error);
    raw = std::move(u.bytes);
  }
  // The loop below reads exactly cells * 4 bytes, so any other length must be refused first.
  if (raw->size() != expected)
    Refuse(name, "layer \"" + layer.name + "\": " + std::to_string(raw->size() / 4) + " cells for a map of " +
                     std::to_string(cells));
  std::vector<std::uint32_t> gids(cells);
  for (std::size_t i = 0; i < cells; ++i) {
    // The numbers are little-endian whatever the machine: bytes 01 01 00 00 give 257. They are
    // read as unsigned char because a plain char of 0x80 or more could be negative and would fill
    // the upper bits.
    const auto* b = reinterpret_cast<const unsigned char*>(raw->data() + i * 4);
    gids[i] = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
              std::uint32_t(b[3]) << 24;
  }
  return gids;
}

// The tile layer --layer names: by its name or its path through the groups, or else by
// its number in the file; a name that several layers carry is refused with them.
const TiledLayer* ChosenLayer(const std::string& name, const TiledMap& tmx, const std::string& wanted) {
  std::vector<std::string> paths;
  for (const auto& l : tmx.layers) paths.push_back(l.path);
  if (wanted.empty()) {
    // The caller has refused a map without tile layers, so without --layer there is either exactly
    // one or a choice that the user must make.
    if (tmx.layers.size() == 1) return &tmx.layers.front();
    Refuse(name, "holds " + std::to_string(tmx.layers.size()) + " tile layers (" + Quoted(paths) +
                     "); a map file keeps one: choose it with --layer NAME, GROUP/NAME or its number");
  }
  std::vector<std::size_t> matches;
  // A layer outside groups has a path equal to its name; the single test of both adds it once.
  // Names come before numbers, so a layer called "2" is found by its name even if it is not the
  // second.
  for (std::size_t i = 0; i < tmx.layers.size(); ++i)
    if (tmx.layers[i].path == wanted || tmx.layers[i].name == wanted) matches.push_back(i);
  if (matches.size() == 1) return &tmx.layers[matches.front()];
  if (matches.size() > 1) {
    std::string list;
    for (std::size_t i : matches)
      list += (list.empty() ? "" : ", ") + std::string("layer ") + std::to_string(i + 1) + " \"" + paths[i] +
              "\"";
    Refuse(name, std::to_string(matches.size()) + " tile layers are named \"" + wanted + "\" (" + list +
                     "); choose one with --layer and its number or GROUP/NAME");
  }
  std::size_t number = 0;
  // Reached when no name matches. The number counts from 1 in the file's order and must be the
  // whole text, so "2x" is not layer 2.
  const auto [end, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
  if (ec == std::errc() && end == wanted.data() + wanted.size() && number >= 1 && number <= tmx.layers.size())
    return &tmx.layers[number - 1];
  Refuse(name, "holds no tile layer \"" + wanted + "\"; its tile layers are " + Quoted(paths) +
                   (ec == std::errc() && end == wanted.data() + wanted.size()
                        ? " (numbered 1 to " + std::to_string(tmx.layers.size()) + ")"
                        : ""));
}

// One note for everything of the editor's that a map file has no place for.
void NoteIgnored(const std::string& name, const TiledMap& tmx, Result& result) {
  if (tmx.ignored.empty()) return;
  std::string list;
  // Joins the kinds as a sentence would: two become "a and b", three "a, b and c".
  for (std::size_t i = 0; i < tmx.ignored.size(); ++i)
    list += (i == 0 ? "" : i + 1 == tmx.ignored.size() ? " and " : ", ") + tmx.ignored[i];
  result.notes.push_back(name + ": " + list + " left out (a map file keeps one layer of tile numbers)");
}

// Checks what rules the whole map out, picks the layer, and then turns its global numbers into
// cells. The size is checked before the narrowing and the allocation below, and before LayerGids
// computes byte counts from it.
MapData ReadTmx(const std::string& name, const TiledMap& tmx, const Options& options, Result& result) {
  if (tmx.orientation != "orthogonal")
    Refuse(name, std::string(tmx.orientation == "isometric" ? "an " : "a ") + tmx.orientation +
                     " map: the map editor lays its tiles on a square grid, so it cannot be converted");
  if (tmx.infinite)
    Refuse(name,
           "an infinite map (its layers are chunks) cannot be converted; in Tiled, untick \"Infinite\" "
           "in the map's properties and save it again");
  if (tmx.layers.empty()) Refuse(name, "holds no tile layer");
  const TiledLayer* layer = ChosenLayer(name, tmx, options.layer);
  if (layer->chunks) Refuse(name, "an infinite map (its layers are chunks) cannot be converted");
  CheckSize(name, tmx.width, tmx.height);
  if (layer->width != tmx.width || layer->height != tmx.height)
    Refuse(name, "layer \"" + layer->name + "\" of " + Size(int(layer->width), int(layer->height)) +
                     " in a map of " + Size(int(tmx.width), int(tmx.height)));
  MapData map{.width = std::int16_t(tmx.width), .height = std::int16_t(tmx.height), .cells = {}};
  map.cells.resize(std::size_t(map.width) * std::size_t(map.height));
  const std::vector<std::uint32_t> gids = LayerGids(name, *layer, map.cells.size());
  if (gids.size() != map.cells.size())
    Refuse(name, "layer \"" + layer->name + "\": data of " + std::to_string(gids.size()) +
                     " cells for a map of " + Size(map.width, map.height));
  // Stays 0 when the map lists no tilesets; the test against it in the loop then holds for no
  // number, and the cells are taken as they are.
  long lowestFirst = 0;
  for (const auto& t : tmx.tilesets)
    if (lowestFirst == 0 || t.firstGid < lowestFirst) lowestFirst = t.firstGid;
  std::size_t flipped = 0;
  for (std::size_t i = 0; i < gids.size(); ++i) {
    if (gids[i] & kFlipBits) ++flipped;
    // The flips sit in the number's top bits, so they must go before it is compared with anything.
    // A flipped cell keeps its tile and loses its orientation.
    const long gid = long(gids[i] & ~kFlipBits);
    if (gid > 0 && gid < lowestFirst)
      Refuse(name, "cell " + std::to_string(i) + " holds " + std::to_string(gid) +
                       ", a number of no tileset (the first is " + std::to_string(lowestFirst) + ")");
    // WriteTiled writes each number one higher and records an offset of 1, so cell 5 written as 6
    // reads back as 5. Without the property the offset is 0 and the global number is the tile. An
    // empty cell, 0, takes no offset, as it would turn negative.
    const long tile = gid == 0 ? 0 : gid - tmx.offset;
    if (tile < 0 || tile > kMaxTileNumber)
      Refuse(name, "cell " + std::to_string(i) + " holds " + std::to_string(gid) +
                       ", no tile number 0..32767 of the map editor");
    // i runs along the rows: in a map 10 wide, i = 23 is x = 3, y = 2. At then turns this into the
    // column order of the map.
    const int x = int(i % std::size_t(map.width)), y = int(i / std::size_t(map.width));
    map.cells[At(map, x, y)] = std::int16_t(tile);
  }
  if (flipped > 0)
    result.notes.push_back(name + ": " + std::to_string(flipped) +
                           " flipped or rotated tiles taken unflipped (the map editor draws tiles one way)");
  return map;
}

// --- a TMX map's tiles as the map editor's tile files ------------------------------------

std::string Upper(std::string s) {
  // The parameter is unsigned char because toupper is undefined for negative values other than
  // EOF, which a plain char can give for letters outside ASCII.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

// An absolute name is taken as it is; a relative one is resolved against the directory of the file
// that mentions it.
std::string Path(const fs::path& base, const std::string& name) {
  const fs::path p(name);
  return (p.is_absolute() || base.empty() ? p : base / p).string();
}

std::optional<formats::Rgb8> TransColour(const std::string& name, const std::string& trans) {
  // No colour is a normal case and gives nothing; a colour that cannot be read is refused, so that
  // it is not silently drawn as opaque.
  if (trans.empty()) return std::nullopt;
  const auto colour = HexColour(trans);
  if (!colour) Refuse(name, "a tileset's trans colour \"" + trans + "\" is not six hex digits");
  return colour;
}

formats::TileImage ImageOf(const std::string& file, const std::optional<formats::Rgb8>& trans,
                           const formats::PaletteColours& palette, const Options& options, Result& result) {
  // Brings one image file to palette indexes: read within the bound of a PNG, decoded up to
  // kMaxTilesetPixels, then matched to the palette under the --exact and --keep-indexes options.
  const std::string bytes = ReadInput(file, Kind::Png);
  const formats::PngPicture png = DecodeOrRefuse(file, bytes, kMaxTilesetPixels);
  const Matching matching{.exact = options.exact, .keepIndexes = options.keepIndexes, .trans = trans};
  return PngIndexes(file, png, palette, matching, result);
}

// The tiles of every tileset by global number (index 0 unused), and their side.
struct GidTiles {
  int side = 0;
  // An empty entry is a number that no tileset gives; WriteMapTiles fills it with a blank tile.
  std::vector<std::optional<formats::TileImage>> tiles;
};

// Which tilesets the map's cells take tiles from; all of them for a map of empty cells.
std::vector<bool> UsedTilesets(const TiledMap& tmx, const MapData& map) {
  std::vector<bool> used(tmx.tilesets.size(), false);
  std::vector<long> cells;
  // The map's cells had the offset taken off in ReadTmx; adding it back gives the file's own
  // numbers, which the first numbers of the tilesets are counted in. Cells of 0 are passed over.
  for (std::int16_t c : map.cells)
    if (c > 0) cells.push_back(long(c) + tmx.offset);
  std::sort(cells.begin(), cells.end());
  // Leaves one entry for each distinct number, so the search through the tilesets runs once a
  // number and not once a cell.
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  for (long gid : cells) {
    // A number belongs to the tileset of the highest first number at or below it.
    std::size_t owner = tmx.tilesets.size();
    // With tilesets starting at 1 and 101, number 100 belongs to the first and 150 to the second.
    // The tilesets need not be in order, as the highest fitting start is searched for.
    for (std::size_t i = 0; i < tmx.tilesets.size(); ++i)
      if (tmx.tilesets[i].firstGid <= gid &&
          (owner == tmx.tilesets.size() || tmx.tilesets[i].firstGid > tmx.tilesets[owner].firstGid))
        owner = i;
    if (owner < used.size()) used[owner] = true;
  }
  // A map of empty cells names no tileset; without this, all would be dropped and the tiles asked
  // for with --tiles would be refused as missing.
  if (std::find(used.begin(), used.end(), true) == used.end()) used.assign(used.size(), true);
  return used;
}

GidTiles TilesetTiles(const std::string& name, TiledMap& tmx, const MapData& map, const Options& options,
                      Result& result) {
  const fs::path mapDir = fs::path(name).parent_path();
  const formats::PaletteColours palette = DrawingPalette(options, result);
  GidTiles out;
  // Only the tilesets the layer's cells use must suit the map editor; the others are
  // left out, their numbers kept by blank tiles.
  const std::vector<bool> used = UsedTilesets(tmx, map);
  std::vector<std::string> unused;
  for (std::size_t i = 0; i < tmx.tilesets.size(); ++i)
    if (!used[i])
      unused.push_back(tmx.tilesets[i].name.empty() ? tmx.tilesets[i].source : tmx.tilesets[i].name);
  if (!unused.empty())
    result.notes.push_back(name + ": tilesets " + Quoted(unused) +
                           " left out: the layer uses none of their tiles");
  // The unused tilesets go before the files are loaded, so a tileset file that the layer does not
  // need is not opened and cannot stop the conversion by being missing or of another tile size.
  // This changes the caller's map.
  std::vector<TiledTileset> kept;
  for (std::size_t i = 0; i < tmx.tilesets.size(); ++i)
    if (used[i]) kept.push_back(tmx.tilesets[i]);
  tmx.tilesets = std::move(kept);
  std::vector<std::string> sizes;
  for (TiledTileset& t : tmx.tilesets) {
    // An embedded tileset names its image relative to the map's directory. For a tileset file this
    // is replaced below by that file's own directory.
    t.baseDir = mapDir.string();
    if (!t.source.empty()) {
      const std::string file = Path(mapDir, t.source);
      // A tileset file does not know its first number, which is the map's to give. It is saved
      // here because the assignment below replaces the whole entry.
      const long first = t.firstGid;
      TiledMap tsx =
          ParseTiled(file, ReadInput(file, ReadBound{.limit = kMaxTilesetBytes, .cut = false}), true);
      if (tsx.tilesets.empty()) Refuse(file, "holds no tileset");
      t = tsx.tilesets.front();
      t.firstGid = first;
      t.baseDir = fs::path(file).parent_path().string();
      // What was left out inside the tileset file joins the map's list, so NoteIgnored has to run
      // after this to mention it.
      for (const auto& what : tsx.ignored) LeaveOut(tmx.ignored, what);
    }
    sizes.push_back("\"" + t.name + "\" " + Size(int(t.tileWidth), int(t.tileHeight)));
  }
  std::string list;
  bool mixed = false;
  for (std::size_t i = 0; i < tmx.tilesets.size(); ++i) {
    list += (i == 0 ? "" : ", ") + sizes[i];
    // Each size is compared with the first tileset's, which is enough to know that they all agree.
    // The list is built alongside so that the refusal can name each one.
    mixed = mixed || tmx.tilesets[i].tileWidth != tmx.tilesets.front().tileWidth ||
            tmx.tilesets[i].tileHeight != tmx.tilesets.front().tileHeight;
  }
  if (mixed)
    Refuse(name, "tilesets of different tile sizes (" + list + "); the map editor takes tiles of one size");
  // Must come before front() below, which needs at least one tileset.
  if (tmx.tilesets.empty()) Refuse(name, "holds no tileset, so it has no tiles for --tiles");
  const TiledTileset& first = tmx.tilesets.front();
  if (first.tileWidth != first.tileHeight)
    Refuse(name, "tiles of " + Size(int(first.tileWidth), int(first.tileHeight)) +
                     "; the map editor's tiles are square");
  if (first.tileWidth < 1 || first.tileWidth > formats::kMapTileMaxSide)
    Refuse(name, "tiles of " + Size(int(first.tileWidth), int(first.tileHeight)) +
                     "; the map editor takes tiles of 1x1 to 60x60");
  const int side = int(first.tileWidth);
  out.side = side;
  // Slot 0 is made up front so that a tile's number is its index without a shift.
  out.tiles.resize(1);
  const auto place = [&](long gid, formats::TileImage tile) {
    if (gid > kMaxTileNumber) Refuse(name, "a tile numbered " + std::to_string(gid) + ", above 32767");
    // Growing the list leaves empty entries in any gap: with 10 tiles from 1 and the next tileset
    // at 21, numbers 11..20 stay empty. The check above keeps a large id from asking for a huge
    // list.
    if (out.tiles.size() <= std::size_t(gid)) out.tiles.resize(std::size_t(gid) + 1);
    out.tiles[std::size_t(gid)] = std::move(tile);
  };
  for (const TiledTileset& t : tmx.tilesets) {
    const fs::path base(t.baseDir);
    const auto trans = TransColour(name, t.trans);
    // A malformed value reaches here as -1. Refusing it now also keeps side + spacing, the divisor
    // below, at 1 or more.
    if (t.margin < 0 || t.spacing < 0)
      Refuse(name, "tileset \"" + t.name + "\" has a margin or spacing that is not a number of pixels");
    if (!t.image.empty()) {
      const std::string file = Path(base, t.image);
      const formats::TileImage whole = ImageOf(file, trans, palette, options, result);
      std::vector<formats::TileImage> cut =
          Cut(file, whole, side, side, int(t.margin), int(t.spacing), false);
      std::vector<formats::TileImage> tiles = std::move(cut);
      // The last tile has no gap after it, so one spacing is added before dividing. An image 273
      // wide with margin 1, spacing 1 and side 16 gives 273 / 17 = 16 columns. The figure serves
      // the note; the cutting is done by Cut.
      const long columns = (whole.width - t.margin + t.spacing) / (side + t.spacing);
      if (t.columns > 0 && t.columns != columns)
        result.notes.push_back(name + ": tileset \"" + t.name + "\" says " + std::to_string(t.columns) +
                               " columns; its image " + t.image + " holds " + std::to_string(columns) +
                               ", which are taken");
      // The image says how many tiles there are, as Tiled takes it: a count or width not
      // updated after the image grew (or shrank) is noted, not followed.
      if (t.tileCount >= 0 && std::size_t(t.tileCount) != tiles.size())
        result.notes.push_back(name + ": tileset \"" + t.name + "\" says " + std::to_string(t.tileCount) +
                               " tiles; its image " + t.image + " holds " + std::to_string(tiles.size()) +
                               ", which are taken");
      if (auto note = RemainderNote(file, whole, side, side, int(t.margin), int(t.spacing)); !note.empty())
        result.notes.push_back(std::move(note));
      // A tileset's tiles end where the next tileset's numbers begin.
      long next = kMaxTileNumber + 1;
      for (const TiledTileset& o : tmx.tilesets)
        if (o.firstGid > t.firstGid) next = std::min(next, o.firstGid);
      for (std::size_t i = 0; i < tiles.size() && t.firstGid + long(i) < next; ++i)
        place(t.firstGid + long(i), std::move(tiles[i]));
    } else if (!t.tileImages.empty()) {
      std::size_t unnamed = 0;
      // A collection of images, one file a tile. Ids may have gaps: with first number 1, ids 0 and
      // 4 fill numbers 1 and 5, and those between stay empty.
      for (const auto& [id, image] : t.tileImages) {
        if (id < 0) Refuse(name, "a tile of tileset \"" + t.name + "\" without an id");
        if (image.empty()) {
          ++unnamed;
          continue;
        }
        const std::string file = Path(base, image);
        formats::TileImage tile = ImageOf(file, trans, palette, options, result);
        if (tile.width != side || tile.height != side)
          Refuse(file, "a tile of " + Size(tile.width, tile.height) + " in a map of " + Size(side, side) +
                           " tiles; the map editor takes tiles of one size");
        place(t.firstGid + id, std::move(tile));
      }
      if (unnamed > 0)
        result.notes.push_back(name + ": " + std::to_string(unnamed) + " tiles of tileset \"" + t.name +
                               "\" name no image file and are blank tiles");
    } else {
      Refuse(name, "tileset \"" + t.name + "\" has no image");
    }
  }
  return out;
}

// Queues the tile files and the settings that point at them; nothing is written to disk here, so a
// refusal halfway leaves the directory as it was.
void WriteMapTiles(const std::string& name, TiledMap& tmx, const MapData& map, const std::string& outName,
                   const Options& options, Result& result) {
  // Comes first because it also loads and thins out the map's tilesets. The palette asked for next
  // is the one already kept in the result.
  GidTiles gid = TilesetTiles(name, tmx, map, options, result);
  const formats::PaletteColours palette = DrawingPalette(options, result);
  const std::size_t count = gid.tiles.size() - 1;
  if (count == 0) Refuse(name, "its tilesets hold no tiles");
  for (std::int16_t c : map.cells)
    if (c > 0 && std::size_t(c) > count)
      Refuse(name,
             "a cell holds tile " + std::to_string(c) + "; its tilesets end at " + std::to_string(count));
  const fs::path dir(options.tilesDir);
  // Numbers are padded to the width of the largest, so that sorting by name is sorting by number:
  // with 120 tiles, tile002.til comes before tile010.til, while tile10 would come before tile2.
  const std::size_t digits = std::to_string(count).size();
  std::vector<std::string> names;
  std::size_t fillers = 0;
  int changed = 0;
  for (std::size_t n = 1; n <= count; ++n) {
    std::string number = std::to_string(n);
    number.insert(0, digits - number.size(), '0');
    const std::string file = "tile" + number + ".til";
    names.push_back(file);
    formats::TileImage tile;
    if (gid.tiles[n]) {
      tile = std::move(*gid.tiles[n]);
      changed += KeepMeasurable(name, tile, palette, options.exact);
    } else {
      // A number no tileset gives keeps its place with a blank tile.
      tile = {
          .width = gid.side,
          .height = gid.side,
          .pixels = std::vector<std::uint8_t>(std::size_t(gid.side * gid.side), formats::kMapBlankColour)};
      ++fillers;
    }
    result.files.push_back({(dir / file).string(), formats::FormatTileFile(tile)});
  }
  NoteMeasurable(name, changed, palette, result);
  if (fillers > 0)
    result.notes.push_back(name + ": " + std::to_string(fillers) +
                           " tile numbers that no tileset gives are blank tiles, so the others keep theirs");
  // Other tile files in the directory would take numbers among these.
  std::error_code ec;
  // Files with the very names about to be written are let through, so a conversion can be repeated
  // into the same directory. The names are compared in lower case, as ours are written; BGTILE.TIL
  // is excused because ReadMapTiles passes it over.
  if (fs::is_directory(dir, ec)) {
    const formats::Listing listing = formats::ScanDirectory(dir, "*.til");
    for (const std::string& file : listing.files) {
      std::string lower = file;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return char(std::tolower(c)); });
      if (Upper(file) != "BGTILE.TIL" && std::find(names.begin(), names.end(), lower) == names.end())
        Refuse(options.tilesDir,
               "holds " + file + ", which would take a tile number among the map's; give an empty directory");
    }
  } else if (fs::exists(dir, ec)) {
    Refuse(options.tilesDir, "is not a directory");
  } else {
    result.directories.push_back(dir.string());
  }
  // The settings: the directory as seen from the settings file's own directory.
  const std::string settingsName = !options.settings.empty()
                                       ? options.settings
                                       : (fs::path(outName).parent_path() / "MapMaker.inf").string();
  // Both paths are made absolute before they are compared, as each may be given relative to the
  // working directory. Settings in maps/ and tiles in maps/tiles give "tiles", which ReadMapTiles
  // resolves against the settings' directory again.
  const fs::path settingsDir = fs::absolute(fs::path(settingsName)).parent_path();
  fs::path tileDir = fs::absolute(dir).lexically_normal();
  const fs::path relative = tileDir.lexically_relative(settingsDir.lexically_normal());
  // lexically_relative gives an empty path when there is no way from one to the other, as between
  // two Windows drives; the absolute directory is written then.
  std::string dirText = (relative.empty() ? tileDir : relative).string();
  if (dirText.empty()) dirText = ".";
  if (dirText.find_first_of(",\"\r\n") != std::string::npos)
    Refuse(options.tilesDir,
           "a tile directory whose name holds a comma or a quote cannot be read from the settings");
  const std::string settings = formats::FormatSettings({dirText, gid.side, "*.til"});
  // The present settings are read just to tell the user that they will be replaced. A file that is
  // absent, unreadable or already the same leaves no note.
  const formats::FileRead before = formats::ReadFilePrefix(settingsName, formats::kSettingsFileLimit);
  if (before.error == formats::ReadError::None && before.bytes != settings)
    result.notes.push_back(settingsName + ": replaced by the settings for " + dirText + " (tiles of " +
                           Size(gid.side, gid.side) + ")");
  result.files.push_back({settingsName, settings});
}

// Covers text and attribute values in double quotes, which is how the TMX below is written. Each
// character of the input is looked at once, so the ampersands of the entities put out are not
// escaped again.
std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A Tiled map, TMX or JSON by `to`.
void WriteTiled(const MapData& map, const std::string& inName, const std::string& outName, Kind to,
                const Options& options, Result& result) {
  // A Tiled map must show its tiles, and a map file holds just their numbers; the pictures come
  // from the directory that the settings name.
  if (options.settings.empty())
    Refuse(outName, std::string(to == Kind::Tmj ? "a Tiled JSON map" : "a TMX file") +
                        " needs the tile set: give the map editor's settings with --settings FILE");
  const MapTiles set = ReadMapTiles(options.settings);
  if (set.tiles.empty())
    Refuse(options.settings, "its tile directory holds no tile files of " + Size(set.side, set.side));
  std::size_t above = 0;
  for (std::int16_t c : map.cells) {
    if (c < 0) Refuse(inName, "a cell holds " + std::to_string(c) + "; TMX keeps no negative tile numbers");
    // A number equal to the count is still a tile, as numbers start at 1: 40 tiles serve cells
    // 1..40. Higher ones are noted and written all the same, so no cell changes.
    if (std::size_t(c) > set.tiles.size()) ++above;
  }
  if (above > 0)
    result.notes.push_back(inName + ": " + std::to_string(above) + " cells hold tile numbers above the " +
                           std::to_string(set.tiles.size()) + " tiles found");

  // The tileset begins with tile 0, the map editor's blank tile, so Tiled draws every cell
  // as the map editor does; its numbers are the map's plus one, as the map's property says.
  std::vector<formats::TileImage> tiles;
  tiles.reserve(set.tiles.size() + 1);
  // The blank tile takes index 0, so cell c uses index c of the image and global number c + 1.
  // With 40 tiles the image holds 41, and cell 40 becomes 41, its last number.
  tiles.push_back(
      {.width = set.side,
       .height = set.side,
       .pixels = std::vector<std::uint8_t>(std::size_t(set.side * set.side), formats::kMapBlankColour)});
  tiles.insert(tiles.end(), set.tiles.begin(), set.tiles.end());
  const fs::path path(outName);
  // The image goes beside the map under a name made from it, "town.tmx" giving "town-tiles.png".
  // The map refers to it by that bare name, so the two can be moved together.
  const std::string imageName = path.stem().string() + "-tiles.png";
  // A small set gets an image no wider than its tiles: 5 tiles and the blank one make 6 columns,
  // while 41 make 16 columns in 3 rows.
  const int columns = std::min<int>(kTilesetColumns, int(tiles.size()));
  const formats::TileImage image = Grid(tiles, columns);
  const formats::PaletteColours palette = DrawingPalette(options, result);
  const std::string side = std::to_string(set.side);
  const std::string w = std::to_string(map.width), h = std::to_string(map.height);
  const std::string stem = XmlEscaped(path.stem().string());
  result.files.push_back(
      {(path.parent_path() / imageName).string(),
       formats::EncodeIndexedPng(image.pixels, image.width, image.height, EightBitPalette(palette))});
  if (to == Kind::Tmj) {
    std::vector<std::uint32_t> cells;
    cells.reserve(map.cells.size());
    // Tiled's order is row by row, so y is the outer loop although the map is stored by columns.
    // The sum is done in int, where 32767 + 1 does not overflow.
    for (int y = 0; y < map.height; ++y)
      for (int x = 0; x < map.width; ++x) cells.push_back(std::uint32_t(map.cells[At(map, x, y)] + 1));
    // The offset must stay equal to the 1 added to the cells above, since ReadTmx subtracts it
    // again; the TMX branch states the same value in its property.
    const TiledJsonOut out{.width = map.width,
                           .height = map.height,
                           .side = set.side,
                           .tileCount = int(tiles.size()),
                           .columns = columns,
                           .imageWidth = image.width,
                           .imageHeight = image.height,
                           .name = path.stem().string(),
                           .image = imageName,
                           .offset = 1};
    result.files.push_back({outName, FormatTiledJson(out, cells)});
    return;
  }

  std::string tmx;
  tmx.reserve(map.cells.size() * 4 + 1024);
  tmx += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  tmx += "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" + w +
         "\" height=\"" + h + "\" tilewidth=\"" + side + "\" tileheight=\"" + side +
         "\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n";
  tmx +=
      " <properties>\n  <property name=\"" + std::string(kOffsetProperty) + "\" type=\"int\" value=\"1\"/>\n";
  tmx += " </properties>\n";
  tmx += " <tileset firstgid=\"1\" name=\"" + stem + "\" tilewidth=\"" + side + "\" tileheight=\"" + side +
         "\" tilecount=\"" + std::to_string(tiles.size()) + "\" columns=\"" + std::to_string(columns) +
         "\">\n";
  tmx += "  <image source=\"" + XmlEscaped(imageName) + "\" width=\"" + std::to_string(image.width) +
         "\" height=\"" + std::to_string(image.height) + "\"/>\n";
  tmx += " </tileset>\n";
  tmx += " <layer id=\"1\" name=\"" + stem + "\" width=\"" + w + "\" height=\"" + h + "\">\n";
  tmx += "  <data encoding=\"csv\">\n";
  // The largest number is 32768, five digits, so eight characters are enough and to_chars cannot
  // fail. It writes no terminating zero, hence the append up to `end`.
  char number[8];
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const auto [end, ec] = std::to_chars(number, number + sizeof number, map.cells[At(map, x, y)] + 1);
      tmx.append(number, end);
      // A comma follows each cell but the very last, at the ends of rows too, because the layer is
      // one list and the line breaks are for the reader. A 2 x 2 map has "1,2," on its first line
      // and "3,4" on its second.
      if (x + 1 < map.width || y + 1 < map.height) tmx += ',';
    }
    tmx += '\n';
  }
  tmx += "</data>\n </layer>\n</map>\n";
  result.files.push_back({outName, std::move(tmx)});
}

}  // namespace

// Keeps each kind once, in the order first met, so a map with fifty object groups gives one
// mention in the note.
void LeaveOut(std::vector<std::string>& ignored, const std::string& what) {
  if (std::find(ignored.begin(), ignored.end(), what) == ignored.end()) ignored.push_back(what);
}

// Gives the tiles in the order of the directory's listing, and a tile's number is its index here
// plus one. Whatever adds, drops or reorders entries therefore changes which tile a cell shows.
MapTiles ReadMapTiles(const std::string& settingsName) {
  const std::string bytes(
      WithoutBom(ReadInput(settingsName, ReadBound{.limit = formats::kSettingsFileLimit, .cut = true})));
  if (!bytes.empty() && bytes.front() == '!')
    Refuse(settingsName, "holds no settings (it begins with \"!\")");
  const auto settings = formats::ParseSettings(bytes);
  if (!settings)
    Refuse(settingsName, "not a line of a quoted tile directory, a tile size of 1.." +
                             std::to_string(formats::kMapTileMaxSide) + " and a quoted pattern");
  const int side = settings->tileSize;
  fs::path dir(settings->tileDir);
  // A relative directory counts from the settings file and not from the working directory, which
  // is also how WriteMapTiles writes it.
  if (dir.is_relative()) dir = fs::path(settingsName).parent_path() / dir;
  const formats::Listing listing =
      formats::ScanDirectory(dir.empty() ? fs::path(".") : dir, settings->pattern);
  if (listing.error)
    Refuse(settingsName,
           "its tile directory \"" + settings->tileDir + "\" cannot be read: " + listing.error.message());
  MapTiles set{.side = side, .tiles = {}};
  for (const std::string& file : listing.files) {
    // A cell cannot name a tile above 32767, so later files would have no use.
    if (set.tiles.size() >= std::size_t(kMaxTileNumber)) break;
    if (Upper(file) == "BGTILE.TIL") continue;  // the suite's wallpaper tile
    const formats::FileRead tileBytes =
        formats::ReadFilePrefix((dir / file).string(), formats::kTileFileLimit);
    // A file that cannot be read, or from which ReadMapTile gets no tile of this side, is passed
    // over and takes no number, so the files after it move up by one.
    if (tileBytes.error != formats::ReadError::None) continue;
    if (auto tile = formats::ReadMapTile(tileBytes.bytes, side)) set.tiles.push_back(std::move(*tile));
  }
  return set;
}

formats::MapData ReadMap(const std::string& name, const std::string& bytes, Kind from, const Options& options,
                         Result& result) {
  switch (from) {
    case Kind::Tmx:
    case Kind::Tmj: {
      // Reads without the tiles: tileset files named by the map are not opened, as the numbers and
      // first numbers in the map itself are enough.
      const TiledMap tmx = ParseTiled(name, bytes, false);
      MapData map = ReadTmx(name, tmx, options, result);
      NoteIgnored(name, tmx, result);
      return map;
    }
    case Kind::Csv:
    case Kind::TiledCsv:
      // haveFrom tells ReadCsv whether the kind was stated by the user or guessed, and so whether
      // a -1 may switch the reading to Tiled's form.
      return ReadCsv(name, bytes, from, options.haveFrom, result);
    default:
      break;
  }
  // The suite's own map form, and the path of any kind without a case above. A byte-order mark is
  // taken off first, as it would stand before the first number.
  auto r = formats::ParseMapFile(std::string(WithoutBom(bytes)));
  if (r.error != formats::MapError::None) Refuse(name, MapErrorText(r.error));
  return std::move(r.map);
}

formats::MapData ReadMap(const std::string& name, const std::string& bytes, Kind from) {
  // For callers that want the map alone: the notes are dropped and the options are the defaults,
  // so a Tiled map with several tile layers is refused and a CSV's form is guessed from its cells.
  Result ignored;
  return ReadMap(name, bytes, from, Options{}, ignored);
}

void ConvertMap(const std::string& inName, const std::string& in, Kind from, const std::string& outName,
                Kind to, const Options& options, Result& result) {
  if ((from == Kind::Tmx || from == Kind::Tmj) && !options.tilesDir.empty()) {
    // The parsed map is kept here instead of going through ReadMap, since WriteMapTiles needs its
    // tilesets as well as the cells. ReadTmx runs before the unused tilesets are dropped, and
    // NoteIgnored after the tileset files have added to the list.
    TiledMap tmx = ParseTiled(inName, in, false);
    const formats::MapData map = ReadTmx(inName, tmx, options, result);
    WriteMapTiles(inName, tmx, map, outName, options, result);
    NoteIgnored(inName, tmx, result);
    WriteMap(map, inName, outName, to, options, result);
    return;
  }
  WriteMap(ReadMap(inName, in, from, options, result), inName, outName, to, options, result);
}

void WriteMap(const formats::MapData& map, const std::string& inName, const std::string& outName, Kind to,
              const Options& options, Result& result) {
  // Appends the map's files to the result, after any tiles and settings that ConvertMap has put
  // there.
  switch (to) {
    case Kind::Tmx:
    case Kind::Tmj:
      return WriteTiled(map, inName, outName, to, options, result);
    case Kind::Csv:
    case Kind::TiledCsv: {
      if (to == Kind::TiledCsv) Refuse(outName, "Tiled's CSV form is read, not written; give OUT.csv");
      std::string csv;
      // The longest 16-bit number, -32768, has six characters, so the buffer is large enough and
      // the error code need not be looked at.
      char number[8];
      // Cells go out row by row with their own numbers, negative ones included, and unlike the TMX
      // layer no comma ends a row.
      for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
          if (x > 0) csv += ',';
          const auto [end, ec] = std::to_chars(number, number + sizeof number, map.cells[At(map, x, y)]);
          csv.append(number, end);
        }
        csv += "\r\n";
      }
      result.files.push_back({outName, std::move(csv)});
      return;
    }
    default:
      // The suite's own form takes the cells as the map stores them, so no reordering through At
      // is done here.
      result.files.push_back({outName, formats::FormatMapFile(map.width, map.height, map.cells)});
  }
}

}  // namespace tilka::convert
