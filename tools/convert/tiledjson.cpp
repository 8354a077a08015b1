// tiledjson.cpp -- Tiled's JSON maps and tilesets, read with nlohmann's JSON library
// through its event parser into a tree of only what the map editor can use: a layer's
// cells are kept four bytes each, and the editor data it has no place for are passed by.
#include <nlohmann/json.hpp>

#include "tools/convert/convert.h"
#include "tools/convert/tiled.h"

namespace tilka::convert {

namespace {

using Json = nlohmann::json;

// The values kept besides the layers' cells; a real map holds far fewer.
constexpr std::size_t kMaxValues = std::size_t(1) << 21;
// The cells kept in all layers: 64 layers of the largest map.
constexpr std::size_t kMaxCells = 64 * std::size_t(formats::kMapMaxSide) * std::size_t(formats::kMapMaxSide);

// Members passed by whole, with what a note calls them (empty: said nowhere).
struct Passed {
  // Compared with the member's key at any depth outside passed members, whatever object holds it;
  // Passes makes one exception, for the map's own properties.
  const char* key;
  const char* what;
};
// "objects" needs no words of its own because ReadLayers reports the layer around it as an object
// group. "objectgroup" here is a member's key; the layer type of the same name is a value and is
// not touched by this table.
constexpr Passed kPassed[] = {
    {"objects", ""},
    {"wangsets", ""},
    {"terrains", ""},
    {"transformations", ""},
    {"grid", ""},
    {"tileoffset", ""},
    {"text", ""},
    {"polygon", ""},
    {"polyline", ""},
    {"properties", "properties"},
    {"objectgroup", "tile collision shapes"},
    {"animation", "tile animations"},
};

// Builds the tree from the parser's events. A "data" array becomes a binary value of
// the numbers as 32-bit little-endian words, which no JSON text can give otherwise.
class Builder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  // Filled by the first value placed. The stack points into this tree, so the builder must stay
  // where it is while parsing runs.
  Json root;
  // The first failure. The builder does not know the file's name, so it keeps the reason and
  // returns false, which stops the parser; ParseTiledJson then refuses with it.
  std::string error;
  std::vector<std::string> passed;  // what a note says was left out

  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(number_integer_t v) {
    // The library reports a plain number such as 5 through number_unsigned, so what arrives here
    // is as a rule negative, which no cell may be.
    if (InCells()) return v >= 0 ? Cell(std::uint64_t(v)) : Fail("a layer's data hold " + std::to_string(v));
    return Value(v);
  }
  bool number_unsigned(number_unsigned_t v) { return InCells() ? Cell(v) : Value(v); }
  bool number_float(number_float_t v, const string_t& text) {
    // Also catches 5.0 and 1e3, and whole numbers too large for 64 bits, which the library hands
    // over as floating point.
    if (InCells()) return Fail("a layer's data hold " + text + ", not a tile number");
    return Value(v);
  }
  bool string(string_t& v) {
    if (InCells()) return Fail("a layer's data hold a text, not a tile number");
    return Value(std::move(v));
  }
  bool binary(binary_t&) { return Fail("binary data"); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) {
    // Inside a passed member this may choose wrongly, since key_ is then not a key of the object
    // on the stack, but Open discards the value there. The test also takes in the "data" of a
    // chunk, so those cells count towards kMaxCells too.
    const bool cells = !stack_.empty() && stack_.back()->is_object() && key_ == "data";
    return Open(cells ? Json::binary({}) : Json::array());
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(string_t& k) {
    // Only remembered; the value event that follows uses it, in Passes to decide and in Place to
    // store.
    key_ = std::move(k);
    return true;
  }
  template <typename Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    // An earlier reason from Fail is kept, as it is more exact than the parser's.
    if (error.empty()) {
      std::string what = e.what();
      // The library's own tag ("[json.exception.parse_error.101] ") says nothing to a user.
      if (const std::size_t end = what.find("] "); what.starts_with("[") && end != std::string::npos)
        what.erase(0, end + 2);
      if (what.starts_with("parse error at ")) what.erase(0, 15);
      error = what;
    }
    return false;
  }

