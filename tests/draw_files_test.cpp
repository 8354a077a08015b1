// draw_files_test.cpp -- the tile editor's files end to end: saving and loading back,
// every tile form, damaged files, failed saves, the sheet arrows, the File menu's new
// tile and the directory change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "browser/browser.h"
#include "draw/editor.h"
#include "files/fontfile.h"
#include "files/tilesize.h"
#include "formats/picturebytes.h"
#include "formats/safewrite.h"
#include "formats/tilefile.h"
#include "shell/messages.h"
#include "shell/text.h"
#include "tests/draw_home.h"
#include "tests/images.h"

namespace tilka::test::draw {
namespace {

namespace fs = std::filesystem;

// Sheet image i's pixel (x, y); a high byte that the preview drops on some.
std::uint16_t SheetColour(int i, int x, int y) {
  return std::uint16_t(30 + (7 * i + x + 3 * y) % 200 + 256 * (x % 2));
}
formats::Sheet MakeSheet(int side) {
  formats::Sheet s{.last = 69, .side = side, .widthWord = side, .pixels = {}};
  for (int i = 0; i < 70; ++i)
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) s.pixels.push_back(SheetColour(i, x, y));
  return s;
}
TileImage SheetImage(int side, int i) {
  TileImage t{.width = side, .height = side, .pixels = {}};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) t.pixels.push_back(std::uint8_t(SheetColour(i, x, y)));
  return t;
}

// A frame without its status line.
Frame OutsideStatusLine(Frame f) {
  for (int y = 159; y <= 169; ++y)
    for (int x = 0; x <= 245; ++x) f[std::size_t(y * 320 + x)] = 0;
  return f;
}

using DrawFilesTest = DrawHomeTest;

TEST_F(DrawFilesTest, ADrawnTileIsSavedByteForByteAndLoadsBackAfterLeaving) {
  // Pixels in both colours, then 18 x 15 (the grid at 7 x 9), one more pixel bottom right.
  auto r =
      Run("click " + CellPoint(2, 2) + "\nclick " + CellPoint(5, 1) + " right\nclick " + CellPoint(16, 16) +
          "\nkey +\nkey +\nkey _\nwait 300\nclick 127 143\nwait 200\n" + SaveTile("rt.til") +
          "dump saved\nkey Esc\nwait 800\nclick 10 5\nclick 10 15\nwait 600\ndump fresh\n" +
          LoadTile("rt.til") + "dump loaded\n");
  const TileImage saved = Preview(Pixels(r, "saved"), 18, 15);
  EXPECT_EQ(saved.At(1, 1), 0);
  EXPECT_EQ(saved.At(4, 0), 15);
  EXPECT_EQ(saved.At(15, 14), 16);  // (16, 16) went with the shrink; (18, 15) was drawn
  EXPECT_EQ(saved.At(17, 14), 0);
  EXPECT_EQ(saved.At(16, 0), 16);  // a new column is blank
  EXPECT_EQ(Read("rt.til"), formats::FormatTileFile(saved));
  EXPECT_EQ(Read("rt.til").size(), 18u * 15 + 17);
  EXPECT_EQ(StatusLine(Pixels(r, "saved")), Home() + "/rt.til");

  EXPECT_EQ(TilePixel(Pixels(r, "fresh"), 2, 2), 16);  // a new visit starts blank
  const Frame loaded = Pixels(r, "loaded");
  EXPECT_EQ(Preview(loaded, 18, 15), saved);
  EXPECT_EQ(files::Sizex, 18);
  EXPECT_EQ(files::Sizey, 15);
  EXPECT_EQ(StatusLine(loaded), Home() + "/rt.til");
  EXPECT_EQ(tilka::draw::StatusPath, Home() + "/rt.til");
  // The grid shows the loaded pixels: cells are 7 x 9 at 18 x 15.
  EXPECT_EQ(At(loaded, 7 * 2 + 4, 9 * 2 + 12), 0);
  EXPECT_EQ(At(loaded, 7 * 5 + 4, 9 * 1 + 12), 15);
  EXPECT_EQ(At(loaded, 7 * 18 + 4, 9 * 15 + 12), 0);
}

