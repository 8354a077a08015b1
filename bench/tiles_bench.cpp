// tiles_bench.cpp -- loading and saving a 60 x 60 tile in each tile form, and loading a
// sheet of 70 images (side 35, the largest the loader takes), from and to real files.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/tile_inputs.h"
#include "formats/safewrite.h"
#include "formats/textnumbers.h"
#include "formats/tilefile.h"

namespace {

using tilka::files::TileImage;

TileImage Tile60() { return tilka::bench::Tile60(0, 251); }

const tilka::bench::TileFiles& Scratch() {
  static tilka::bench::TileFiles files("tilka-bench-tiles-", Tile60(), tilka::bench::Sheet35(0, 256));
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
