// convert_bench.cpp -- tilka-convert on real files: a 70-image sheet to PNG and back, the
// largest map the suite reads to TMX and back, the whole sample home, and single tile
// and palette conversions.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "formats/mapfile.h"
#include "formats/palettebytes.h"
#include "formats/safewrite.h"
#include "formats/settingsfile.h"
#include "formats/tilefile.h"
#include "tests/images.h"
#include "tools/convert/convert.h"

namespace {

namespace fs = std::filesystem;
using tilka::test::Pattern;

// A scratch directory as the current directory while it lives.
class Scratch {
 public:
  // old_ takes the current directory before the body moves away from it. The process number in the
  // name keeps two runs at the same time apart, and remove_all clears what an earlier process with
  // the same number may have left.
  Scratch() : old_(fs::current_path()) {
    dir_ = fs::temp_directory_path() / ("tilka-convert-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  ~Scratch() {
    // The old directory comes back first, so that the scratch directory is no longer the current
    // one when it is removed.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

 private:
  fs::path old_, dir_;
};

void Write(const std::string& name, const std::string& bytes) {
  tilka::formats::WriteFileReplacing(name, bytes);
}

// Runs the converter inside this process, its messages gathered in strings. A non-zero status
// marks the benchmark as failed with the error text; when that happens in the preparation, the
// timed loop runs no iterations.
void Convert(benchmark::State& state, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  if (tilka::convert::RunConvert(args, out, err) != 0) state.SkipWithError(err.str().c_str());
}

void SheetToPngAndBack(benchmark::State& state) {
  Scratch scratch;
  // last is the highest image index, so 69 means 70 images, and the pixels number 70 * 35 * 35 =
  // 85,750.
  tilka::formats::Sheet sheet{.last = 69, .side = 35, .widthWord = 35, .pixels = {}};
  sheet.pixels.resize(70 * 35 * 35);
  // 7 and 256 share no factor, so 256 pixels in a row take each value from 0 to 255 once: k = 36
  // gives 252, k = 37 gives 3.
  for (std::size_t k = 0; k < sheet.pixels.size(); ++k) sheet.pixels[k] = std::uint16_t((k * 7) % 256);
  Write("sheet.sht", tilka::formats::FormatSheet(sheet));
  for (auto _ : state) {
    Convert(state, {"sheet.sht", "sheet.png"});
    // Reads the PNG that the line above has just written, so the two must keep this order. The
    // result goes to back.sht, which leaves sheet.sht the same for the next iteration.
    Convert(state, {"sheet.png", "back.sht", "--to", "sheet"});
  }
}
BENCHMARK(SheetToPngAndBack)->Unit(benchmark::kMillisecond);

void LargestMapToTmxAndBack(benchmark::State& state) {
  Scratch scratch;
  fs::create_directories("tiles");
  // Counting from 10 gives twelve names of equal length, t10.til to t21.til, whose text order is
  // also their number order.
  for (int i = 0; i < 12; ++i)
    Write("tiles/t" + std::to_string(10 + i) + ".til", tilka::formats::FormatTileFile(Pattern(16, 16)));
  Write("MapMaker.inf", tilka::formats::FormatSettings({"tiles", 16, "*.til"}));
  const int side = tilka::formats::kMapMaxSide;
  std::vector<std::int16_t> cells(std::size_t(side) * std::size_t(side));
  // Values run from 0 to 12. As 999 % 13 is 11, the second row starts with 11 and the rows are
  // shifted against each other.
  for (std::size_t k = 0; k < cells.size(); ++k) cells[k] = std::int16_t(k % 13);
  Write("big.map", tilka::formats::FormatMapFile(std::int16_t(side), std::int16_t(side), cells));
  for (auto _ : state) {
    Convert(state, {"big.map", "big.tmx", "--settings", "MapMaker.inf"});
    Convert(state, {"big.tmx", "back.map"});
  }
}
BENCHMARK(LargestMapToTmxAndBack)->Unit(benchmark::kMillisecond);

// The picture follows a fixed rule, so every run converts the same bytes: the first two pixels are
// (0, 53, 106) and (212, 9, 62). The rule repeats after 256 bytes, which is 64 pixels. The second
// loop overwrites each fourth byte with 255, making every pixel opaque.
std::string NoisePng(int w, int h) {
  std::vector<std::uint8_t> rgba(std::size_t(w * h) * 4);
  for (std::size_t k = 0; k < rgba.size(); ++k) rgba[k] = std::uint8_t((k * 53) % 256);
  for (std::size_t k = 3; k < rgba.size(); k += 4) rgba[k] = 255;
  return tilka::test::RgbaPng(w, h, rgba);
}

// Packs three bytes into 24 bits and writes them as four characters of 6 bits. Bytes missing at
// the end count as 0 and their characters become '='; the single byte 77 gives indexes 19 and 16,
// so "TQ==".
std::string Base64(const std::string& data) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve(data.size() / 3 * 4 + 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const unsigned b1 = i + 1 < data.size() ? std::uint8_t(data[i + 1]) : 0u;
    const unsigned b2 = i + 2 < data.size() ? std::uint8_t(data[i + 2]) : 0u;
    // The step through uint8_t matters where char is signed: a byte of 128 or more would otherwise
    // turn negative and fill the higher bits.
    const unsigned v = unsigned(std::uint8_t(data[i])) << 16 | b1 << 8 | b2;
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    out += i + 1 < data.size() ? alphabet[v >> 6 & 63] : '=';
    out += i + 2 < data.size() ? alphabet[v & 63] : '=';
  }
  return out;
}

// The largest map a Tiled user can bring: 999 x 999 cells, its layer in base64 + zlib (as
// Tiled saves by default), a tileset of 256 tiles of 16 x 16, to the suite's map and the
// 256 numbered tile files with the map editor's settings.
void LargestTiledMapToMapAndTiles(benchmark::State& state) {
  Scratch scratch;
  const int side = tilka::formats::kMapMaxSide;
  std::string raw;
  raw.reserve(std::size_t(side) * std::size_t(side) * 4);
  for (std::size_t k = 0; k < std::size_t(side) * std::size_t(side); ++k) {
    const std::uint32_t gid = std::uint32_t(k * 7 % 257);  // 0 (empty) .. 256
    // The layer data is little-endian, four bytes to a cell, whatever the machine: k = 110 gives
    // 256, written as 0, 1, 0, 0.
    for (int b = 0; b < 4; ++b) raw += char(gid >> (8 * b) & 0xFF);
  }
  // compressBound gives the largest size the packed data can have, so the buffer cannot be too
  // small. compress2 then replaces packedSize with the size really used, and the resize cuts off
  // the rest, which would otherwise be encoded too.
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            uLong(raw.size()), Z_DEFAULT_COMPRESSION);
  packed.resize(packedSize);
  // 256 x 256 pixels hold 16 rows of 16 tiles, matching the tilecount and columns below; with
  // firstgid 1 they take the numbers 1 to 256.
  Write("tiles.png", NoisePng(256, 256));
  const std::string w = std::to_string(side);
  Write("big.tmx",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
        "width=\"" +
            w + "\" height=\"" + w +
            "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n"
            " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"256\" "
            "columns=\"16\">\n  <image source=\"tiles.png\" width=\"256\" height=\"256\"/>\n </tileset>\n"
            " <layer id=\"1\" name=\"ground\" width=\"" +
            w + "\" height=\"" + w +
            "\">\n"
            "  <data encoding=\"base64\" compression=\"zlib\">\n" +
            Base64(packed) + "\n  </data>\n </layer>\n</map>\n");
  state.counters["tmx_bytes"] = double(fs::file_size("big.tmx"));
  // Building the map is outside the loop, so only the conversion is timed. From the second
  // iteration on, the output of the one before is already there.
  for (auto _ : state) Convert(state, {"big.tmx", "big.map", "--tiles", "tiles"});
  state.counters["map_bytes"] = double(fs::file_size("big.map"));
  // Linux gives ru_maxrss in kilobytes, hence the division. It is the peak of the whole process,
  // including benchmarks run earlier.
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(LargestTiledMapToMapAndTiles)->Unit(benchmark::kMillisecond);

// The same map as Tiled's JSON saves it by default: the layer a list of 998,001 numbers.
void LargestTiledJsonMapToMapAndTiles(benchmark::State& state) {
  Scratch scratch;
  const int side = tilka::formats::kMapMaxSide;
  const std::string w = std::to_string(side);
  std::string json =
      "{ \"type\": \"map\", \"orientation\": \"orthogonal\", \"infinite\": false, \"width\": " + w +
      ", \"height\": " + w +
      ", \"tilewidth\": 16, \"tileheight\": 16,\n \"tilesets\": [ { \"firstgid\": 1, \"name\": \"t\", "
      "\"tilewidth\": 16, \"tileheight\": 16, \"tilecount\": 256, \"columns\": 16, \"image\": "
      "\"tiles.png\", \"imagewidth\": 256, \"imageheight\": 256 } ],\n \"layers\": [ { \"type\": "
      "\"tilelayer\", \"id\": 1, \"name\": \"ground\", \"width\": " +
      w + ", \"height\": " + w + ", \"data\": [";
  for (std::size_t k = 0; k < std::size_t(side) * std::size_t(side); ++k) {
    // A comma precedes every number but the first, and a line break follows it where a row starts:
    // k = 999 begins the second row.
    if (k > 0) json += k % std::size_t(side) == 0 ? ",\n" : ",";
    json += std::to_string(k * 7 % 257);  // 0 (empty) .. 256
  }
  json += "] } ] }\n";
  Write("tiles.png", NoisePng(256, 256));
  Write("big.tmj", json);
  state.counters["tmj_bytes"] = double(json.size());
  for (auto _ : state) Convert(state, {"big.tmj", "big.map", "--tiles", "tiles"});
  state.counters["map_bytes"] = double(fs::file_size("big.map"));
  // A peak never falls, so after the TMX benchmark in the same process this figure cannot be lower
  // than that one's; run each alone to compare them.
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(LargestTiledJsonMapToMapAndTiles)->Unit(benchmark::kMillisecond);

// Every file of the suite's home taken to the other tools' forms.
void WholeSampleHome(benchmark::State& state) {
  // The inputs are named through home and the outputs by bare names, which land in the scratch
  // directory. TILKA_SUITE_DIR must be an absolute path, because the current directory changes
  // before the inputs are read.
  const fs::path home = TILKA_SUITE_DIR;
  Scratch scratch;
  std::vector<std::vector<std::string>> runs = {
      {(home / "tilka.pal").string(), "tilka.gpl"},
      {(home / "tilka.pal").string(), "tilka.png"},
      {(home / "tilka.qbf").string(), "tilka.bdf"},
      {(home / "sample.qbf").string(), "sample.bdf"},
      {(home / "tilka.qbf").string(), "tilka-font.png"},
      {(home / "bgtile.til").string(), "bgtile.png"},
      {(home / "palbar.til").string(), "palbar.png"},
      {(home / "tilka.gfx").string(), "tilka-gfx.png"},
      {(home / "tiles" / "sample.map").string(), "sample.tmx", "--settings",
       (home / "MapMaker.inf").string()},
      {(home / "tiles" / "sample.map").string(), "sample.csv"},
  };
  for (const auto& entry : fs::directory_iterator(home / "tiles"))
    if (entry.path().extension() == ".til")
      runs.push_back({entry.path().string(), entry.path().stem().string() + ".png"});
  // One iteration is the whole list, so the time reported is for all the conversions together.
  for (auto _ : state)
    for (const auto& run : runs) Convert(state, run);
  state.counters["files"] = double(runs.size());
}
BENCHMARK(WholeSampleHome)->Unit(benchmark::kMillisecond);

// One conversion of a single file, set up by `prepare`.
void Single(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state) Convert(state, args);
}

void TileConversions(benchmark::State& state) {
  Scratch scratch;
  Write("tile.til", tilka::formats::FormatTileFile(Pattern(60, 60)));
  Write("rgba.png", NoisePng(60, 60));
  // Made before the timing starts, as case 1 reads tile.png back. Case 2 instead reads the RGBA
  // picture from NoisePng.
  Convert(state, {"tile.til", "tile.png"});
  switch (state.range(0)) {
    case 0:
      Single(state, {"tile.til", "out.png"});
      break;
    case 1:
      Single(state, {"tile.png", "out.til"});
      break;
    case 2:
      Single(state, {"rgba.png", "out.til"});
      break;
  }
}
BENCHMARK(TileConversions)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"til_png_rgba"})->Unit(benchmark::kMicrosecond);

void PaletteConversions(benchmark::State& state) {
  Scratch scratch;
  Write("p.pal", tilka::formats::FormatPaletteText(tilka::formats::kSuitePalette));
  // This and the next line make p.gpl and p.png, the inputs of cases 1 and 3, outside the timed
  // loop.
  Convert(state, {"p.pal", "p.gpl"});
  Convert(state, {"p.pal", "p.png"});
  switch (state.range(0)) {
    case 0:
      Single(state, {"p.pal", "out.gpl"});
      break;
    case 1:
      Single(state, {"p.gpl", "out.pal"});
      break;
    case 2:
      Single(state, {"p.pal", "out.png"});
      break;
    case 3:
      Single(state, {"p.png", "out.pal"});
      break;
  }
}
// DenseRange includes both ends, so it runs cases 0 to 3; a further case in the switch needs the
// upper end raised.
BENCHMARK(PaletteConversions)
    ->DenseRange(0, 3)
    ->ArgNames({"gpl_back_swatch_back"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
