// draw_bench.cpp -- speed of the tile editor's grid: repainting it from the preview,
// drawing it afresh, and a whole pen stroke across it, on the headless services.
#include <benchmark/benchmark.h>

#include "draw/editor.h"
#include "draw/freehand.h"
#include "files/tilesize.h"
#include "shell/screen/backend.h"
#include "shell/screen/replay.h"
#include "shell/screen/screen.h"

namespace {

using namespace tilka;

// The editor's grid for a tile of w x h with a patterned picture in the preview, the
// pointer and clock at rest.
void EditorWithTile(int w, int h, const screen::headless::PollHook& hook = {}) {
  screen::backend::ResetServices();
  screen::headless::Reset(43'200'000, hook);
  files::Sizex = static_cast<std::int16_t>(w);
  files::Sizey = static_cast<std::int16_t>(h);
  draw::DrawGrid();
  for (int j = 1; j <= h; ++j)
    for (int i = 1; i <= w; ++i) screen::PutPixel(draw::PreviewX + i, 13 + j, 30 + (i * 7 + j * 3) % 90);
  draw::RefreshGrid();
}

void BM_RefreshGrid(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  EditorWithTile(side, side);
  for (auto _ : state) {
    // Change one pixel so that every pass repaints a cell whose colour differs.
    screen::PutPixel(draw::PreviewX + 1, 14, screen::GetPixel(draw::PreviewX + 1, 14) ^ 1);
    draw::RefreshGrid();
  }
}
BENCHMARK(BM_RefreshGrid)->Arg(60)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_DrawGrid(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  EditorWithTile(side, side);
  for (auto _ : state) draw::DrawGrid();
}
BENCHMARK(BM_DrawGrid)->Arg(16)->Arg(60)->Unit(benchmark::kMicrosecond);

// A pen stroke with the left button across the whole grid along one row, the pointer
// moving one pixel for each read of the mouse, as a steady hand gives it.
void BM_PenStrokeAcrossTheGrid(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  int x = 0, xEnd = 0;
  const int y = 14 + (draw::Geometry(side, side).cellH - 2) / 2;  // inside the first row
  EditorWithTile(side, side, [&x, &xEnd, y](std::int64_t, bool afterRead) {
    if (!afterRead) return;
    if (++x > xEnd) {
      screen::backend::SetButtons(0);
      return;
    }
    screen::backend::SetPointer(2 * x, y);
  });
  xEnd = draw::GridRight;
  draw::LeftColor = 100;
  for (auto _ : state) {
    x = 5;
    screen::backend::SetPointer(2 * x, y);
    screen::backend::SetButtons(1);
    screen::MouseStatus();
    while (screen::MouseButtons == 1 || screen::MouseButtons == 2) draw::PenStroke();
    draw::LeftColor = static_cast<std::int16_t>(draw::LeftColor == 100 ? 101 : 100);
  }
}
BENCHMARK(BM_PenStrokeAcrossTheGrid)->Arg(16)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
