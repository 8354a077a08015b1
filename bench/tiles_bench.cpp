// tiles_bench.cpp -- loading and saving a 60 x 60 tile in each tile form, and loading a
// sheet of 70 images (side 35, the largest the loader takes), from and to real files.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/tile_inputs.h"
#include "formats/fileread.h"
#include "formats/safewrite.h"
#include "formats/tilefile.h"

namespace {

using tilka::formats::TileImage;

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
    auto bytes = tilka::formats::ReadWholeFile(path);
    benchmark::DoNotOptimize(tilka::formats::DetectTileForm(*bytes));
    auto r = read(*bytes);
    if (r.error != tilka::formats::TileError::None) state.SkipWithError("refused");
    benchmark::DoNotOptimize(r);
  }
}

void BM_LoadTile60(benchmark::State& state) { LoadLoop(state, "t.til", tilka::formats::ReadPictureTile); }
void BM_LoadNumberDump60(benchmark::State& state) {
  LoadLoop(state, "t.dmp", tilka::formats::ReadNumberDump);
}
void BM_LoadPixelText60(benchmark::State& state) { LoadLoop(state, "t.zzd", tilka::formats::ReadPixelText); }
void BM_LoadSheet70x35(benchmark::State& state) { LoadLoop(state, "t.gfx", tilka::formats::ReadSheet); }

void BM_SaveTile60(benchmark::State& state) {
  const TileImage t = Tile60();
  const std::string path = Scratch().Path("saved.til");
  for (auto _ : state)
    if (!tilka::formats::WriteFileReplacing(path, tilka::formats::FormatTileFile(t)))
      state.SkipWithError("write");
}

void BM_SaveMask60(benchmark::State& state) {
  const TileImage t = Tile60();
  const std::string path = Scratch().Path("saved.msk");
  for (auto _ : state)
    if (!tilka::formats::WriteFileReplacing(path, tilka::formats::FormatMaskFile(tilka::formats::MaskOf(t))))
      state.SkipWithError("write");
}

BENCHMARK(BM_LoadTile60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadNumberDump60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPixelText60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadSheet70x35)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveTile60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveMask60)->Unit(benchmark::kMicrosecond);

}  // namespace
