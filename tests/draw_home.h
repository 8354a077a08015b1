// draw_home.h -- for the tile editor's file tests: a home kept for the whole test, in
// which the interface font is the code font (so captions can be read off the screen),
// the scripts that load and save through the File menu, and asymmetric test tiles.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/suite.h"
#include "files/fontfile.h"
#include "formats/tilefile.h"
#include "tests/draw_fixture.h"
#include "tests/fixture.h"

namespace tilka::test::draw {

using formats::TileImage;

// File > Load Tile and File > Save Tile with a typed name.
inline std::string LoadTile(const std::string& name) {
  return "click 10 5\nwait 300\nclick 10 29\nwait 400\n" + TypeName(name);
}
inline std::string SaveTile(const std::string& name) {
  return "click 10 5\nwait 300\nclick 10 39\nwait 400\n" + TypeName(name);
}

// Pixel (x, y) from 0 of the test tiles: neighbours differ, and neither the grid colour
// nor 255 (where a picture-save tile's measurement stops) occurs.
inline int PatternAt(int x, int y, int seed) { return 30 + (3 * x + 11 * y + seed) % 200; }
inline TileImage Pattern(int w, int h, int seed = 0) {
  TileImage t{.width = w, .height = h, .pixels = {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.pixels.push_back(std::uint8_t(PatternAt(x, y, seed)));
  return t;
}

// The w x h tile in the preview of a frame.
inline TileImage Preview(const Frame& f, int w, int h) {
  TileImage t{.width = w, .height = h, .pixels = {}};
  for (int j = 1; j <= h; ++j)
    for (int i = 1; i <= w; ++i) t.pixels.push_back(std::uint8_t(TilePixel(f, i, j)));
  return t;
}

class DrawHomeTest : public ::testing::Test {
 protected:
  // The editor, then `script`; `clock` sets the suite's clock first when given.
  ReplayResult Run(const std::string& script, double clock = -1) {
    UseCodeFontIn(home_.dir());
    const std::string start = clock >= 0 ? "clock " + std::to_string(clock) + "\n" : "";
    ReplayResult r = screen::replay::RunReplay(start + kToEditor + script, home_.dir(), app::RunSuite,
                                               {.writeFiles = false});
    EXPECT_EQ(r.status, 0) << r.message;
    return r;
  }
  void Put(const std::string& name, const std::string& bytes) const { WriteBytes(home_.dir() / name, bytes); }
  void PutTile(const std::string& name, const TileImage& t) const { Put(name, formats::FormatTileFile(t)); }
  std::string Read(const std::filesystem::path& name) const { return FileText(home_.dir() / name); }
  std::string Home() const { return std::filesystem::canonical(home_.dir()).string(); }
  static std::string StatusLine(const Frame& f) { return ReadCodeText(f, 5, 161, 1); }

  screen::replay::TempHome home_{TILKA_SUITE_DIR};
};

}  // namespace tilka::test::draw