TEST_F(DrawFilesTest, EveryTileFormLoadsIntoThePreviewWithItsSize) {
  // A picture-save block wider than its measure: 255 in column 7 of its top row.
  TileImage cut = Pattern(12, 9, 5);
  cut.pixels[7] = 255;
  TileImage cutShown = Pattern(7, 9, 5);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 7; ++x) cutShown.pixels[std::size_t(y * 7 + x)] = cut.At(x, y);
  // A number dump whose block is narrower than the size it declares.
  const TileImage narrow = Pattern(5, 4, 9);
  std::string narrowDump = " 8 6 " + std::to_string(formats::ImageToBlock(narrow).size() - 1) + "\r\n";
  for (auto w : formats::ImageToBlock(narrow)) narrowDump += " " + std::to_string(w) + " \r\n";
  TileImage narrowShown{.width = 8, .height = 6, .pixels = std::vector<std::uint8_t>(48, 16)};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) narrowShown.pixels[std::size_t(y * 8 + x)] = narrow.At(x, y);

  // A mask (255 where its tile has colour 0) loads like a tile.
  TileImage masked = Pattern(6, 5, 4);
  masked.pixels[2 * 6 + 3] = 0;
  const TileImage mask = formats::MaskOf(masked);

  struct Case {
    const char* what;
    std::string bytes;
    TileImage shown;
  } cases[] = {
      {"mask", formats::FormatMaskFile(mask), mask},
      {"picture-save tile", formats::FormatTileFile(Pattern(20, 12)), Pattern(20, 12)},
      {"picture-save 60 x 60", formats::FormatTileFile(Pattern(60, 60, 3)), Pattern(60, 60, 3)},
      {"picture-save 2 x 2", formats::FormatTileFile(Pattern(2, 2, 1)), Pattern(2, 2, 1)},
      {"picture-save measured", formats::FormatTileFile(cut), cutShown},
      {"number dump", Dump(Pattern(9, 5, 40)), Pattern(9, 5, 40)},
      {"number dump, block inside", narrowDump, narrowShown},
      {"pixel text", PixelText(Pattern(7, 11, 2), 60), Pattern(7, 11, 2)},
      {"pixel text 61 x 61", PixelText(Pattern(61, 61, 4), 1900), Pattern(61, 61, 4)},
      {"sheet, image 1 shown", formats::FormatSheet(MakeSheet(10)), SheetImage(10, 1)},
  };
  for (const Case& c : cases) {
    Put("form.til", c.bytes);
    auto r = Run("wait 100\n" + LoadTile("form.til") + "dump loaded\n");
    const Frame f = Pixels(r, "loaded");
    EXPECT_EQ(files::Sizex, c.shown.width) << c.what;
    EXPECT_EQ(files::Sizey, c.shown.height) << c.what;
    EXPECT_EQ(Preview(f, c.shown.width, c.shown.height), c.shown) << c.what;
    EXPECT_FALSE(ErrorBoxShown(f)) << c.what;
    EXPECT_EQ(tilka::draw::StatusPath, Home() + "/form.til") << c.what;
    EXPECT_EQ(ReadCodeText(f, 290, 130, 4), "x-" + std::to_string(c.shown.width)) << c.what;
    EXPECT_EQ(ReadCodeText(f, 290, 145, 4), "y-" + std::to_string(c.shown.height)) << c.what;
    // The bottom-right cell of the grid shows the bottom-right pixel.
    const auto g = tilka::draw::Geometry(c.shown.width, c.shown.height);
    EXPECT_EQ(At(f, g.cellW * c.shown.width + 4, g.cellH * c.shown.height + 12),
              c.shown.At(c.shown.width - 1, c.shown.height - 1))
        << c.what;
    EXPECT_EQ(tilka::draw::SheetMode, c.what[0] == 's' ? 1 : 0) << c.what;
  }
}

