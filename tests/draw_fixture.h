// draw_fixture.h -- scripts that run the whole suite into the tile editor, and reading
// its screen: the tests of the tile editor share them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/suite.h"
#include "shell/screen/replay.h"
#include "tests/fixture.h"

namespace tilka::test::draw {

// Passes the welcome box and opens Window > Tile Editor; the editor has faded in.
inline const char* kToEditor =
    "key Enter\n"
    "wait 300\n"
    "click 10 5\n"
    "click 10 15\n"
    "wait 600\n";

// Runs `script` in a fresh home holding the suite's files; `prepare` may add files.
inline ReplayResult RunSuite(const std::string& script,
                             const std::function<void(const std::filesystem::path&)>& prepare = {}) {
  screen::replay::TempHome home(TILKA_SUITE_DIR);
  if (prepare) prepare(home.dir());
  screen::replay::ReplayOptions options;
  options.writeFiles = false;
  return screen::replay::RunReplay(script, home.dir(), app::RunSuite, options);
}

// The editor, then `script`, in a home the caller keeps (to prepare and read files).
inline ReplayResult RunEditorIn(const std::filesystem::path& home, const std::string& script) {
  screen::replay::ReplayOptions options;
  options.writeFiles = false;
  return screen::replay::RunReplay(std::string(kToEditor) + script, home, app::RunSuite, options);
}

// The editor, then `script`.
inline ReplayResult RunEditor(const std::string& script,
                              const std::function<void(const std::filesystem::path&)>& prepare = {}) {
  return RunSuite(std::string(kToEditor) + script, prepare);
}

// The DAC entry of a dump line.
inline screen::Rgb DacOf(const ReplayResult& r, const std::string& name, int colour) {
  const auto& d = r.dumps.at(name);
  const std::size_t at = screen::kPixels + 3 * static_cast<std::size_t>(colour);
  return {d.at(at), d.at(at + 1), d.at(at + 2)};
}

// The tile at actual size in the preview (16 x 16 unless given), row by row.
inline std::vector<int> Tile(const Frame& f, int w = 16, int h = 16) {
  std::vector<int> t;
  for (int j = 1; j <= h; ++j)
    for (int i = 1; i <= w; ++i) t.push_back(At(f, 136 + i, 13 + j));
  return t;
}
// Tile pixel (i, j) from 1.
inline int TilePixel(const Frame& f, int i, int j) { return At(f, 136 + i, 13 + j); }
// The inside of grid cell (i, j) at 16 x 16 shows one colour, which this returns (-1
// when the cell's inside is not of one colour).
inline int Cell16(const Frame& f, int i, int j) {
  const int x0 = 6 + (i - 1) * 8, y0 = 14 + (j - 1) * 8;
  const int c = At(f, x0, y0);
  for (int y = y0; y <= y0 + 6; ++y)
    for (int x = x0; x <= x0 + 6; ++x)
      if (At(f, x, y) != c) return -1;
  return c;
}
// The screen point in the middle of grid cell (i, j) at 16 x 16.
inline std::string CellPoint(int i, int j) {
  return std::to_string(8 * i + 1) + " " + std::to_string(8 * j + 9);
}

// Every grid cell shows its preview pixel (16 x 16).
inline void ExpectGridMatchesPreview(const Frame& f) {
  for (int j = 1; j <= 16; ++j)
    for (int i = 1; i <= 16; ++i) ASSERT_EQ(Cell16(f, i, j), TilePixel(f, i, j)) << "cell " << i << "," << j;
}

// Script lines: a click at a point, at the middle of a grid cell (16 x 16), and on the
// page-1 colour-bar cell of a colour (47..254).
inline std::string Click(int x, int y, const char* button = "left") {
  return "click " + std::to_string(x) + " " + std::to_string(y) + " " + button + "\nwait 100\n";
}
inline std::string ClickCell(int i, int j, const char* button = "left") {
  return Click(8 * i + 1, 8 * j + 9, button);
}
inline std::string ClickBar(int colour, const char* button = "left") {
  const int n = 254 - colour;
  return Click(42 + 5 * (n / 4), 177 + 5 * (n % 4), button);
}

// The buttons, at their middles.
struct Button {
  int x, y;
};
inline constexpr Button kPen{293, 48}, kErase{310, 48}, kFill{293, 66}, kDrop{310, 66}, kReplace{293, 118},
    kLine{258, 66}, kLine2{276, 66}, kBox{258, 83}, kBoxFill{276, 83}, kCircle{258, 101},
    kCircleFill{276, 101};
inline std::string Press(Button b) { return Click(b.x, b.y) + "wait 300\n"; }

// A name typed into the file browser's name field.
inline std::string TypeName(const std::string& name) {
  return "hold 20\nclick 100 55\nwait 200\ntype " + name + "\nkey Enter\nwait 400\nhold 200\n";
}
// The error box stands on the screen.
inline bool ErrorBoxShown(const Frame& f) { return At(f, 61, 68) == 27 && At(f, 247, 85) == 21; }

// Opens the Edit menu and chooses item k (0 Undo, 1 Cut, 2 Copy, 3 Paste, 4 Paste Trans).
inline std::string Edit(int k) {
  static const int ys[] = {18, 30, 40, 50, 60};
  return "click 55 5\nwait 300\n" + Click(60, ys[k]) + "wait 200\n";
}

}  // namespace tilka::test::draw
