// codeadd_bench.cpp -- how long appending code takes on sources of growing size (the
// whole source is read and written again beside itself), and the wallpaper's ramp move.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "codeadd/recolour.h"
#include "codeadd/source.h"
#include "codeadd/templates.h"
#include "formats/fileread.h"
#include "formats/safewrite.h"

namespace {

namespace fs = std::filesystem;

// Read, check and write the whole target, as the code generator does for one kind.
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
    const auto bytes = tilka::formats::ReadWholeFile(target);
    const auto whole = tilka::codeadd::SourceWithCode(*bytes, *code);
    benchmark::DoNotOptimize(tilka::formats::WriteFileReplacing(target, *whole));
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