TEST_F(DrawFilesTest, DamagedFilesShowTheirErrorAndChangeNothing) {
  std::mt19937 rng(11);
  std::string random(700, '\0');
  for (auto& ch : random) ch = char(rng());
  random[0] = 'x';  // neither the picture mark nor a sheet
  const std::string tile = formats::FormatTileFile(Pattern(16, 16));
  TileImage wide = Pattern(70, 3);
  TileImage topLeft255 = Pattern(8, 8);
  topLeft255.pixels[0] = 255;
  std::string sheet36 = Words({69, 36, 36});
  sheet36.resize(6 + 70 * 36 * 36 * 2, '\1');

  struct Case {
    const char* what;
    std::string bytes;
    const char* code;
  } cases[] = {
      {"empty", "", "BadFile"},
      {"random bytes", random, "BadFile"},
      {"picture-save cut short", tile.substr(0, 100), "BadFile"},
      {"picture-save declaring 65535 bytes", formats::PictureFileBytes("").substr(0, 5) + "\xFF\xFF" + "abc",
       "BadFile"},
      {"picture-save measured 0 high", formats::FormatTileFile(topLeft255), "BadFile"},
      {"picture-save wider than 60", formats::FormatTileFile(wide), "TooBig"},
      {"pixel text 62 wide", PixelText(Pattern(62, 10), 400), "TooBig"},
      {"pixel text 0 wide", "0 5 10 1 2 3", "BadFile"},
      {"pixel text negative", "-4 5 10 1 2 3", "BadFile"},
      {"pixel text colour 256", "2 2 3 1 2 256 4", "BadFile"},
      {"pixel text colour -1", "2 2 3 1 2 -1 4", "BadFile"},
      {"pixel text not a number", "2 2 3 1 x 3 4", "BadFile"},
      {"pixel text cut short", "3 3 5 1 2 3 4", "BadFile"},
      {"number dump declaring 30000 words", " 4 4 30000\r\n 32 4 300 400 500", "BadFile"},
      {"number dump 62 high", " 4 62 20\r\n 32 62 300 400 500", "TooBig"},
      {"number dump block beyond its words", " 4 4 3\r\n 32 4 300 400", "BadFile"},
      {"sheet side 36", sheet36, "TooBig"},
      {"sheet cut short", formats::FormatSheet(MakeSheet(4)).substr(0, 1000), "BadFile"},
      {"sheet side 0", Words({69, 0, 0}), "BadFile"},
      {"sheet of 69 images", Words({68, 4, 4}) + std::string(69 * 32, '\2'), "BadFile"},
  };
  Put("good.til", formats::FormatTileFile(Pattern(20, 10)));
  for (const Case& c : cases) {
    Put("bad.til", c.bytes);
    auto r = Run(LoadTile("good.til") + "dump before\n" + LoadTile("bad.til") +
                 "dump box\nkey x\nwait 200\ndump after\n");
    EXPECT_TRUE(ErrorBoxShown(Pixels(r, "box"))) << c.what;
    EXPECT_EQ(shell::LastError, c.code) << c.what;
    // The box restored what it covered: the tile and its size as before; the status
    // line shows the directory in force, StatusPath keeps the file.
    EXPECT_TRUE(OutsideStatusLine(Pixels(r, "after")) == OutsideStatusLine(Pixels(r, "before"))) << c.what;
    EXPECT_EQ(StatusLine(Pixels(r, "after")), Home()) << c.what;
    EXPECT_EQ(files::Sizex, 20) << c.what;
    EXPECT_EQ(files::Sizey, 10) << c.what;
    EXPECT_EQ(tilka::draw::StatusPath, Home() + "/good.til") << c.what;
    EXPECT_EQ(tilka::draw::SheetMode, 0) << c.what;
  }
  // A name that names no file: "NoFile".
  auto r = Run(LoadTile("good.til") + "dump before\n" + LoadTile("absent.til") +
               "dump box\nkey x\nwait 200\ndump after\n");
  EXPECT_TRUE(ErrorBoxShown(Pixels(r, "box")));
  EXPECT_EQ(shell::LastError, "NoFile");
  EXPECT_TRUE(OutsideStatusLine(Pixels(r, "after")) == OutsideStatusLine(Pixels(r, "before")));
}

TEST_F(DrawFilesTest, ASaveThatCannotBeWrittenShowsTheBoxAndKeepsWhatWasThere) {
  // A directory in the way of the name: nothing replaces it, the status line keeps its text.
  fs::create_directory(home_.dir() / "taken.til");
  Put("taken.til/inside", "keep");
  auto r = Run("click " + CellPoint(3, 3) + "\nwait 200\ndump before\n" + SaveTile("taken.til") +
               "dump box\nkey x\nwait 200\ndump after\n");
  EXPECT_TRUE(ErrorBoxShown(Pixels(r, "box")));
  EXPECT_EQ(shell::LastError, "BadFile");
  EXPECT_TRUE(Pixels(r, "after") == Pixels(r, "before"));
  EXPECT_EQ(Read("taken.til/inside"), "keep");
  EXPECT_EQ(tilka::draw::StatusPath, Home());
  const auto count = [](const fs::path& d) {
    return std::distance(fs::directory_iterator(d), fs::directory_iterator());
  };
  EXPECT_EQ(count(home_.dir()), count(TILKA_SUITE_DIR) + 1);  // nothing left behind
}

