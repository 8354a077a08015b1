// map_bench.cpp -- Map Maker: drawing a full view of 16 x 16 tiles, the scroll step at
// the view's edge, loading the tiles of directories of 1,000 and 10,000 tile files, the tile
// picker's full screen, loading and saving a map of the largest size, and stepping its
// history back and forward.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "files/tilesize.h"
#include "formats/fileread.h"
#include "formats/mapfile.h"
#include "formats/safewrite.h"
#include "formats/tilefile.h"
#include "map/mapdata.h"
#include "map/maphistory.h"
#include "map/mapview.h"
#include "map/tilepicker.h"
#include "map/tileset.h"
#include "shell/screen/backend.h"
#include "shell/screen/screen.h"

namespace {

namespace fs = std::filesystem;
namespace formats = tilka::formats;
namespace files = tilka::files;
namespace map = tilka::map;
namespace screen = tilka::screen;

std::string Tile16(int seed) {
  formats::TileImage t{.width = 16, .height = 16, .pixels = std::vector<std::uint8_t>(256)};
  for (int k = 0; k < 256; ++k) t.pixels[std::size_t(k)] = std::uint8_t(32 + (k * 7 + seed) % 200);
  return formats::FormatTileFile(t);
}

// A scratch directory of `count` 16 x 16 tile files; removed at the end.
class TileDir {
 public:
  explicit TileDir(int count) {
    dir_ = fs::temp_directory_path() /
           ("tilka-bench-map-" + std::to_string(::getpid()) + "-" + std::to_string(count));
    fs::create_directories(dir_);
    for (int i = 0; i < count; ++i)
      formats::WriteFileReplacing((dir_ / ("t" + std::to_string(i) + ".til")).string(), Tile16(i));
  }
  ~TileDir() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

const TileDir& Scratch(int count) {
  static std::map<int, TileDir> dirs;
  return dirs.try_emplace(count, count).first->second;
}

// The editor as after its start: 16-pixel tiles, the view's frame, `count` tiles loaded
// and a map of w x h cells using all of them.
void SetUpEditor(int count, int w, int h) {
  screen::backend::ResetServices();
  files::Sizex = files::Sizey = 16;
  map::FirstSetup = 0;
  map::DrawMapFrame();
  map::Tile.clear();
  for (int t = 0; t <= count; ++t) {
    auto block = formats::ReadPictureTile(Tile16(t)).words;
    block.resize(2 + 128);
    map::Tile.insert(map::Tile.end(), block.begin(), block.end());
  }
  map::TileCount = static_cast<std::int16_t>(count);
  map::SizeMap(w, h);
  map::Mapx = static_cast<std::int16_t>(w);
  map::Mapy = static_cast<std::int16_t>(h);
  for (int x = 1; x <= w; ++x)
    for (int y = 1; y <= h; ++y) map::SetMapCell(x, y, static_cast<std::int16_t>((x * 31 + y) % (count + 1)));
  map::ViewLeft = map::ViewTop = 0;
  map::CursorX = map::CursorY = 15;
  map::CursorCol = map::CursorRow = 1;
  map::CursorBack.assign(2 + 17 * 17 / 2 + 1, 0);
}

void BM_DrawMapView(benchmark::State& state) {
  SetUpEditor(12, 18, 10);
  for (auto _ : state) map::DrawMapView();
}

// "6" at the view's right edge: one column on, and the whole view drawn again.
void BM_ScrollAtTheEdge(benchmark::State& state) {
  SetUpEditor(12, 999, 999);
  for (auto _ : state) {
    map::ScrollView("6");
    if (map::ViewLeft >= 999 - 18) map::ViewLeft = 0;
  }
}

// Map Maker opening a directory of tile files: listed, checked and loaded.
void BM_LoadTileSet(benchmark::State& state) {
  const int count = int(state.range(0));
  const fs::path old = fs::current_path();
  fs::current_path(Scratch(count).dir());
  SetUpEditor(0, 18, 10);
  for (auto _ : state) {
    map::LoadTileSet("*.til");
    if (map::TileCount != count) state.SkipWithError("tiles refused");
  }
  state.counters["per tile"] = benchmark::Counter(
      double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  fs::current_path(old);
}

// The picker's full screen of 18 x 11 tiles, closed at once by a waiting Enter.
void BM_TilePickerScreen(benchmark::State& state) {
  SetUpEditor(197, 18, 10);
  for (auto _ : state) {
    screen::backend::PushKey("\r");
    map::TilePicker();
  }
}

std::string LargestMapText() {
  std::vector<std::int16_t> cells(std::size_t(formats::kMapMaxSide) * formats::kMapMaxSide);
  for (std::size_t k = 0; k < cells.size(); ++k) cells[k] = std::int16_t(k % 300);
  return formats::FormatMapFile(formats::kMapMaxSide, formats::kMapMaxSide, cells);
}

// Reading the file, parsing it and putting it in force, as "LM" does.
void BM_LoadLargestMap(benchmark::State& state) {
  const std::string path = (Scratch(1000).dir() / "largest.map").string();
  formats::WriteFileReplacing(path, LargestMapText());
  for (auto _ : state) {
    auto read = formats::ParseMapFile(*formats::ReadWholeFile(path));
    if (read.error != formats::MapError::None) state.SkipWithError("refused");
    map::UseMap(std::move(read.map));
  }
  state.counters["bytes"] = double(fs::file_size(path));
}

// Formatting the map in force and writing it beside the target, as "SM" does.
void BM_SaveLargestMap(benchmark::State& state) {
  map::UseMap(formats::ParseMapFile(LargestMapText()).map);
  const std::string path = (Scratch(1000).dir() / "saved.map").string();
  for (auto _ : state) {
    const formats::MapData map = map::CurrentMap();
    if (!formats::WriteFileReplacing(path, formats::FormatMapFile(map.width, map.height, map.cells)))
      state.SkipWithError("write");
  }
}

// Ctrl+Z then Ctrl+Y on the largest map, each drawn: after 256 single placements (Arg
// 0), or after the whole map was filled with one tile (Arg 1). The history's bytes after
// those 256 placements, or after the fill, are the "history bytes" counter.
void BM_StepLargestMap(benchmark::State& state) {
  SetUpEditor(12, formats::kMapMaxSide, formats::kMapMaxSide);
  map::StartMapHistory();
  if (state.range(0) == 0) {
    for (int k = 0; k < 256; ++k) {
      map::SetMapCell(1 + k % 18, 1 + k / 18, std::int16_t(1 + k % 12));
      map::RecordMap();
    }
  } else {
    std::fill(map::Map.begin(), map::Map.end(), std::int16_t(5));
    map::RecordMap();
  }
  state.counters["history bytes"] = double(map::MapHistory.StepBytes());
  for (auto _ : state) {
    map::StepMapBack();
    map::StepMapForward();
  }
  state.counters["per step"] =
      benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DrawMapView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepLargestMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollAtTheEdge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadTileSet)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TilePickerScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLargestMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLargestMap)->Unit(benchmark::kMillisecond);

}  // namespace
