// maps.cpp -- maps to and from TMX and CSV; TMX is read with expat.
#include "tools/convert/maps.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "formats/listing.h"
#include "formats/settingsfile.h"
#include "formats/textnumbers.h"
#include "tools/convert/tiles.h"

namespace tilka::convert {

namespace {

namespace fs = std::filesystem;
using formats::MapData;

constexpr int kTilesetColumns = 16;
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

void CheckSize(const std::string& name, long w, long h) {
  if (w < 1 || h < 1 || w > formats::kMapMaxSide || h > formats::kMapMaxSide)
    Refuse(name, "a map of " + std::to_string(w) + "x" + std::to_string(h) +
                     " is outside the sizes 1x1 to 999x999");
}

std::size_t At(const MapData& map, int x, int y) {
  return std::size_t(x) * std::size_t(map.height) + std::size_t(y);
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Integers separated by commas (and blanks or line ends); a comma after the last is allowed.
template <typename Take>
bool ReadRow(std::string_view row, Take take) {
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

std::vector<std::string_view> RowsOf(std::string_view text) {
  std::vector<std::string_view> rows;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view row = text.substr(0, end);
    if (row.find_first_not_of(" \t") != std::string_view::npos) rows.push_back(row);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return rows;
}

MapData ReadCsv(const std::string& name, std::string_view text) {
  const auto rows = RowsOf(text);
  if (rows.empty()) Refuse(name, "holds no rows");
  std::vector<std::vector<std::int16_t>> cells;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<std::int16_t> row;
    const bool ok = ReadRow(rows[r], [&](long v) {
      if (v < -32768 || v > 32767) return false;
      row.push_back(std::int16_t(v));
      return true;
    });
    if (!ok)
      Refuse(name, "row " + std::to_string(r + 1) + ": not whole numbers within 16 bits separated by commas");
    if (!cells.empty() && row.size() != cells[0].size())
      Refuse(name, "row " + std::to_string(r + 1) + " holds " + std::to_string(row.size()) +
                       " cells, row 1 " + std::to_string(cells[0].size()));
    cells.push_back(std::move(row));
    if (cells.size() > std::size_t(formats::kMapMaxSide)) break;
  }
  CheckSize(name, long(cells[0].size()), long(rows.size()));
  MapData map{.width = std::int16_t(cells[0].size()), .height = std::int16_t(cells.size()), .cells = {}};
  map.cells.resize(std::size_t(map.width) * std::size_t(map.height));
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) map.cells[At(map, x, y)] = cells[std::size_t(y)][std::size_t(x)];
  return map;
}

// --- TMX ---------------------------------------------------------------------------------

struct TmxState {
  XML_Parser parser = nullptr;
  std::string error;
  int depth = 0;
  long width = 0, height = 0;
  long firstGid = 1;
  int tilesets = 0, layers = 0;
  bool inData = false;
  std::string data;
};

const char* Attribute(const XML_Char** attributes, std::string_view key) {
  for (int i = 0; attributes[i] != nullptr; i += 2)
    if (key == attributes[i]) return attributes[i + 1];
  return nullptr;
}

long Number(const char* text) {
  if (text == nullptr) return -1;
  long v = -1;
  const std::string_view s(text);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() ? v : -1;
}

void Stop(TmxState& s, std::string what) {
  if (s.error.empty()) s.error = std::move(what);
  XML_StopParser(s.parser, XML_FALSE);
}

void XMLCALL StartElement(void* user, const XML_Char* name, const XML_Char** attributes) {
  auto& s = *static_cast<TmxState*>(user);
  const std::string_view element(name);
  ++s.depth;
  if (s.depth == 1) {
    if (element != "map") return Stop(s, "not a TMX map (its root is <" + std::string(element) + ">)");
    const char* infinite = Attribute(attributes, "infinite");
    if (infinite != nullptr && std::string_view(infinite) == "1")
      return Stop(s, "an infinite map cannot be read");
    s.width = Number(Attribute(attributes, "width"));
    s.height = Number(Attribute(attributes, "height"));
  } else if (element == "tileset") {
    if (++s.tilesets > 1) return Stop(s, "holds several tilesets; a map file keeps one");
    s.firstGid = Number(Attribute(attributes, "firstgid"));
    if (s.firstGid < 1) return Stop(s, "a tileset without a first tile number");
  } else if (element == "layer") {
    if (++s.layers > 1) return Stop(s, "holds several layers; a map file keeps one");
    if (Number(Attribute(attributes, "width")) != s.width ||
        Number(Attribute(attributes, "height")) != s.height)
      return Stop(s, "a layer whose size is not the map's");
  } else if (element == "objectgroup" || element == "imagelayer" || element == "group") {
    return Stop(s, "holds an <" + std::string(element) + ">; a map file keeps one tile layer only");
  } else if (element == "data" && s.layers == 1 && !s.inData) {
    const char* encoding = Attribute(attributes, "encoding");
    if (encoding == nullptr || std::string_view(encoding) != "csv")
      return Stop(s, std::string("layer data encoded as ") + (encoding ? encoding : "XML") +
                         "; only CSV-encoded layers are read");
    if (Attribute(attributes, "compression") != nullptr)
      return Stop(s, "compressed layer data cannot be read");
    s.inData = true;
  } else if (s.inData) {
    return Stop(s, "layer data in <" + std::string(element) + "> elements; only CSV-encoded layers are read");
  }
}

void XMLCALL EndElement(void* user, const XML_Char* name) {
  auto& s = *static_cast<TmxState*>(user);
  --s.depth;
  if (std::string_view(name) == "data") s.inData = false;
}

void XMLCALL Characters(void* user, const XML_Char* text, int length) {
  auto& s = *static_cast<TmxState*>(user);
  if (s.inData) s.data.append(text, std::size_t(length));
}

MapData ReadTmx(const std::string& name, const std::string& bytes) {
  TmxState s;
  s.parser = XML_ParserCreate(nullptr);
  if (s.parser == nullptr) Refuse(name, "out of memory");
  XML_SetUserData(s.parser, &s);
  XML_SetElementHandler(s.parser, StartElement, EndElement);
  XML_SetCharacterDataHandler(s.parser, Characters);
  const bool parsed = bytes.size() <= std::size_t(0x7FFFFFFF) &&
                      XML_Parse(s.parser, bytes.data(), int(bytes.size()), XML_TRUE) == XML_STATUS_OK;
  if (!parsed && s.error.empty())
    s.error = "line " + std::to_string(XML_GetCurrentLineNumber(s.parser)) + ": " +
              XML_ErrorString(XML_GetErrorCode(s.parser));
  XML_ParserFree(s.parser);
  if (!s.error.empty()) Refuse(name, s.error);
  if (s.layers == 0) Refuse(name, "holds no tile layer");
  CheckSize(name, s.width, s.height);
  MapData map{.width = std::int16_t(s.width), .height = std::int16_t(s.height), .cells = {}};
  map.cells.resize(std::size_t(map.width) * std::size_t(map.height));
  std::size_t count = 0;
  std::string fault;
  const bool ok = ReadRow(std::string_view(s.data), [&](long gid) {
    if (count >= map.cells.size()) {
      fault = "more cells than its " + Size(map.width, map.height);
      return false;
    }
    long tile = 0;
    if (gid != 0) tile = gid - s.firstGid + 1;
    if (gid > 0 && tile < 1) {  // a number of no tileset: not a blank cell
      fault = "cell " + std::to_string(count) + " holds " + std::to_string(gid) +
              ", below the tileset's first " + std::to_string(s.firstGid);
      return false;
    }
    if (gid < 0 || tile > kMaxTileNumber) {
      fault = "cell " + std::to_string(count) + " holds " + std::to_string(gid) +
              ", no tile number 0..32767 (flipped tiles are not kept)";
      return false;
    }
    const int x = int(count % std::size_t(map.width)), y = int(count / std::size_t(map.width));
    map.cells[At(map, x, y)] = std::int16_t(tile);
    ++count;
    return true;
  });
  if (!fault.empty()) Refuse(name, fault);
  if (!ok) Refuse(name, "layer data that are not numbers separated by commas");
  if (count != map.cells.size())
    Refuse(name,
           "layer data of " + std::to_string(count) + " cells for a map of " + Size(map.width, map.height));
  return map;
}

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

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

void WriteTmx(const MapData& map, const std::string& outName, const Options& options, Result& result) {
  if (options.settings.empty())
    Refuse(outName, "a TMX file needs the tile set: give the map editor's settings with --settings FILE");
  const MapTiles set = ReadMapTiles(options.settings);
  if (set.tiles.empty())
    Refuse(options.settings, "its tile directory holds no tile files of " + Size(set.side, set.side));
  std::size_t above = 0;
  for (std::int16_t c : map.cells) {
    if (c < 0) Refuse(outName, "a cell holds " + std::to_string(c) + "; TMX keeps no negative tile numbers");
    if (std::size_t(c) > set.tiles.size()) ++above;
  }
  if (above > 0)
    result.notes.push_back(outName + ": " + std::to_string(above) + " cells hold tile numbers above the " +
                           std::to_string(set.tiles.size()) + " tiles found");

  const fs::path path(outName);
  const std::string imageName = path.stem().string() + "-tiles.png";
  const int columns = std::min<int>(kTilesetColumns, int(set.tiles.size()));
  const formats::TileImage image = Grid(set.tiles, columns);
  const formats::PaletteColours palette = DrawingPalette(options);
  const std::string side = std::to_string(set.side);
  const std::string w = std::to_string(map.width), h = std::to_string(map.height);
  const std::string stem = XmlEscaped(path.stem().string());

  std::string tmx;
  tmx.reserve(map.cells.size() * 4 + 1024);
  tmx += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  tmx += "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" + w +
         "\" height=\"" + h + "\" tilewidth=\"" + side + "\" tileheight=\"" + side +
         "\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n";
  tmx += " <tileset firstgid=\"1\" name=\"" + stem + "\" tilewidth=\"" + side + "\" tileheight=\"" + side +
         "\" tilecount=\"" + std::to_string(set.tiles.size()) + "\" columns=\"" + std::to_string(columns) +
         "\">\n";
  tmx += "  <image source=\"" + XmlEscaped(imageName) + "\" width=\"" + std::to_string(image.width) +
         "\" height=\"" + std::to_string(image.height) + "\"/>\n";
  tmx += " </tileset>\n";
  tmx += " <layer id=\"1\" name=\"" + stem + "\" width=\"" + w + "\" height=\"" + h + "\">\n";
  tmx += "  <data encoding=\"csv\">\n";
  char number[8];
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const auto [end, ec] = std::to_chars(number, number + sizeof number, map.cells[At(map, x, y)]);
      tmx.append(number, end);
      if (x + 1 < map.width || y + 1 < map.height) tmx += ',';
    }
    tmx += '\n';
  }
  tmx += "</data>\n </layer>\n</map>\n";

