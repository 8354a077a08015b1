// draw_tiles_bench.cpp -- the tile editor loading a 60 x 60 tile in each form and a
// sheet of 70 images (side 35, the largest it takes) into its preview and grid, saving
// a 60 x 60 tile, and stepping to a sheet image: file, form test, screen and repaint.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "draw/sheet.h"
#include "draw/tilefiles.h"
#include "files/safewrite.h"
#include "files/tilefile.h"
#include "shell/menus.h"
#include "shell/screen/backend.h"

namespace {

namespace fs = std::filesystem;
using tilka::files::TileImage;

TileImage Tile60() {
  TileImage t{.width = 60, .height = 60, .pixels = std::vector<std::uint8_t>(3600)};
  for (int k = 0; k < 3600; ++k) t.pixels[std::size_t(k)] = std::uint8_t(30 + (k * 37) % 200);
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
  for (std::size_t k = 0; k < sheet.pixels.size(); ++k) sheet.pixels[k] = std::uint16_t(30 + k % 200);
  return tilka::files::FormatSheet(sheet);
}

class Files {
 public:
  Files() {
    dir_ = fs::temp_directory_path() / ("tilka-bench-draw-" + std::to_string(::getpid()));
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
  void Put(const std::string& name, const std::string& bytes) { tilka::files::WriteFileReplacing(Path(name), bytes); }
  fs::path dir_;
};

const Files& Scratch() {
  static Files files;
  return files;
}

void Fresh() {
  tilka::screen::backend::ResetServices();
  tilka::shell::MenuInit();
}

void EditorLoad(benchmark::State& state, const std::string& name) {
  Fresh();
  const std::string path = Scratch().Path(name);
  for (auto _ : state)
    if (!tilka::draw::LoadTileFile(path)) state.SkipWithError("refused");
}

void BM_EditorLoadTile60(benchmark::State& state) { EditorLoad(state, "t.til"); }
void BM_EditorLoadNumberDump60(benchmark::State& state) { EditorLoad(state, "t.dmp"); }
void BM_EditorLoadPixelText60(benchmark::State& state) { EditorLoad(state, "t.zzd"); }
void BM_EditorLoadSheet70x35(benchmark::State& state) { EditorLoad(state, "t.gfx"); }

void BM_EditorSaveTile60(benchmark::State& state) {
  Fresh();
  tilka::draw::LoadTileFile(Scratch().Path("t.til"));
  const std::string path = Scratch().Path("saved.til");
  for (auto _ : state)
    if (!tilka::draw::WriteTileFile(path)) state.SkipWithError("write");
}

void BM_EditorStepSheet35(benchmark::State& state) {
  Fresh();
  tilka::draw::LoadTileFile(Scratch().Path("t.gfx"));
  int n = 0;
  for (auto _ : state) {
    tilka::draw::ShowSheetImage(n);
    n = (n + 1) % 70;
  }
}

BENCHMARK(BM_EditorLoadTile60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorLoadNumberDump60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorLoadPixelText60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorLoadSheet70x35)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorSaveTile60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorStepSheet35)->Unit(benchmark::kMicrosecond);

}  // namespace
