// draw_imageops_test.cpp -- the Image menu's operations, lighten and darken, the mask
// and the five effect buttons, end to end on known tiles: the preview and the grid, the
// files written, the effects' properties, and undo after each.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "draw/editor.h"
#include "files/fontfile.h"
#include "files/tilesize.h"
#include "tests/draw_home.h"

namespace tilka::test::draw {
namespace {

namespace fs = std::filesystem;

// The Image menu's items by their rows.
constexpr int kFlipH = 18, kFlipV = 28, kRotate = 38, kMaskItem = 51, kInvert = 64, kMeltLevel = 74,
              kPixelate = 86;
std::string Image(int itemY) { return "click 140 5\nwait 300\n" + Click(140, itemY) + "wait 400\n"; }
// The buttons of the mask and the effects, and Enter, Left, Right for the melt dialog.
const std::string kMaskButton = Click(310, 118) + "wait 300\n";
struct Effect {
  const char* name;
  int x, y;
};
constexpr Effect kNoise{"noise", 258, 118}, kMelt{"melt", 276, 118}, kTexture{"texture", 258, 135},
    kScatter{"scatter", 258, 151}, kSmooth{"smooth", 276, 151};
std::string Press(Effect e) { return Click(e.x, e.y) + "wait 400\n"; }

using DrawImageTest = DrawHomeTest;

// Every grid cell shows its preview pixel (checked at the cell's bottom-right inside
// pixel, where its fill starts), for a tile of any size.
void ExpectGridShows(const Frame& f, const TileImage& t) {
  const auto g = tilka::draw::Geometry(t.width, t.height);
  for (int j = 1; j <= t.height; ++j)
    for (int i = 1; i <= t.width; ++i)
      ASSERT_EQ(At(f, g.cellW * i + 4, g.cellH * j + 12), t.At(i - 1, j - 1)) << "cell " << i << "," << j;
}

// A w x h picture whose pixel (x, y) is from (x, y).
TileImage Mapped(int w, int h, const std::function<int(int x, int y)>& from) {
  TileImage out{.width = w, .height = h, .pixels = {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.pixels.push_back(std::uint8_t(from(x, y)));
  return out;
}
TileImage Pixelated(const TileImage& t, int p) {
  return Mapped(t.width, t.height, [&](int x, int y) { return t.At(x - x % p, y - y % p); });
}

TEST_F(DrawImageTest, ImageOperationsOnAnAsymmetricTileAndUndo) {
  const TileImage t = Pattern(7, 5);
  PutTile("a.til", t);
  struct Case {
    const char* what;
    std::string script;
    TileImage after;
    TileImage undone;  // what Undo gives: one step back, or the tile as loaded
  };
  const int w = t.width, h = t.height;
  const TileImage up4 = Pixelated(Pixelated(Pixelated(t, 2), 3), 4);
  const Case cases[] = {
      {"flip left-right", Image(kFlipH), Mapped(w, h, [&](int x, int y) { return t.At(w - 1 - x, y); }), t},
      {"flip top-bottom", Image(kFlipV), Mapped(w, h, [&](int x, int y) { return t.At(x, h - 1 - y); }), t},
      {"the diagonal mirror", Image(kRotate),
       Mapped(h, w, [&](int x, int y) { return t.At(w - 1 - y, h - 1 - x); }), t},
      {"invert", Image(kInvert), Mapped(w, h, [&](int x, int y) { return 255 - t.At(x, y); }), t},
      {"invert twice", Image(kInvert) + Image(kInvert), t, t},
      {"pixelate in blocks of 2", Image(kPixelate), Pixelated(t, 2), t},
      {"pixelate four times: 2, 3, 4, then 5",
       Image(kPixelate) + Image(kPixelate) + Image(kPixelate) + Image(kPixelate), Pixelated(up4, 5), up4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = Run(LoadTile("a.til") + c.script + "dump after\n" + Edit(0) + "dump undone\n");
    const Frame f = Pixels(r, "after");
    EXPECT_EQ(Preview(f, c.after.width, c.after.height), c.after);
    ExpectGridShows(f, c.after);
    EXPECT_EQ(ReadCodeText(f, 290, 130, 4), "x-" + std::to_string(c.after.width));
    EXPECT_EQ(ReadCodeText(f, 290, 145, 4), "y-" + std::to_string(c.after.height));
    // Nothing is left in the scratch area below the preview.
    for (int y = 40; y <= 154; ++y)
      for (int x = 136; x <= 215; ++x) ASSERT_EQ(At(f, x, y), 16) << x << "," << y;
    // Undo brings the tile back, with its size (invert saves nothing: back to the load).
    const Frame u = Pixels(r, "undone");
    EXPECT_EQ(Preview(u, w, h), c.undone);
    ExpectGridShows(u, c.undone);
    EXPECT_EQ(ReadCodeText(u, 290, 130, 4), "x-" + std::to_string(w));
  }
}

TEST_F(DrawImageTest, LightenAndDarkenMoveAlongThePalettesRamps) {
  // 225 is taken out of the palette record's reach: its display entry is stepped first.
  const TileImage t{.width = 8,
                    .height = 2,
                    .pixels = {253, 254, 244, 243, 98, 88, 30, 52,  //
                               225, 225, 225, 225, 225, 225, 225, 226}};
  PutTile("s.til", t);
  struct Case {
    const char* what;
    std::string script;
    std::vector<int> firstRow, second;
  };
  const std::string stepped = ClickBar(225) + "hold 50\n" + Click(302, 16) + "hold 200\n";
  const Case cases[] = {
      {"darken", "key 2\nwait 400\n", {254, 254, 245, 244, 99, 89, 30, 53}, {226, 227}},
      {"lighten", "key 1\nwait 400\n", {252, 253, 243, 243, 97, 87, 30, 51}, {224, 225}},
      {"darken by its button",
       Click(276, 48) + "wait 400\n",
       {254, 254, 245, 244, 99, 89, 30, 53},
       {226, 227}},
      {"darken a colour that the palette record lacks",
       stepped + "key 2\nwait 400\n",
       {254, 254, 245, 244, 99, 89, 30, 53},
       {225, 227}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r =
        Run("dump entry\n" + LoadTile("s.til") + c.script + "dump after\n" + Edit(0) + "dump undone\n");
    // Each colour used is the lowest palette index of its red, green and blue.
    for (int k : {253, 254, 244, 243, 98, 88, 30, 52, 225, 226})
      for (int i = 0; i < k; ++i) ASSERT_NE(DacOf(r, "entry", i), DacOf(r, "entry", k)) << k;
    const Frame f = Pixels(r, "after");
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(TilePixel(f, i, 1), c.firstRow[std::size_t(i - 1)]) << i;
    EXPECT_EQ(TilePixel(f, 1, 2), c.second[0]);
    EXPECT_EQ(TilePixel(f, 8, 2), c.second[1]);
    ExpectGridShows(f, Preview(f, 8, 2));
    // Shading saves nothing for Undo: it goes back to the tile as loaded.
    EXPECT_EQ(Preview(Pixels(r, "undone"), 8, 2), t);
  }
}

TEST_F(DrawImageTest, TheMaskIsWrittenBesideTheTileByteForByte) {
  const TileImage t{.width = 5, .height = 3, .pixels = {0, 1, 2, 0, 3, 7, 0, 255, 9, 16, 30, 40, 0, 50, 0}};
  PutTile("hero.til", t);
  struct Case {
    const char* what;
    std::string script;
  };
  const Case cases[] = {
      {"the mask button", kMaskButton},
      {"the menu item, over an older mask", Image(kMaskItem)},
  };
  Put("hero.msk", "old");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = Run(LoadTile("hero.til") + "dump before\n" + c.script + "dump after\n");
    const std::string m = Read("hero.msk");
    ASSERT_EQ(m.size(), 7u + 2 * 15);
    EXPECT_EQ(std::uint8_t(m[0]), 0xFD);
    EXPECT_EQ(std::uint8_t(m[5]) | std::uint8_t(m[6]) << 8, 30);  // n = 2 x 5 x 3
    EXPECT_EQ(std::uint8_t(m[7]) | std::uint8_t(m[8]) << 8, 40);  // width x 8
    EXPECT_EQ(std::uint8_t(m[9]) | std::uint8_t(m[10]) << 8, 3);
    for (std::size_t k = 0; k < 15; ++k) EXPECT_EQ(std::uint8_t(m[11 + k]), t.pixels[k] == 0 ? 255 : 0) << k;
    for (std::size_t k = 26; k < m.size(); ++k) EXPECT_EQ(m[k], 0) << k;
    // The tile, the grid and the scratch area are as they were.
    const Frame before = Pixels(r, "before"), after = Pixels(r, "after");
    for (int y = 11; y <= 157; ++y)
      for (int x = 0; x <= 218; ++x) ASSERT_EQ(At(after, x, y), At(before, x, y)) << x << "," << y;
  }
}

TEST_F(DrawImageTest, AMaskWithoutATileNameOrThatCannotBeWrittenShowsTheErrorBox) {
  PutTile("dir.til", Pattern(4, 4));
  fs::create_directory(home_.dir() / "dir.msk");
  struct Case {
    const char* what;
    std::string script;
  };
  const Case cases[] = {
      {"no tile loaded or saved", kMaskButton},
      {"a directory where the mask would go", LoadTile("dir.til") + kMaskButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<std::string> before;
    for (const auto& e : fs::directory_iterator(home_.dir())) before.insert(e.path().filename().string());
    const auto r = Run(c.script + "dump error\nkey x\nwait 300\ndump after\n");
    EXPECT_TRUE(ErrorBoxShown(Pixels(r, "error")));
    EXPECT_FALSE(ErrorBoxShown(Pixels(r, "after")));
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(home_.dir())) names.insert(e.path().filename().string());
    EXPECT_EQ(names, before);
    EXPECT_TRUE(fs::is_empty(home_.dir() / "dir.msk"));
  }
}

TEST_F(DrawImageTest, TheMeltLevelDialog) {
  // Pixels of the caret's colour in the caret's row, by x.
  auto caretAt = [](const Frame& f) {
    std::set<int> xs;
    for (int y = 90; y < 98; ++y)
      for (int x = 100; x <= 200; ++x)
        if (At(f, x, y) == 241) xs.insert(x / 20 * 20 + 10);
    return xs;
  };
  const auto r =
      Run("dump before\n" + Image(kMeltLevel) + "dump three\nkey Right\nkey Right\nkey Right\nwait 200\n" +
          "dump five\nkey Esc\nkey Enter\nwait 300\ndump closed\n");
  EXPECT_EQ(caretAt(Pixels(r, "three")), std::set<int>{150});
  EXPECT_EQ(caretAt(Pixels(r, "five")), std::set<int>{190});
  EXPECT_EQ(tilka::draw::MeltLevel, 5);
  const Frame before = Pixels(r, "before"), closed = Pixels(r, "closed");
  for (int y = 56; y <= 111; ++y)
    for (int x = 74; x <= 253; ++x) ASSERT_EQ(At(closed, x, y), At(before, x, y)) << x << "," << y;
  const auto low = Run(Image(kMeltLevel) + "key Left\nkey Left\nkey Left\nkey Enter\nwait 300\n");
  EXPECT_EQ(tilka::draw::MeltLevel, 1);
}

// The effects, each on a patterned 16 x 16 tile, checked by what they promise.
TEST_F(DrawImageTest, TheEffectsKeepTheirPromisesAndUndo) {
  const TileImage t = Pattern(16, 16);
  PutTile("p.til", t);
  std::set<int> colours(t.pixels.begin(), t.pixels.end());
  struct Case {
    Effect effect;
    std::string before;  // script before the button
    std::function<void(const TileImage& after)> check;
  };
  const Case cases[] = {
      {kNoise, "",
       [&](const TileImage& a) {
         // Each pixel one entry up or down; pixels within one clock tick go the same way,
         // so the direction changes only a few times down the columns.
         int changes = 0, last = 0;
         for (int x = 0; x < 16; ++x)
           for (int y = 0; y < 16; ++y) {
             const int d = (a.At(x, y) - t.At(x, y) + 256) % 256;
             ASSERT_TRUE(d == 1 || d == 255) << x << "," << y;
             if (last != 0 && d != last) ++changes;
             last = d;
           }
         EXPECT_LE(changes, 6);
       }},
      {kScatter, "",
       [&](const TileImage& a) {
         int moved = 0;
         for (int y = 0; y < 16; ++y)
           for (int x = 0; x < 16; ++x) {
             if (x == 0 || y == 0 || x == 15 || y == 15) {
               ASSERT_EQ(a.At(x, y), t.At(x, y)) << x << "," << y;
             }
             ASSERT_TRUE(colours.count(a.At(x, y))) << x << "," << y;
             moved += a.At(x, y) != t.At(x, y);
           }
         EXPECT_GT(moved, 100);
       }},
      {kMelt, "",
       [&](const TileImage& a) {
         // Colours only slide down their own column.
         int moved = 0;
         for (int x = 0; x < 16; ++x)
           for (int y = 0; y < 16; ++y) {
             bool fromAbove = false;
             for (int k = 0; k <= y; ++k) fromAbove |= a.At(x, y) == t.At(x, k);
             ASSERT_TRUE(fromAbove) << x << "," << y;
             moved += a.At(x, y) != t.At(x, y);
           }
         EXPECT_GT(moved, 50);
       }},
      {kMelt, Image(kMeltLevel) + "key Left\nkey Left\nkey Enter\nwait 300\n",
       [&](const TileImage& a) { EXPECT_EQ(a, t); }},  // level 1 moves nothing
      {kTexture, ClickBar(100),
       [&](const TileImage& a) {
         EXPECT_EQ(std::set<int>(a.pixels.begin(), a.pixels.end()), (std::set<int>{98, 99, 100, 101}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect.name);
    const auto r = Run(
        LoadTile("p.til") + c.before + Press(c.effect) + "dump after\n" + Edit(0) + "dump undone\n", 50000);
    const Frame f = Pixels(r, "after");
    const TileImage a = Preview(f, 16, 16);
    c.check(a);
    ExpectGridShows(f, a);
    EXPECT_EQ(At(f, 285, 40), 21);  // back to the pen
    for (int y = 31; y <= 154; ++y)
      for (int x = 136; x <= 215; ++x) ASSERT_EQ(At(f, x, y), 16) << x << "," << y;
    EXPECT_EQ(Preview(Pixels(r, "undone"), 16, 16), t);
  }
}

TEST_F(DrawImageTest, NoiseTurnsTheGridColourInto179Or181AndMeltFollowsTheClock) {
  TileImage withGridColour = Pattern(4, 4);
  withGridColour.pixels[5] = 20;
  PutTile("g.til", withGridColour);
  const auto noise = Run(LoadTile("g.til") + Press(kNoise) + "dump after\n");
  const int c = TilePixel(Pixels(noise, "after"), 2, 2);
  EXPECT_TRUE(c == 179 || c == 181) << c;

  PutTile("p.til", Pattern(16, 16));
  auto melted = [&](double clock) {
    return Preview(Pixels(Run(LoadTile("p.til") + Press(kMelt) + "dump after\n", clock), "after"), 16, 16);
  };
  EXPECT_EQ(melted(1000), melted(1000));
  EXPECT_NE(melted(1000), melted(2000));
}

TEST_F(DrawImageTest, SmoothingOneColourGivesTheFirstPaletteEntryNearIt) {
  for (int colour : {30, 100, 200, 254}) {
    SCOPED_TRACE(colour);
    PutTile(
        "c.til",
        TileImage{.width = 16, .height = 16, .pixels = std::vector<std::uint8_t>(256, std::uint8_t(colour))});
    PutTile("c2.til",
            TileImage{.width = 2, .height = 2, .pixels = std::vector<std::uint8_t>(4, std::uint8_t(colour))});
    const auto r = Run("dump entry\n" + LoadTile("c.til") + Press(kSmooth) + "dump big\n" +
                       LoadTile("c2.til") + Press(kSmooth) + "dump small\n");
    const screen::Rgb e = DacOf(r, "entry", colour);
    int want = -1;
    for (int i = 0; i < 256 && want < 0; ++i) {
      const screen::Rgb p = DacOf(r, "entry", i);
      if (std::abs(p.r - e.r) <= 4 && std::abs(p.g - e.g) <= 4 && std::abs(p.b - e.b) <= 4) want = i;
    }
    EXPECT_EQ(Preview(Pixels(r, "big"), 16, 16).pixels, std::vector<std::uint8_t>(256, std::uint8_t(want)));
    EXPECT_EQ(Preview(Pixels(r, "small"), 2, 2).pixels, std::vector<std::uint8_t>(4, std::uint8_t(want)));
  }
}

TEST_F(DrawImageTest, ScatterLeavesATileTwoWideAsItIs) {
  const TileImage t = Pattern(2, 9);
  PutTile("n.til", t);
  const auto r = Run(LoadTile("n.til") + Press(kScatter) + "dump after\n");
  EXPECT_EQ(Preview(Pixels(r, "after"), 2, 9), t);
}

}  // namespace
}  // namespace tilka::test::draw
