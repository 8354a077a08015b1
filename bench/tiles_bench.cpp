// tiles_bench.cpp -- loading and saving a 60 x 60 tile in each tile form, and loading a
// sheet of 70 images (side 35, the largest the loader takes), from and to real files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "files/safewrite.h"
#include "files/textnumbers.h"
#include "files/tilefile.h"

namespace {

namespace fs = std::filesystem;
using tilka::files::TileImage;

TileImage Tile60() {
  TileImage t{.width = 60, .height = 60, .pixels = std::vector<std::uint8_t>(3600)};
  for (int k = 0; k < 3600; ++k) t.pixels[std::size_t(k)] = std::uint8_t((k * 37) % 251);
  return t;
}

std::string PixelText(const TileImage& t) {
  std::ostringstream s;
  s << t.width << "\r\n" << t.height << "\r\n" << 1801 << "\r\n";
  for (int x = 0; x < t.width; ++x)
    for (int y = 0; y < t.height; ++y) s << int(t.At(x, y)) << "\r\n";
  return s.str();
}

std::string Dump(const TileImage& t) {
  const auto words = tilka::files::ImageToBlock(t);
  std::ostringstream s;
  s << " " << t.width << " " << t.height << " " << words.size() - 1 << " \r\n";
  for (auto w : words) s << " " << w << " \r\n";
  return s.str();
}

std::string Sheet35() {
  tilka::files::Sheet sheet{.last = 69, .side = 35, .widthWord = 35, .pixels = {}};
  sheet.pixels.resize(70 * 35 * 35);
  for (std::size_t k = 0; k < sheet.pixels.size(); ++k) sheet.pixels[k] = std::uint16_t(k % 256);
  return tilka::files::FormatSheet(sheet);
}

// A scratch directory holding one file of each form; removed at the end.
class Files {
 public:
  Files() {
    dir_ = fs::temp_directory_path() / ("tilka-bench-tiles-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    Put("t.til", tilka::files::FormatTileFile(Tile60()));
    Put("t.dmp", Dump(Tile60()));
    Put("t.zzd", PixelText(Tile60()));
    Put("t.gfx", Sheet35());
  }
  ~Files() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  void Put(const std::string& name, const std::string& bytes) {
    tilka::files::WriteFileReplacing(Path(name), bytes);
  }
  fs::path dir_;
};

const Files& Scratch() {
  static Files files;
  return files;
}

// Reads the file and takes it through the form test and its reader, as the loader does.
template <typename Read>
void LoadLoop(benchmark::State& state, const std::string& name, Read read) {
  const std::string path = Scratch().Path(name);
  for (auto _ : state) {
    auto bytes = tilka::files::ReadWholeFile(path);
    benchmark::DoNotOptimize(tilka::files::DetectTileForm(*bytes));
    auto r = read(*bytes);
    if (r.error != tilka::files::TileError::None) state.SkipWithError("refused");
    benchmark::DoNotOptimize(r);
  }
}

void BM_LoadTile60(benchmark::State& state) { LoadLoop(state, "t.til", tilka::files::ReadPictureTile); }
void BM_LoadNumberDump60(benchmark::State& state) { LoadLoop(state, "t.dmp", tilka::files::ReadNumberDump); }
void BM_LoadPixelText60(benchmark::State& state) { LoadLoop(state, "t.zzd", tilka::files::ReadPixelText); }
void BM_LoadSheet70x35(benchmark::State& state) { LoadLoop(state, "t.gfx", tilka::files::ReadSheet); }

void BM_SaveTile60(benchmark::State& state) {
  const TileImage t = Tile60();
  const std::string path = Scratch().Path("saved.til");
  for (auto _ : state)
    if (!tilka::files::WriteFileReplacing(path, tilka::files::FormatTileFile(t)))
      state.SkipWithError("write");
}

void BM_SaveMask60(benchmark::State& state) {
  const TileImage t = Tile60();
  const std::string path = Scratch().Path("saved.msk");
  for (auto _ : state)
    if (!tilka::files::WriteFileReplacing(path, tilka::files::FormatMaskFile(tilka::files::MaskOf(t))))
      state.SkipWithError("write");
}

BENCHMARK(BM_LoadTile60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadNumberDump60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPixelText60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadSheet70x35)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveTile60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveMask60)->Unit(benchmark::kMicrosecond);

}  // namespace
