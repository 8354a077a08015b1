// draw_tiles_bench.cpp -- the tile editor loading a 60 x 60 tile in each form and a
// sheet of 70 images (side 35, the largest it takes) into its preview and grid, saving
// a 60 x 60 tile, and stepping to a sheet image: file, form test, screen and repaint.
#include <benchmark/benchmark.h>

#include <string>

#include "app/suite.h"
#include "bench/tile_inputs.h"
#include "draw/sheet.h"
#include "draw/tilefiles.h"
#include "shell/menus.h"
#include "shell/screen/backend.h"

namespace {

using tilka::formats::TileImage;

TileImage Tile60() { return tilka::bench::Tile60(30, 200); }

const tilka::bench::TileFiles& Scratch() {
  static tilka::bench::TileFiles files("tilka-bench-draw-", Tile60(), tilka::bench::Sheet35(30, 200));
  return files;
}

void Fresh() {
  tilka::screen::backend::ResetServices();
  tilka::shell::MenuInit();
  tilka::app::ResetStartValues();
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