  result.files.push_back(
      {(path.parent_path() / imageName).string(),
       formats::EncodeIndexedPng(image.pixels, image.width, image.height, EightBitPalette(palette))});
  result.files.push_back({outName, std::move(tmx)});
}

}  // namespace

MapTiles ReadMapTiles(const std::string& settingsName) {
  const std::string bytes = ReadInput(settingsName);
  if (!bytes.empty() && bytes.front() == '!')
    Refuse(settingsName, "holds no settings (it begins with \"!\")");
  const auto settings = formats::ParseSettings(bytes);
  if (!settings)
    Refuse(settingsName, "not a line of a quoted tile directory, a tile size of 1.." +
                             std::to_string(formats::kMapTileMaxSide) + " and a quoted pattern");
  const int side = settings->tileSize;
  fs::path dir(settings->tileDir);
  if (dir.is_relative()) dir = fs::path(settingsName).parent_path() / dir;
  const formats::Listing listing =
      formats::ScanDirectory(dir.empty() ? fs::path(".") : dir, settings->pattern);
  if (listing.error)
    Refuse(settingsName,
           "its tile directory \"" + settings->tileDir + "\" cannot be read: " + listing.error.message());
  MapTiles set{.side = side, .tiles = {}};
  for (const std::string& file : listing.files) {
    if (set.tiles.size() >= std::size_t(kMaxTileNumber)) break;
    if (Upper(file) == "BGTILE.TIL") continue;  // the suite's wallpaper tile
    const auto tileBytes = formats::ReadWholeFile((dir / file).string());
    if (!tileBytes) continue;
    if (auto tile = formats::ReadMapTile(*tileBytes, side)) set.tiles.push_back(std::move(*tile));
  }
  return set;
}

formats::MapData ReadMap(const std::string& name, const std::string& bytes, Kind from) {
  switch (from) {
    case Kind::Tmx:
      return ReadTmx(name, bytes);
    case Kind::Csv:
      return ReadCsv(name, bytes);
    default:
      break;
  }
  auto r = formats::ParseMapFile(bytes);
  if (r.error != formats::MapError::None) Refuse(name, MapErrorText(r.error));
  return std::move(r.map);
}

void WriteMap(const formats::MapData& map, const std::string& outName, Kind to, const Options& options,
              Result& result) {
  switch (to) {
    case Kind::Tmx:
      return WriteTmx(map, outName, options, result);
    case Kind::Csv: {
      std::string csv;
      char number[8];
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
      result.files.push_back({outName, formats::FormatMapFile(map.width, map.height, map.cells)});
  }
}

}  // namespace tilka::convert