 private:
  bool Fail(std::string what) {
    if (error.empty()) error = std::move(what);
    return false;
  }
  // True only directly inside a list of cells. The event methods ask this first, since a number
  // there is a cell, not a value of the tree.
  bool InCells() const { return skip_ == 0 && !stack_.empty() && stack_.back()->is_binary(); }
  bool Cell(std::uint64_t v) {
    // All 32 bits are allowed because Tiled keeps a tile's flips in the top ones.
    if (v > 0xFFFFFFFFu) return Fail("a layer's data hold " + std::to_string(v) + ", above 32 bits");
    if (++cells_ > kMaxCells)
      return Fail("more than " + std::to_string(kMaxCells) + " cells in all its layers");
    auto& bytes = stack_.back()->get_binary();
    // Lowest byte first: 0x80000005 is stored as 05 00 00 80. ReadLayers puts the words together
    // in the same order, so the two must change together.
    for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(v >> (8 * i)));
    return true;
  }
  // Whether the member now starting is passed by; notes what it was.
  bool Passes() {
    // Elements of an array have no key of their own; without this test they would be judged by the
    // last key seen.
    if (stack_.empty() || !stack_.back()->is_object()) return false;
    for (const Passed& p : kPassed) {
      // A stack of one means that the object now open is the top of the file, so deeper properties
      // are still passed by.
      if (key_ != p.key) continue;
      // The map's own properties are looked through for the tile offset.
      if (key_ == "properties" && stack_.size() == 1) return false;
      if (*p.what != '\0') LeaveOut(passed, p.what);
      return true;
    }
    return false;
  }
  Json* Place(Json v) {
    // Passed members never get here, so they do not use up the limit. A list of cells counts as
    // one value.
    if (++values_ > kMaxValues) {
      Fail("more than " + std::to_string(kMaxValues) + " values besides the layers' cells");
      return nullptr;
    }
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    Json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      // Adding to an array may move its elements, but none of them is on the stack at this moment:
      // the array itself is the innermost open container. Pointers to the containers around it
      // stay good.
      return &top.back();
    }
    // A key given twice keeps its last value.
    return &(top[key_] = std::move(v));
  }
  bool Value(Json v) {
    if (skip_ > 0) return true;
    // Numbers and texts in a cell list are caught by their own events, so this meets null, true
    // and false.
    if (InCells()) return Fail("a layer's data hold " + v.dump() + ", not a tile number");
    if (Passes()) return true;
    return Place(std::move(v)) != nullptr;
  }
  bool Open(Json v) {
    // Passed members count towards the depth as well, so a file cannot nest without end inside
    // them. The limit also bounds the recursion of ReadLayers.
    if (stack_.size() + std::size_t(skip_) >= std::size_t(kMaxNesting))
      return Fail("arrays and objects nested deeper than " + std::to_string(kMaxNesting));
    // The order matters: once inside a passed member everything is skipped without asking Passes,
    // whose stack and key no longer belong together there. skip_ counts the open levels:
    // "properties": [ { takes it to 2, and the two closings bring it back to 0.
    if (skip_ > 0 || Passes()) {
      ++skip_;
      return true;
    }
    if (InCells()) return Fail("a layer's data hold an array or object, not tile numbers");
    Json* placed = Place(std::move(v));
    if (placed == nullptr) return false;
    stack_.push_back(placed);
    return true;
  }
  bool Close() {
    // Levels that were skipped were never put on the stack, so closing them must not pop it.
    if (skip_ > 0) {
      --skip_;
    } else if (!stack_.empty()) {
      stack_.pop_back();
    }
    return true;
  }

  std::vector<Json*> stack_;
  std::string key_;
  int skip_ = 0;
  std::size_t values_ = 0;
  std::size_t cells_ = 0;
};

// A member as a number, `otherwise` when it is missing, -1 when it is no whole number.
long Integer(const Json& o, const char* key, long otherwise = -1) {
  const auto it = o.find(key);
  if (it == o.end()) return otherwise;
  // Asked first because is_number_integer is true for unsigned numbers too, and a very large one
  // read as signed would turn negative. Values beyond 31 bits count as no number and give -1.
  if (it->is_number_unsigned())
    return it->get<std::uint64_t>() > 0x7FFFFFFFu ? -1 : long(it->get<std::uint64_t>());
  if (it->is_number_integer()) {
    const std::int64_t v = it->get<std::int64_t>();
    return v < -0x7FFFFFFF || v > 0x7FFFFFFF ? -1 : long(v);
  }
  return -1;
}

