// screen_bench.cpp -- speed of the fills the editors repeat after every change, and of
// the suite's start-up to its welcome box.
#include <benchmark/benchmark.h>

#include "app/suite.h"
#include "shell/screen/backend.h"
#include "shell/screen/replay.h"
#include "shell/screen/screen.h"

namespace {

using namespace tilka::screen;

void BM_FloodFillWholeScreen(benchmark::State& state) {
  backend::ResetServices();
  int colour = 1;
  for (auto _ : state) {
    FloodFill(160, 100, colour, 255);
    colour = colour % 200 + 1;
  }
}
BENCHMARK(BM_FloodFillWholeScreen)->Unit(benchmark::kMicrosecond);

// The 3,600 cell fills with which the tile editor repaints a 60 x 60 grid: cells of
// 2 x 2 with grid lines in colour 20, each inside filled from its bottom-right pixel.
void BM_RefreshGridCells60x60(benchmark::State& state) {
  backend::ResetServices();
  FillBox(4, 12, 215, 154, 16);
  for (int x = 5; x <= 125; x += 2) DrawLine(x, 13, x, 133, 20);
  for (int y = 13; y <= 133; y += 2) DrawLine(5, y, 125, y, 20);
  int colour = 30;
  for (auto _ : state) {
    for (int i = 1; i <= 60; ++i)
      for (int j = 1; j <= 60; ++j) FloodFill(2 * i + 4, 2 * j + 12, colour + ((i + j) & 7), 20);
    colour = colour == 30 ? 40 : 30;
  }
}
BENCHMARK(BM_RefreshGridCells60x60)->Unit(benchmark::kMicrosecond);

// From the start of the program to the welcome box on the screen, suite files included.
void BM_StartUpToWelcome(benchmark::State& state) {
  replay::TempHome home(TILKA_SUITE_DIR);
  replay::ReplayOptions options;
  options.writeFiles = false;
  for (auto _ : state) {
    auto result = replay::RunReplay("print welcome\n", home.dir(), tilka::app::RunSuite, options);
    benchmark::DoNotOptimize(result.status);
  }
}
BENCHMARK(BM_StartUpToWelcome)->Unit(benchmark::kMillisecond);

}  // namespace
