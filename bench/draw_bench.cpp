// draw_bench.cpp -- speed of the tile editor's grid: repainting it from the preview,
// drawing it afresh, and a whole pen stroke across it; and every image operation and
// effect on a 60 x 60 tile with its grid repaint, and a step back and forward through its
// history; on the headless services.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>

#include "browser/browser.h"
#include "draw/editor.h"
#include "draw/effects.h"
#include "draw/freehand.h"
#include "draw/imageops.h"
#include "draw/mask.h"
#include "draw/tilehistory.h"
#include "files/fontfile.h"
#include "files/palette.h"
#include "files/resources.h"
#include "files/tilesize.h"
#include "shell/entry.h"
#include "shell/menus.h"
#include "shell/messages.h"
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

// The suite's own files loaded (font, palette record, button pictures) from a fresh
// home that is the current directory while it lives.
class SuiteHome {
 public:
  SuiteHome() : home_(TILKA_SUITE_DIR), old_(std::filesystem::current_path()) {
    std::filesystem::current_path(home_.dir());
    screen::backend::ResetServices();
    shell::MenuState = 0;
    shell::LastError = "LostFile";
    files::LoadUiFont("tilka.qbf");
    files::LoadPalette("tilka.pal");
    files::LoadResources();
    shell::ChosenFile = "bench.til";
    draw::TileFileName = "bench.til";  // the mask is named after it
  }
  ~SuiteHome() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }

 private:
  screen::replay::TempHome home_;
  std::filesystem::path old_;
};

// One operation on a 60 x 60 tile, repeated on its own result; the pauses that some
// operations end with are part of the figure (the headless clock lets them pass at once).
void BM_Tile60(benchmark::State& state, void (*operation)(), const char* tool) {
  SuiteHome home;
  EditorWithTile(60, 60);
  draw::ToolName = tool;
  draw::LeftColor = 100;
  draw::MeltLevel = 5;
  shell::MenuState = 0;
  for (auto _ : state) {
    draw::PixelSize = 2;
    operation();
    draw::ToolName = tool;
  }
  // An operation that took the error box would time the box, not the operation.
  if (shell::MenuState == 1) state.SkipWithError("the operation showed the error box");
}
// Ctrl+Z then Ctrl+Y on a 60 x 60 tile whose every pixel the last change changed, each
// drawn (the grid and the preview afresh, the read-out); "history bytes" is what that
// one step keeps.
void BM_StepTile60(benchmark::State& state) {
  SuiteHome home;
  EditorWithTile(60, 60);
  draw::StartTileHistory();
  for (int j = 1; j <= 60; ++j)
    for (int i = 1; i <= 60; ++i) screen::PutPixel(draw::PreviewX + i, 13 + j, 130 + (i * 5 + j) % 90);
  draw::RefreshGrid();
  draw::RecordTile();
  state.counters["history bytes"] = double(draw::TileHistory.StepBytes());
  for (auto _ : state) {
    draw::StepTileBack();
    draw::StepTileForward();
  }
  state.counters["per step"] =
      benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepTile60)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_Tile60, FlipH, draw::FlipTileH, "Pen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tile60, FlipV, draw::FlipTileV, "Pen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tile60, Rotate, draw::RotateTile, "Pen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tile60, Invert, draw::InvertTile, "Pen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tile60, Lighten, draw::ShadeTile, "Lighten")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tile60, Darken, draw::ShadeTile, "Darken")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tile60, Pixelate, draw::PixelateTile, "Pen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tile60, CreateMask, draw::CreateMask, "Pen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tile60, Noise, draw::NoiseTile, "Pen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tile60, Smooth, draw::SmoothTile, "Pen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tile60, Scatter, draw::ScatterTile, "Pen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tile60, Melt, draw::MeltTile, "Pen")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tile60, Texture, draw::TextureTile, "Pen")->Unit(benchmark::kMicrosecond);

}  // namespace