// A missing member, one that is no text and an empty text all give the same empty string; callers
// treat them alike.
std::string Text(const Json& o, const char* key) {
  const auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Json* Member(const Json& o, const char* key) {
  const auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

// Tiled writes a colour as #rrggbb, or #aarrggbb with its alpha first.
std::string Colour(std::string text) {
  // "#ff112233" has nine characters; dropping the two after the # leaves "#112233". Any other text
  // is passed on as it is.
  if (text.size() == 9 && text.front() == '#') text.erase(1, 2);
  return text;
}

// Serves both a tileset inside a map and a tileset file. firstGid stays 0, since only a map gives
// it and ParseTiledJson sets it. Missing sizes become 0 and a missing tile count -1, so that an
// unknown count differs from an empty set.
TiledTileset TilesetOf(const std::string& name, const Json& t) {
  if (!t.is_object()) Refuse(name, "a tileset that is not an object");
  TiledTileset out;
  out.source = Text(t, "source");
  out.name = Text(t, "name");
  out.tileWidth = Integer(t, "tilewidth", 0);
  out.tileHeight = Integer(t, "tileheight", 0);
  out.margin = Integer(t, "margin", 0);
  out.spacing = Integer(t, "spacing", 0);
  out.columns = Integer(t, "columns", 0);
  out.tileCount = Integer(t, "tilecount", -1);
  out.image = Text(t, "image");
  out.trans = Colour(Text(t, "transparentcolor"));
  if (const Json* tiles = Member(t, "tiles"); tiles != nullptr && tiles->is_array()) {
    for (const Json& tile : *tiles) {
      if (!tile.is_object()) continue;
      const std::string image = Text(tile, "image");
      // Only tiles with an image of their own are listed; a tile without an id gets -1.
      if (!image.empty()) out.tileImages.emplace_back(Integer(tile, "id"), image);
    }
  }
  return out;
}

// Adds the tile layers to the map in file order, with groups flattened. The group's path comes
// with its trailing slash: layer "ground" in group "b" of group "a" gets the path "a/b/ground".
// Layers of an unknown type are passed over without a note.
void ReadLayers(const std::string& name, const Json& layers, const std::string& group, TiledMap& map) {
  if (!layers.is_array()) Refuse(name, "its layers are not a list");
  for (const Json& l : layers) {
    if (!l.is_object()) Refuse(name, "a layer that is not an object");
    const std::string type = Text(l, "type");
    const std::string layerName = Text(l, "name");
    if (type == "group") {
      if (const Json* inner = Member(l, "layers")) ReadLayers(name, *inner, group + layerName + "/", map);
    } else if (type == "objectgroup") {
      LeaveOut(map.ignored, "object groups");
    } else if (type == "imagelayer") {
      LeaveOut(map.ignored, "image layers");
    } else if (type == "tilelayer") {
      TiledLayer layer;
      layer.name = layerName;
      layer.path = group + layerName;
      layer.width = Integer(l, "width");
      layer.height = Integer(l, "height");
      layer.compression = Text(l, "compression");
      layer.chunks = Member(l, "chunks") != nullptr;
      const Json* data = Member(l, "data");
      if (data != nullptr && data->is_binary()) {
        // Compression applies to packed text; a plain list with such a mark contradicts itself,
        // and there is no telling which half is right.
        if (!layer.compression.empty())
          Refuse(name, "layer \"" + layerName + "\": a list of cells marked compressed");
        const auto& bytes = data->get_binary();
        // Cell adds four bytes at a time, so the division leaves no remainder.
        layer.gids.resize(bytes.size() / 4);
        for (std::size_t i = 0; i < layer.gids.size(); ++i)
          layer.gids[i] = std::uint32_t(bytes[i * 4]) | std::uint32_t(bytes[i * 4 + 1]) << 8 |
                          std::uint32_t(bytes[i * 4 + 2]) << 16 | std::uint32_t(bytes[i * 4 + 3]) << 24;
      } else if (data != nullptr && data->is_string()) {
        layer.encoding = Text(l, "encoding");
        // A text without an encoding is taken as base64.
        if (layer.encoding.empty()) layer.encoding = "base64";
        if (layer.encoding == "csv") layer.encoding = "json text";  // CSV is an array in JSON
        layer.text = data->get<std::string>();
      } else if (!layer.chunks) {
        Refuse(name, "layer \"" + layerName + "\" holds no list of cells");
      }
      map.layers.push_back(std::move(layer));
    }
  }
}

}  // namespace

TiledMap ParseTiledJson(const std::string& name, std::string_view bytes, bool tileset) {
  Builder b;
  bool parsed = false;
  try {
    // Returns false on a syntax error or as soon as an event method does; the reason is then in
    // b.error. The catch is for exceptions the library itself throws.
    parsed = Json::sax_parse(bytes.begin(), bytes.end(), &b);
  } catch (const Json::exception& e) {
    Refuse(name, std::string("not well-formed JSON: ") + e.what());
  }
  if (!parsed || !b.error.empty())
    Refuse(name, b.error.empty() ? std::string("not well-formed JSON") : b.error);
  const Json& root = b.root;
  if (!root.is_object()) Refuse(name, "not a Tiled JSON map (its top is no object)");
  TiledMap map;
  // Taken over before anything is added, so that LeaveOut can keep what parsing passed by and what
  // the layers leave out to one mention each.
  map.ignored = b.passed;
  const std::string type = Text(root, "type");
  if (tileset) {
    // A tileset file may lack its type; only a different one is refused. For a map the type is
    // required.
    if (!type.empty() && type != "tileset") Refuse(name, "not a tileset file (its type is \"" + type + "\")");
    map.tilesets.push_back(TilesetOf(name, root));
    return map;
  }
  if (type == "tileset")
    Refuse(name,
           "is a Tiled tileset, not a map: convert the map that uses it, with --tiles DIR for its tiles");
  if (type != "map") Refuse(name, "not a Tiled JSON map (it has no \"type\": \"map\")");
  map.orientation = Text(root, "orientation");
  if (map.orientation.empty()) map.orientation = "orthogonal";
  // Anything but a true boolean, such as the number 1, leaves the map finite.
  if (const Json* inf = Member(root, "infinite")) map.infinite = inf->is_boolean() && inf->get<bool>();
  map.width = Integer(root, "width");
  map.height = Integer(root, "height");
  if (const Json* props = Member(root, "properties"); props != nullptr && props->is_array()) {
    for (const Json& p : *props) {
      // The one property with a meaning here; each other one leads to the same single note.
      // Without it the offset stays 0.
      if (p.is_object() && Text(p, "name") == kOffsetProperty)
        map.offset = Integer(p, "value", 0);
      else
        LeaveOut(map.ignored, "properties");
    }
  }
  if (const Json* sets = Member(root, "tilesets")) {
    if (!sets->is_array()) Refuse(name, "its tilesets are not a list");
    for (const Json& t : *sets) {
      TiledTileset set = TilesetOf(name, t);
      set.firstGid = Integer(t, "firstgid");
      // Integer gives -1 for a missing or unfit number, so this one test covers those as well as
      // 0.
      if (set.firstGid < 1) Refuse(name, "a tileset without a first tile number");
      map.tilesets.push_back(std::move(set));
    }
  }
  if (const Json* layers = Member(root, "layers")) ReadLayers(name, *layers, "", map);
  return map;
}

// The text is put together by hand so that the cells stand in rows. Numbers go in as they are, but
// names must pass through q, which quotes and escapes them. out.width must not be 0 when there are
// cells, as the row breaks divide by it.
std::string FormatTiledJson(const TiledJsonOut& out, const std::vector<std::uint32_t>& cells) {
  // A name that is no UTF-8 (from a file name) keeps its other characters.
  const auto q = [](const std::string& s) {
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  const std::string w = std::to_string(out.width), h = std::to_string(out.height);
  const std::string side = std::to_string(out.side);
  std::string text;
  // A guess at the final size that saves repeated growth; the text may become longer.
  text.reserve(cells.size() * 4 + 1024);
  text += "{ \"type\": \"map\", \"version\": \"1.10\", \"orientation\": \"orthogonal\", ";
  text += "\"renderorder\": \"right-down\",\n  \"width\": " + w + ", \"height\": " + h +
          ", \"tilewidth\": " + side + ", \"tileheight\": " + side +
          ", \"infinite\": false, \"nextlayerid\": 2, \"nextobjectid\": 1,\n";
  text += "  \"properties\": [ { \"name\": " + q(kOffsetProperty) +
          ", \"type\": \"int\", \"value\": " + std::to_string(out.offset) + " } ],\n";
  text += "  \"tilesets\": [ { \"firstgid\": 1, \"name\": " + q(out.name) + ", \"tilewidth\": " + side +
          ", \"tileheight\": " + side + ", \"tilecount\": " + std::to_string(out.tileCount) +
          ", \"columns\": " + std::to_string(out.columns) + ", \"margin\": 0, \"spacing\": 0,\n";
  text += "    \"image\": " + q(out.image) + ", \"imagewidth\": " + std::to_string(out.imageWidth) +
          ", \"imageheight\": " + std::to_string(out.imageHeight) + " } ],\n";
  text += "  \"layers\": [ { \"id\": 1, \"name\": " + q(out.name) +
          ", \"type\": \"tilelayer\", \"x\": 0, \"y\": 0, \"width\": " + w + ", \"height\": " + h +
          ", \"opacity\": 1, \"visible\": true,\n    \"data\": [";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // A new line before each row: with a width of 3, before cells 0, 3, 6 and so on.
    if (i % std::size_t(out.width) == 0) text += "\n      ";
    text += std::to_string(cells[i]);
    // No comma after the last cell, as JSON does not allow one there.
    if (i + 1 < cells.size()) text += ',';
  }
  text += "\n    ] } ]\n}\n";
  return text;
}

}  // namespace tilka::convert