// Where the files are kept in a store of the program's own (the web page's browser
// storage) and it refuses them, the box says the disk is full.
TEST_F(DrawFilesTest, ASaveThatIsNotKeptForWantOfRoomSaysTheDiskIsFull) {
  formats::KeepWrittenFiles = [] { return false; };
  auto r =
      Run("click " + CellPoint(3, 3) + "\nwait 200\n" + SaveTile("full.til") + "dump box\nkey x\nwait 200\n");
  formats::KeepWrittenFiles = nullptr;
  EXPECT_TRUE(ErrorBoxShown(Pixels(r, "box")));
  EXPECT_EQ(shell::LastError, "DiskFull");
}

TEST_F(DrawFilesTest, CancellingTheBrowserChangesNothing) {
  PutTile("good.til", Pattern(20, 10));
  const char* menuItems[] = {"29", "39"};  // Load Tile, Save Tile
  for (const char* y : menuItems) {
    auto r = Run(LoadTile("good.til") + "dump before\nclick 10 5\nwait 300\nclick 10 " + y +
                 "\nwait 400\nkey Esc\nwait 300\ndump after\n");
    EXPECT_TRUE(OutsideStatusLine(Pixels(r, "after")) == OutsideStatusLine(Pixels(r, "before"))) << y;
    EXPECT_EQ(StatusLine(Pixels(r, "after")), Home()) << y;  // the directory in force
    EXPECT_EQ(tilka::draw::StatusPath, Home() + "/good.til") << y;
    EXPECT_EQ(files::Sizex, 20) << y;
    EXPECT_EQ(Read("good.til"), formats::FormatTileFile(Pattern(20, 10))) << y;
  }
}

TEST_F(DrawFilesTest, SheetArrowsStepThroughTheImagesWithinTheSheet) {
  Put("s.til", formats::FormatSheet(MakeSheet(12)));
  // The left arrow steps up, the right one down; neither passes the ends.
  // While a sheet is loaded the pair button does nothing.
  auto r = Run(LoadTile("s.til") + "dump loaded\nhold 100\nclick 276 136\nwait 400\ndump pair\n" +
               "click 226 17\ndump up1\nclick 226 17\ndump up2\n" +
               "click 239 17\nclick 239 17\nclick 239 17\ndump down\n");
  EXPECT_TRUE(Pixels(r, "pair") == Pixels(r, "loaded"));
  struct Case {
    const char* dump;
    int image;
  } cases[] = {{"loaded", 1}, {"up1", 1}, {"up2", 2}, {"down", 0}};
  for (const Case& c : cases) {
    const Frame f = Pixels(r, c.dump);
    EXPECT_EQ(Preview(f, 12, 12), SheetImage(12, c.image)) << c.dump;
    EXPECT_EQ(ReadCodeText(f, 223, 26, 71), "$:" + std::to_string(c.image)) << c.dump;
  }
  EXPECT_EQ(tilka::draw::SheetIndex, 0);
  EXPECT_EQ(tilka::draw::SheetMode, 1);

  // Stepping up stops at the last image, 69.
  std::string ups;
  for (int k = 0; k < 72; ++k) ups += "click 226 17\n";
  auto top = Run(LoadTile("s.til") + "hold 100\n" + ups + "dump top\n");
  EXPECT_EQ(Preview(Pixels(top, "top"), 12, 12), SheetImage(12, 69));
  EXPECT_EQ(tilka::draw::SheetIndex, 69);
}

TEST_F(DrawFilesTest, NewTileAsksFirstAndStartsBlankWithTheStartSize) {
  Put("big.til", formats::FormatTileFile(Pattern(30, 20)));
  const std::string newTile = "click 10 5\nwait 300\nclick 10 19\nwait 300\n";
  auto r = Run(LoadTile("big.til") + "dump before\n" + newTile +
               "dump asked\nkey n\nkey x\nkey Esc\nwait 200\ndump kept\n" + newTile +
               "key y\nwait 300\ndump new\n");
  EXPECT_EQ(ReadCodeText(Pixels(r, "asked"), shell::CentredX(11), 54, 1), "New Sprite?");
  EXPECT_TRUE(Pixels(r, "kept") == Pixels(r, "before"));  // other keys ignored, Esc keeps all
  const Frame f = Pixels(r, "new");
  EXPECT_EQ(files::Sizex, 16);
  EXPECT_EQ(files::Sizey, 16);
  EXPECT_EQ(Tile(f), std::vector<int>(256, 16));
  ExpectGridMatchesPreview(f);
  EXPECT_EQ(ReadCodeText(f, 290, 130, 4), "x-16");
  EXPECT_EQ(StatusLine(f), Home() + "/big.til");
}

