// codeadd_bench.cpp -- how long appending code takes on sources of growing size (the
// source is copied a piece at a time beside itself, then renamed over it), and the
// wallpaper's ramp move.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "codeadd/addcode.h"
#include "codeadd/recolour.h"
#include "codeadd/templates.h"

namespace {

namespace fs = std::filesystem;

// Append one kind's code to the target, as the code generator does.
void BM_AppendSpriteCode(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "tilka-bench-codeadd";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string target = (dir / "game.bas").string();
  std::string line = "10 PRINT \"A LINE OF THE USER'S GAME\"\r\n";
  std::string source;
  while (source.size() < static_cast<std::size_t>(state.range(0))) source += line;
  const auto* code = tilka::codeadd::TemplateFor("Sprite");
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(target, std::ios::binary) << source;
    state.ResumeTiming();
    if (!tilka::codeadd::AppendCode(target, *code)) state.SkipWithError("append failed");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  fs::remove_all(dir);
}
BENCHMARK(BM_AppendSpriteCode)->Arg(2'000)->Arg(100'000)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);

void BM_MoveRamp(benchmark::State& state) {
  tilka::screen::WordArray tile(115, 0x8381);
  tile[0] = 120;
  tile[1] = 15;
  const auto from = tilka::codeadd::RampFrom(133), to = tilka::codeadd::RampFrom(253);
  for (auto _ : state) {
    tilka::codeadd::MoveRamp(tile, from, to);
    tilka::codeadd::MoveRamp(tile, to, from);
    benchmark::DoNotOptimize(tile.data());
  }
}
BENCHMARK(BM_MoveRamp);

}  // namespace
