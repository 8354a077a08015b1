// tiled.h -- Tiled's maps and tilesets as either of its forms gives them, TMX (XML) or
// JSON: the parts the map editor has a place for, and what was left out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/mapfile.h"

namespace tilka::convert {

// Tiled keeps a tile's flips in the top bits of its number.
constexpr std::uint32_t kFlipBits = 0xF0000000u;
// The property by which a map this program writes says its tile numbers are the map's
// plus one (tile 0, the blank tile, is drawn from the tileset).
constexpr const char* kOffsetProperty = "tilka-tile-offset";

struct TiledTileset {
  long firstGid = 0;
  std::string source;  // an external tileset file, or empty
  std::string name;
  long tileWidth = 0, tileHeight = 0, margin = 0, spacing = 0, columns = 0, tileCount = -1;
  std::string image, trans;
  std::vector<std::pair<long, std::string>> tileImages;  // an image collection: id, image
  std::string baseDir;                                   // where its image names start
};

struct TiledLayer {
  std::string name;
  std::string path;  // its groups' names and its own, joined by '/'
  long width = 0, height = 0;
  std::string encoding, compression;
  std::string text;                 // CSV or base64 text
  std::vector<std::uint32_t> gids;  // numbers given one by one (XML <tile> elements, JSON arrays)
  bool chunks = false;
};

struct TiledMap {
  std::string orientation = "orthogonal";
  bool infinite = false;
  long width = 0, height = 0;
  long offset = 0;
  std::vector<TiledTileset> tilesets;
  std::vector<TiledLayer> layers;
  std::vector<std::string> ignored;  // what was left out, once each
};

// Adds what was left out to the list, once.
void LeaveOut(std::vector<std::string>& ignored, const std::string& what);

// A Tiled JSON map or, where `tileset`, a tileset file (its tileset the only one);
// throws Refusal.
TiledMap ParseTiledJson(const std::string& name, std::string_view bytes, bool tileset);

// A Tiled JSON map of one layer of `cells` (row by row, Tiled's numbers) and one tileset
// of `tileCount` square tiles of `side` in `image` (its size in pixels, `columns` wide).
struct TiledJsonOut {
  int width = 0, height = 0, side = 0, tileCount = 0, columns = 0, imageWidth = 0, imageHeight = 0;
  std::string name, image;
  long offset = 0;
};
std::string FormatTiledJson(const TiledJsonOut& out, const std::vector<std::uint32_t>& cells);

}  // namespace tilka::convert