TEST_F(DrawFilesTest, F9ChangesWhereTheNextSaveLands) {
  fs::create_directory(home_.dir() / "work");
  struct Case {
    const char* what;
    std::string typed;  // then Enter
    bool changes;
  } cases[] = {
      {"a directory", "work", true},
      {"no such directory", "nowhere", false},
      {"an empty entry", "", false},
  };
  for (const Case& c : cases) {
    const std::string entry = c.typed.empty() ? "key Enter\n" : "type " + c.typed + "\nkey Enter\n";
    auto r = Run("key F9\nwait 300\ndump dialog\n" + entry + "wait 200\ndump box\n" +
                 "key x\nwait 200\ndump after\n" + SaveTile("f9.til"));
    EXPECT_EQ(ReadCodeText(Pixels(r, "dialog"), shell::CentredX(13), 63, 4), "New Directory") << c.what;
    EXPECT_EQ(ReadCodeText(Pixels(r, "dialog"), 62, 99, 1), Home()) << c.what;
    EXPECT_EQ(ErrorBoxShown(Pixels(r, "box")), !c.changes) << c.what;
    const fs::path saved = c.changes ? home_.dir() / "work" / "f9.til" : home_.dir() / "f9.til";
    EXPECT_TRUE(fs::exists(saved)) << c.what;
    if (c.changes) {
      EXPECT_EQ(StatusLine(Pixels(r, "after")), "work") << c.what;  // the typed text as it stands
      EXPECT_EQ(tilka::draw::StatusPath, Home() + "/work/f9.til") << c.what;
    } else {
      EXPECT_EQ(StatusLine(Pixels(r, "after")), Home()) << c.what;  // the directory in force
    }
    fs::remove(saved);
  }
  // A palette saved in a directory entered in the browser: the status line follows it.
  fs::create_directory(home_.dir() / "pals");  // listed after ".." in the browser
  auto moved = Run(Click(315, 25) + "wait 300\nhold 300\nclick 200 63\nwait 300\n" + TypeName("p.pal") +
                   "dump moved\n");
  EXPECT_TRUE(fs::exists(home_.dir() / "pals" / "p.pal"));
  EXPECT_EQ(StatusLine(Pixels(moved, "moved")), Home() + "/pals");
  // "Reset Palette" goes back to the start-up directory, and the status line says so.
  auto reset = Run("key F9\nwait 300\ntype work\nkey Enter\nwait 300\n" + Click(315, 16) + "wait 200\n" +
                   Click(135, 88) + "wait 300\ndump reset\n" + SaveTile("reset.til"));
  EXPECT_EQ(StatusLine(Pixels(reset, "reset")), Home());
  EXPECT_TRUE(fs::exists(home_.dir() / "reset.til"));
  // Esc changes nothing.
  auto r =
      Run("dump before\nkey F9\nwait 300\ntype work\nkey Esc\nwait 300\ndump after\n" + SaveTile("esc.til"));
  EXPECT_TRUE(Pixels(r, "after") == Pixels(r, "before"));
  EXPECT_TRUE(fs::exists(home_.dir() / "esc.til"));
}

TEST_F(DrawFilesTest, LongPathsKeepTheirEndWithinTheStatusLineAndTheDialog) {
  const std::string deep(30, 'd');
  fs::create_directory(home_.dir() / deep);
  auto r =
      Run("dump start\nkey F9\nwait 300\ntype " + deep + "\nkey Enter\nwait 300\n" + SaveTile("long.til") +
          "dump saved\nkey F9\nwait 300\ndump dialog\nkey Esc\nwait 300\ndump after\n");
  const std::string path = Home() + "/" + deep + "/long.til";
  ASSERT_GT(path.size(), 39u);
  EXPECT_EQ(tilka::draw::StatusPath, path);
  const Frame start = Pixels(r, "start"), saved = Pixels(r, "saved");
  EXPECT_EQ(StatusLine(saved), "..." + path.substr(path.size() - 36));
  for (int y = 159; y <= 169; ++y)
    for (int x = 246; x <= 319; ++x)
      ASSERT_EQ(At(saved, x, y), At(start, x, y)) << x << "," << y;  // the image label
  EXPECT_EQ(ReadCodeText(Pixels(r, "dialog"), 62, 99, 1), "..." + path.substr(path.size() - 28));
  EXPECT_TRUE(Pixels(r, "after") == saved);  // nothing of the dialog left
}

}  // namespace
}  // namespace tilka::test::draw
