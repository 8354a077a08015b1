// save_bench.cpp -- one save through the safe writer, bytes ready: a 16 x 16 tile, a font
// and a map of the largest size, each over an old file of its own in a scratch folder.
// Timed by the clock on the wall: a save that waits for the disk takes no processor time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "formats/fontbytes.h"
#include "formats/mapfile.h"
#include "formats/safewrite.h"
#include "formats/tilefile.h"

namespace {

namespace fs = std::filesystem;
namespace formats = tilka::formats;

// A folder made for the benchmarks' saves, removed at the end.
class SaveDir {
 public:
  SaveDir() {
    std::string name = (fs::temp_directory_path() / "tilka-bench-save-XXXXXX").string();
    if (::mkdtemp(name.data())) dir_ = name;
  }
  ~SaveDir() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_;
};

const SaveDir& Scratch() {
  static const SaveDir dir;
  return dir;
}

std::string Tile16() {
  formats::TileImage t{.width = 16, .height = 16, .pixels = std::vector<std::uint8_t>(256)};
  for (int k = 0; k < 256; ++k) t.pixels[std::size_t(k)] = std::uint8_t(32 + k * 7 % 200);
  return formats::FormatTileFile(t);
}

std::string Font() {
  std::string bytes(formats::kFontBytes, '\0');
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = char(k * 13);
  return bytes;
}

std::string LargestMap() {
  std::vector<std::int16_t> cells(std::size_t(formats::kMapMaxSide) * formats::kMapMaxSide);
  for (std::size_t k = 0; k < cells.size(); ++k) cells[k] = std::int16_t(k % 300);
  return formats::FormatMapFile(formats::kMapMaxSide, formats::kMapMaxSide, cells);
}

void Save(benchmark::State& state, const char* name, const std::string& bytes) {
  const std::string path = Scratch().Path(name);
  formats::WriteFileReplacing(path, bytes);
  for (auto _ : state)
    if (!formats::WriteFileReplacing(path, bytes)) state.SkipWithError("write");
  state.counters["bytes"] = double(bytes.size());
}

void BM_SaveTile16(benchmark::State& state) { Save(state, "tile.til", Tile16()); }
void BM_SaveFont(benchmark::State& state) { Save(state, "font.qbf", Font()); }
void BM_SaveMap999(benchmark::State& state) { Save(state, "largest.map", LargestMap()); }

BENCHMARK(BM_SaveTile16)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFont)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveMap999)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
