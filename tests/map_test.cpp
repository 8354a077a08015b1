// map_test.cpp -- Map Maker end to end: its settings, the tiles of a directory, the view
// and its cursor, painting, block copy, resizing, the tile picker, the map file
// commands, bad files and the ways out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/suite.h"
#include "files/fontfile.h"
#include "files/tilesize.h"
#include "formats/mapfile.h"
#include "formats/settingsfile.h"
#include "formats/tilefile.h"
#include "map/mapdata.h"
#include "map/mapview.h"
#include "map/tileset.h"
#include "shell/screen/replay.h"
#include "shell/text.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

namespace fs = std::filesystem;
// The centred line of this text, read back.
std::string Centred(const Frame& f, const std::string& like, int y, int ink, int rise = 0) {
  // The length of `like` alone sets where reading starts, so it must have as many characters as
  // the line on the screen, blanks included. A wrong length shifts the start, and the text read
  // back is then not the text drawn.
  return ReadCodeText(f, shell::CentredX(like.size()), y, ink, rise);
}

// A tile file of one colour, side x side (or w x h).
std::string SolidTile(int colour, int w = 16, int h = 16) {
  // The image is given w * h pixels whatever the sides are, so a test can make files whose header
  // and length agree but whose shape the editor refuses, such as 8 x 32.
  formats::TileImage image{w, h, std::vector<std::uint8_t>(std::size_t(w * h), std::uint8_t(colour))};
  return formats::FormatTileFile(image);
}

// From the welcome box into Map Maker, up to its first question.
const char* kIntoMapMaker =
    "key Enter\n"
    "wait 300\n"
    "click 10 5\n"
    "click 10 35\n"
    "wait 800\n";
// ... and on through the auto-load of the settings.
const std::string kAutoLoaded = std::string(kIntoMapMaker) + "key Enter\nwait 500\n";

// The sample map loaded from the sample tiles' directory.
const std::string kSampleLoaded = kAutoLoaded + "key L\nwait 300\n" + ChooseInBrowser(0);

// The dialog's three answers.
std::string Answers(const std::string& dir, const std::string& size, const std::string& ext) {
  // An empty text sends Enter alone, which leaves that field blank. Answers("t2", "16", "til")
  // thus types three texts with an Enter after each, while an empty `dir` answers the first
  // question with nothing.
  const auto field = [](const std::string& text) {
    return (text.empty() ? "" : "type " + text + "\n") + "key Enter\n";
  };
  return field(dir) + field(size) + field(ext) + "wait 500\n";
}

// A test writes files into its own temporary home, plays a script of keys and clicks through the
// whole suite, then checks the outcome from two sides: the screens dumped on the way, and the
// editor's global state, which still holds its values after the run. Several runs in one test
// share the home, so a file saved by one can be loaded by the next.
class MapMakerTest : public ::testing::Test {
 protected:
  // Runs the script in the home, whose interface font is the code font so that captions
  // can be read off the screen.
  // With a `diskLimit`, no file of the run grows beyond that many bytes, as on a full disk.
  ReplayResult Run(const std::string& script, int status = 0, rlim_t diskLimit = 0) {
    // Both globals must be reset before the script starts: keys such as Space and F put the
    // current tile, so a tile left by an earlier run would change what the same script paints.
    map::CurrentTile = 0;  // kept from one visit to the next, so from test to test
    map::PaintMode = 0;
    // The font goes into the home before the size limit is set, so that this write is not cut
    // short by it.
    UseCodeFontIn(home_.dir());
    // The limit lives in an optional so that it covers the rest of this function and ends when the
    // function returns. With a `diskLimit` of 0 none is made.
    std::optional<FileSizeLimit> limit;
    if (diskLimit) limit.emplace(diskLimit);
    ReplayResult r = screen::replay::RunReplay(script, home_.dir(), app::RunSuite, {.writeFiles = false});
    EXPECT_EQ(r.status, status) << r.message;
    return r;
  }
  // The colour of pixel (x, y) of tile t as loaded.
  static int TilePixel(int t, int x, int y) {
    // TileIndex counts 16-bit words, so it is doubled to get bytes, and four more bytes are passed
    // to reach the first pixel. Pixels lie row by row, Sizex to a row: in a 16 x 16 tile, pixel
    // (5, 7) is byte 7 * 16 + 5 = 117 of them.
    const std::size_t at = map::TileIndex(t);
    return screen::ArrayByte(map::Tile, at * 2 + 4 + std::size_t(y * files::Sizex + x));
  }
  // True when view cell (c, r) shows tile t (its pixels away from the cursor marks).
  static bool ShowsTile(const Frame& f, int c, int r, int t) {
    // Here c and r count from 0 at the view's top left, and the cell is taken to be 16 x 16. The
    // offsets 2, 5, 8 and 11 give 16 sample points and keep clear of the cursor's marks, which lie
    // on a cell's outermost two pixels.
    for (int y = 2; y < 14; y += 3)
      for (int x = 2; x < 14; x += 3)
        if (At(f, 15 + 16 * c + x, 15 + 16 * r + y) != TilePixel(t, x, y)) return false;
    return true;
  }
  // A settings file and a directory of tile files in the home.
  void TileHome(const std::string& settings, const std::string& dir,
                const std::vector<std::pair<std::string, std::string>>& files) const {
    // This replaces the settings file that came with the home. The directory may already exist;
    // files in it with other names stay, and would be found by the pattern too.
    WriteBytes(home_.dir() / "MapMaker.inf", settings);
    fs::create_directories(home_.dir() / dir);
    for (const auto& [name, bytes] : files) WriteBytes(home_.dir() / dir / name, bytes);
  }
  // The cells are in file order, column by column from the top: with h rows, cell (x, y) counted
  // from 1 is at (x - 1) * h + y - 1.
  std::vector<std::int16_t> MapCells() const { return map::CurrentMap().cells; }

  screen::replay::TempHome home_{TILKA_SUITE_DIR};
};

TEST_F(MapMakerTest, SampleSettingsOpenAnEmptyMapOfTheViewsSize) {
  auto r = Run(std::string(kIntoMapMaker) + "dump prompt\nkey Enter\nwait 500\ndump map\n");
  const Frame prompt = Pixels(r, "prompt");
  EXPECT_EQ(Centred(prompt, "Press Enter for AutoLoad", 73, 4), "Press Enter for AutoLoad");
  EXPECT_EQ(At(prompt, 80, 68), 27);
  const Frame f = Pixels(r, "map");
  // The size of a fresh map follows from the tile size: 307 / 16 - 1 = 18 columns and 180 / 16 - 1
  // = 10 rows, in whole numbers. The tests that build expected maps of 180 cells rest on this.
  EXPECT_EQ(map::Mapx, 18);
  EXPECT_EQ(map::Mapy, 10);
  EXPECT_EQ(map::TileCount, 12);
  // The two blanks before 10 belong to the text: each number carries a leading blank, and " x "
  // adds its own.
  EXPECT_EQ(Centred(f, "MapFile:   Map Size: 18 x  10", 2, 1), "MapFile:   Map Size: 18 x  10");
  EXPECT_EQ(ReadCodeText(f, 5, 2, 227).substr(0, 3), "Map");
  // The frame from (11, 11) to (306, 178), the view inside it blank.
  EXPECT_EQ(At(f, 11, 11), 24);
  EXPECT_EQ(At(f, 12, 12), 27);
  EXPECT_EQ(At(f, 13, 13), 24);
  EXPECT_EQ(At(f, 306, 178), 24);
  EXPECT_EQ(At(f, 305, 177), 27);
  EXPECT_EQ(At(f, 100, 100), 16);
  EXPECT_EQ(At(f, 303, 175), 16);
  // The cursor's corner marks on cell (1, 1), and nothing of the prompt left.
  EXPECT_EQ(At(f, 15, 15), 15);
  EXPECT_EQ(At(f, 16, 15), 15);
  EXPECT_EQ(At(f, 30, 30), 15);
  EXPECT_EQ(At(f, 17, 17), 16);
  EXPECT_EQ(At(f, 150, 75), 16);
}

TEST_F(MapMakerTest, TilesLoadInLowerCaseNameOrderAndOddFilesAreSkipped) {
  // Four of these files load. In lower case the names order as a_, ab, b, c; ordered by their raw
  // bytes, "aB" would come before "a_", since "B" is below "_" and "b" above it. Each tile has its
  // own colour, so the colours found show the order. C.TIL shows that the pattern ignores case.
  const std::string picture = SolidTile(40);
  TileHome("\"mixed\",16,\"*.til\"\r\n", "mixed",
           {{"b.til", SolidTile(2)},
            {"aB.til", SolidTile(1)},
            {"C.TIL", SolidTile(3)},
            {"a_.til", SolidTile(4)},  // in lower case "_" sorts before "b"
            {"BgTile.til", SolidTile(9)},
            {"long.til", SolidTile(5) + "x"},
            {"tall.til", SolidTile(6, 8, 32)},  // as long as a 16 x 16 tile
            {"plain.til", std::string(273, char(7))},
            {"small.til", SolidTile(8, 8, 8)},
            {"other.pic", SolidTile(10)}});
  // A directory whose name fits the pattern must be passed over as well; if it counted, there
  // would be a fifth tile.
  fs::create_directory(home_.dir() / "mixed" / "d.til");
  auto r = Run(kAutoLoaded + "key Enter\nwait 300\ndump picker\n");
  ASSERT_EQ(map::TileCount, 4);
  // Tile 0 is the blank tile of colour 16, which comes from no file; the files' tiles are numbered
  // from 1.
  const int want[] = {16, 4, 1, 2, 3};
  const Frame f = Pixels(r, "picker");
  for (int t = 0; t <= 4; ++t) {
    EXPECT_EQ(TilePixel(t, 5, 5), want[t]) << t;
    EXPECT_EQ(At(f, 17 * t + 8, 8), want[t]) << t;  // drawn on the cleared screen
  }
  // The fifth place after tile 0 is still the cleared screen's colour, so no skipped file was
  // drawn behind the four.
  EXPECT_EQ(At(f, 17 * 5 + 8, 8), 0);
}

TEST_F(MapMakerTest, TilesUpToTheLargestSizeLoad) {
  TileHome("\"big\",60,\"*.til\"\r\n", "big",
           {{"a.til", SolidTile(5, 60, 60)}, {"b.til", SolidTile(6, 60, 60)}});
  auto r = Run(kAutoLoaded + "key Space\ndump map\n");
  EXPECT_EQ(map::TileCount, 2);
  EXPECT_EQ(map::Mapx, 4);  // 307 / 60 - 1 columns, 180 / 60 - 1 rows
  EXPECT_EQ(map::Mapy, 2);
  EXPECT_EQ(At(Pixels(r, "map"), 11, 11), 24);
  // The point is (225, 105), the middle of cell (4, 2), the last one of this 4 x 2 map: it shows
  // the blank tile, so the view reaches that far with 60-pixel cells.
  EXPECT_EQ(At(Pixels(r, "map"), 15 + 60 * 3 + 30, 15 + 60 + 30), 16);
}

TEST_F(MapMakerTest, TheDialogWritesTheSettingsToTheFileThatWasRead) {
  // `reach` differs because the first question does. A file starting with "!" or no file at all
  // leads straight to the dialog, whereas a readable line first offers the auto-load, which a key
  // other than Enter declines.
  struct Case {
    const char* existing;  // the settings file in the home before ("" none)
    std::string content;
    std::string reach;  // from the first question into the dialog
  } cases[] = {
      {"MapMaker.inf", "!", ""},
      {"MapMaker.inf", "\"tiles\",16,\"*.til\"\r\n", "key x\nwait 300\n"},
      {"mapmaker.inf", "!", ""},
      {"MAPMAKER.INF", "\"tiles\",16,\"*.til\"\r\n", "key Esc\nwait 300\n"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    screen::replay::TempHome home(TILKA_SUITE_DIR);
    // The home comes with its own MapMaker.inf. It has to go first, or the cases with another
    // spelling would start with two settings files.
    fs::remove(home.dir() / "MapMaker.inf");
    const fs::path file = home.dir() / (*c.existing ? c.existing : "MapMaker.inf");
    if (*c.existing) WriteBytes(file, c.content);
    fs::create_directory(home.dir() / "t2");
    fs::copy_file(home.dir() / "tiles" / "rock.til", home.dir() / "t2" / "rock.til");
    UseCodeFontIn(home.dir());
    auto r = screen::replay::RunReplay(
        std::string(kIntoMapMaker) + c.reach + "dump dialog\n" + Answers("t2", "16", "til") + "dump map\n",
        home.dir(), app::RunSuite, {.writeFiles = false});
    ASSERT_EQ(r.status, 0) << r.message;
    const Frame d = Pixels(r, "dialog");
    EXPECT_EQ(Centred(d, "Leave Blank to Cancel", 55, 1), "Leave Blank to Cancel") << c.existing;
    EXPECT_EQ(ReadCodeText(d, 43, 65, 4), "Directory:");
    // The typed extension "til" is stored as the pattern "*.til". The line lands in the file under
    // the spelling it already had, and the count below shows that no second file appeared beside
    // it.
    EXPECT_EQ(FileText(file), "\"t2\",16,\"*.til\"\r\n") << c.existing;
    std::size_t infs = 0;
    for (const auto& e : fs::directory_iterator(home.dir()))
      infs += e.path().extension() == ".inf" || e.path().extension() == ".INF";
    EXPECT_EQ(infs, 1u) << c.existing;
    EXPECT_EQ(map::TileCount, 1) << c.existing;
    EXPECT_EQ(At(Pixels(r, "map"), 11, 11), 24);
  }
}

TEST_F(MapMakerTest, CancellingTheDialogGoesBackToTheDesktopAndKeepsTheFile) {
  // The leading "!" makes the editor open the dialog without the auto-load question, so the first
  // answer of each case goes to the directory field. The same content must still be there after
  // every case.
  WriteBytes(home_.dir() / "MapMaker.inf", "!old");
  struct Case {
    const char* why;
    std::string answers;
  } cases[] = {
      {"no directory", "key Enter\n"},
      {"size 0", "type tiles\nkey Enter\ntype 0\nkey Enter\n"},
      {"size beyond 60", "type tiles\nkey Enter\ntype 61\nkey Enter\n"},
      {"size not a number", "type tiles\nkey Enter\ntype ab\nkey Enter\n"},
      {"Esc, then no size", "key Esc\nkey Esc\n"},
      {"no extension", "type tiles\nkey Enter\ntype 16\nkey Enter\nkey Enter\n"},
  };
  for (const Case& c : cases) {
    // These are the steps of kIntoMapMaker with a dump put in once the welcome box is gone.
    // Comparing the whole screen with that desktop also shows that no further question is open:
    // the cases with a bad size give no third answer.
    auto r = Run(std::string("key Enter\nwait 300\ndump desktop\nclick 10 5\nclick 10 35\nwait 800\n") +
                 c.answers + "wait 800\ndump back\n");
    EXPECT_EQ(Pixels(r, "back"), Pixels(r, "desktop")) << c.why;
    EXPECT_EQ(FileText(home_.dir() / "MapMaker.inf"), "!old") << c.why;
  }
}

TEST_F(MapMakerTest, DamagedSettingsShowTheBoxAndOpenTheDialog) {
  // A size that is no number, the first values outside 1 to 60 on either side, lines with fields
  // missing, and plain bytes. The last has a zero byte inside, so its length of 5 is given; as a
  // bare literal it would end at that zero.
  const std::string cases[] = {
      "\"tiles\",x,\"*.til\"\r\n",  "\"tiles\",0,\"*.til\"\r\n",
      "\"tiles\",61,\"*.til\"\r\n", "\"tiles\"\r\n",
      "\"tiles\",16\r\n",           std::string("\xFD\x01\x00\x7F\x80", 5),
  };
  for (const std::string& c : cases) {
    WriteBytes(home_.dir() / "MapMaker.inf", c);
    auto r = Run(std::string(kIntoMapMaker) +
                 "key Enter\nwait 300\ndump box\nkey x\nwait 300\ndump dialog\n" + "key Enter\nwait 500\n");
    // The "+" counts towards the centred width but is absent from the text read back, so `like` is
    // one character longer than the expected text. The box is drawn one pixel off the usual line,
    // hence the rise of -1.
    EXPECT_EQ(Centred(Pixels(r, "box"), "+!Bad File Type", 73, 250, -1), "!Bad File Type") << c;
    EXPECT_EQ(ReadCodeText(Pixels(r, "dialog"), 43, 65, 4), "Directory:") << c;
    // The Enter after the dialog's dump leaves the directory blank, which cancels. The damaged
    // file is therefore neither repaired nor cleared.
    EXPECT_EQ(FileText(home_.dir() / "MapMaker.inf"), c);
  }
  // An empty file has nothing to auto-load: the dialog at once.
  WriteBytes(home_.dir() / "MapMaker.inf", "");
  auto r = Run(std::string(kIntoMapMaker) + "dump dialog\nkey Enter\nwait 500\n");
  EXPECT_EQ(ReadCodeText(Pixels(r, "dialog"), 43, 65, 4), "Directory:");
}

TEST_F(MapMakerTest, AMissingDirectoryLoadsTheHomesTilesAndNoTilesGoesBack) {
  WriteBytes(home_.dir() / "MapMaker.inf", "\"nowhere\",16,\"*.til\"\r\n");
  auto r = Run(kAutoLoaded + "dump box\nkey x\nwait 300\ndump map\n");
  EXPECT_EQ(Centred(Pixels(r, "box"), "Invalid Directory", 73, 251), "Invalid Directory");
  // A count of 0 does not by itself close the editor. Here the home has files that fit the pattern
  // though none of them loads, and the editor opens with the blank tile; below, no name fits the
  // pattern at all, and the editor returns to the desktop.
  EXPECT_EQ(map::TileCount, 0);  // bgtile.til is skipped, palbar.til is not 16 x 16
  EXPECT_EQ(At(Pixels(r, "map"), 11, 11), 24);

  TileHome("\"empty\",16,\"*.til\"\r\n", "empty", {{"a.pic", SolidTile(3)}});
  auto none =
      Run("key Enter\nwait 300\ndump desktop\nclick 10 5\nclick 10 35\nwait 800\nkey Enter\nwait 500\n"
          "dump box\nkey x\nwait 800\ndump back\n");
  EXPECT_EQ(Centred(Pixels(none, "box"), "+No Tiles Found", 73, 250, -1), "No Tiles Found");
  EXPECT_EQ(Pixels(none, "back"), Pixels(none, "desktop"));
}

TEST_F(MapMakerTest, ArrowsStayInTheViewAndTheScrollKeysStopAtTheMapsEdges) {
  // The sample map is 20 x 12 and the view 18 x 10, so the view can scroll by 2 each way. Arrows
  // move the cursor inside the view without scrolling it. A scroll key carries the cursor along
  // with the view: five times "6" scrolls by 2, and the cursor goes from column 1 to 3.
  struct Case {
    std::string keys;
    int col, row, left, top;
  } cases[] = {
      {Keys("Right", 17), 18, 1, 0, 0},
      {Keys("Right", 20), 18, 1, 0, 0},
      {Keys("Up", 1) + Keys("Left", 1), 1, 1, 0, 0},
      {Keys("Down", 12), 1, 10, 0, 0},
      {Keys("8", 1) + Keys("4", 1), 1, 1, 0, 0},
      {Keys("6", 1), 2, 1, 1, 0},
      {Keys("6", 5), 3, 1, 2, 0},
      {Keys("2", 5) + Keys("Down", 3), 1, 6, 0, 2},
      {Keys("6", 2) + Keys("4", 1) + Keys("Right", 2), 4, 1, 1, 0},
  };
  for (const Case& c : cases) {
    auto r = Run(kSampleLoaded + c.keys + "dump view\n");
    EXPECT_EQ(map::CursorCol, c.col) << c.keys;
    EXPECT_EQ(map::CursorRow, c.row) << c.keys;
    EXPECT_EQ(map::ViewLeft, c.left) << c.keys;
    EXPECT_EQ(map::ViewTop, c.top) << c.keys;
    // The cursor's pixel place counts from the view's corner, not the map's: in the last case
    // column 4 with the view 1 to the right gives 15 + 16 * (4 - 1 - 1) = 47.
    EXPECT_EQ(map::CursorX, 15 + 16 * (c.col - c.left - 1));
    EXPECT_EQ(map::CursorY, 15 + 16 * (c.row - c.top - 1));
    const Frame f = Pixels(r, "view");
    for (int vr = 0; vr < 10; ++vr)
      for (int vc = 0; vc < 18; ++vc)
        ASSERT_TRUE(ShowsTile(f, vc, vr, map::MapCell(c.left + vc + 1, c.top + vr + 1)))
            << c.keys << vc << vr;
  }
}

TEST_F(MapMakerTest, SpacePaintModeUAndFPutTheCurrentTile) {
  // The picker: Right three times and Enter chooses tile 3 (flowers).
  const std::string pick3 = "key Enter\nwait 300\n" + Keys("Right", 3) + "key Enter\nwait 300\n";
  // Space puts the tile at (1, 1). The first Tab turns painting on and puts one at (1, 2) at once,
  // the two steps right paint (2, 2) and (3, 2), and the second Tab turns it off, so the last step
  // to (4, 2) leaves that cell blank.
  auto r = Run(kAutoLoaded + pick3 + "key Space\n" + Keys("Down", 1) + "key Tab\n" + Keys("Right", 2) +
               "key Tab\n" + Keys("Right", 1) + "dump painted\n");
  EXPECT_EQ(map::CurrentTile, 3);
  EXPECT_EQ(map::PaintMode, 0);
  // A map of 18 x 10, stored with 10 cells to a column: (3, 2) is cell 2 * 10 + 1 = 21.
  std::vector<std::int16_t> want(180, 0);
  for (auto [x, y] : {std::pair{1, 1}, {1, 2}, {2, 2}, {3, 2}}) want[std::size_t((x - 1) * 10 + y - 1)] = 3;
  EXPECT_EQ(MapCells(), want);
  const Frame f = Pixels(r, "painted");
  EXPECT_TRUE(ShowsTile(f, 0, 0, 3));
  EXPECT_TRUE(ShowsTile(f, 2, 1, 3));
  EXPECT_TRUE(ShowsTile(f, 3, 1, 0));

  // "U" takes the tile under the cursor; "F" fills the map with it.
  Run(kSampleLoaded + Keys("Right", 7) + "key u\nkey f\n");
  EXPECT_EQ(map::CurrentTile, 4);
  EXPECT_EQ(MapCells(), std::vector<std::int16_t>(240, 4));
}

TEST_F(MapMakerTest, TheTilePickerWalksOverTheTilesAndEscKeepsTheTile) {
  // The picker has 13 places here, tiles 0 to 12, in one row of up to 18. Down has no tile to go
  // to and Up no row, so the fourth case is still on tile 0 when Right takes it to 1. Esc drops
  // the walk to tile 4 and keeps the 0 set before the run.
  struct Case {
    std::string keys;
    int tile;
  } cases[] = {
      {"key Enter\n", 0},
      {Keys("Right", 5) + Keys("Left", 2) + "key Enter\n", 3},
      {Keys("Right", 30) + "key Enter\n", 12},  // past the last tile: refused
      {Keys("Down", 1) + Keys("Up", 2) + Keys("Right", 1) + "key Enter\n", 1},
      {Keys("Right", 4) + "key Esc\n", 0},
  };
  for (const Case& c : cases) {
    auto r = Run(kAutoLoaded + "key Enter\nwait 300\ndump picker\n" + c.keys + "wait 300\ndump back\n");
    EXPECT_EQ(map::CurrentTile, c.tile) << c.keys;
    const Frame p = Pixels(r, "picker");
    for (int t = 0; t <= 12; ++t) ASSERT_EQ(At(p, 17 * t + 5, 7), TilePixel(t, 5, 7)) << t;
    EXPECT_EQ(At(p, 0, 0), 15);  // the marks around tile 0
    // Back on the editor's screen: the backdrop, the frame, the view and the marks.
    const Frame b = Pixels(r, "back");
    EXPECT_EQ(At(b, 11, 11), 24);
    EXPECT_EQ(At(b, 15, 15), 15);
    EXPECT_EQ(At(b, 0, 0), 27);
    // The picker clears the screen to 0, so a pixel other than 0 beside the view shows that the
    // backdrop was drawn again.
    EXPECT_NE(At(b, 5, 100), 0);
  }
}

TEST_F(MapMakerTest, APickerOfManyTilesShowsThemAPageAtATime) {
  // Names padded with zeros keep name order equal to number order, so file i becomes tile i + 1.
  // The colours run from 32 to 231, fit a byte and stay clear of the blank tile's 16.
  std::vector<std::pair<std::string, std::string>> tiles;
  for (int i = 0; i < 250; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "t%03d.til", i);
    tiles.emplace_back(name, SolidTile(32 + i % 200));
  }
  TileHome("\"many\",16,\"*.til\"\r\n", "many", tiles);
  // 18 tiles a row, 11 rows a page: tile 198 opens the second page.
  auto r = Run(kAutoLoaded + "key Enter\nwait 300\ndump first\n" + Keys("Down", 11) + "dump second\n" +
               Keys("Down", 2) + Keys("Right", 17) + "key Enter\nwait 300\n");
  EXPECT_EQ(map::TileCount, 250);
  EXPECT_EQ(map::CurrentTile, 250);  // Right past the last tile is refused
  // Column 3 of row 10 is tile 3 + 180 = 183, which is file 182 and so has colour 32 + 182 = 214.
  EXPECT_EQ(At(Pixels(r, "first"), 17 * 3 + 8, 17 * 10 + 8), 32 + (3 + 18 * 10 - 1) % 200);
  const Frame second = Pixels(r, "second");
  EXPECT_EQ(At(second, 8, 8), 32 + 197 % 200);
  EXPECT_EQ(At(second, 0, 0), 15);
}

TEST_F(MapMakerTest, BlockCopyRepeatsCellsAndStopsAtTheMapsEdge) {
  const std::string load = kSampleLoaded;
  // Marks (2, 2), (3, 3) and (5, 2): (2, 2) goes to (5, 2) and (3, 3) to (6, 3).
  Run(load + "key g\n" + Keys("Right", 1) + Keys("Down", 1) + "key Space\n" + Keys("Right", 1) +
      Keys("Down", 1) + "key Space\n" + Keys("Right", 2) + Keys("Up", 1) + "key Space\nwait 300\n");
  const formats::MapData sample = formats::ParseMapFile(FileText(home_.dir() / "tiles" / "sample.map")).map;
  const auto cell = [&](int x, int y) { return sample.cells[std::size_t((x - 1) * 12 + y - 1)]; };
  std::vector<std::int16_t> want = sample.cells;
  // The target lies 3 columns to the right in the same rows. The source is read from the untouched
  // sample, not from `want`, so expected cells do not depend on the order of the loop.
  for (int x = 2; x <= 3; ++x)
    for (int y = 2; y <= 3; ++y) want[std::size_t((x + 3 - 1) * 12 + y - 1)] = cell(x, y);
  EXPECT_EQ(MapCells(), want);

  // A block whose copy would run past the right edge: the columns that fit are copied.
  Run(load + "key g\nkey Space\n" + Keys("Right", 2) + "key Space\n" + Keys("6", 2) + Keys("Right", 14) +
      "key Space\nwait 300\n");
  want = sample.cells;
  want[std::size_t(18 * 12)] = cell(1, 1);
  want[std::size_t(19 * 12)] = cell(2, 1);
  EXPECT_EQ(MapCells(), want);
}

TEST_F(MapMakerTest, ResizeKeepsTheCellsInsideBothSizes) {
  const formats::MapData sample = formats::ParseMapFile(FileText(home_.dir() / "tiles" / "sample.map")).map;
  struct Case {
    std::string answers;
    int x, y;
    int putX, putY;  // the cell the cursor reaches at the bottom right of the view
  } cases[] = {
      {"type 5\nkey Enter\ntype 5\nkey Enter\n", 5, 5, 5, 5},
      {"type 25\nkey Enter\ntype 12\nkey Enter\n", 25, 12, 20, 10},
      {"type 0\nkey Enter\ntype 5\nkey Enter\n", 20, 12, 20, 10},
      {"type x\nkey Enter\ntype 5\nkey Enter\n", 20, 12, 20, 10},
      {"key Esc\nkey Esc\n", 20, 12, 20, 10},
      {"type 1000\nkey Enter\ntype 5\nkey Enter\n", 100, 5, 20, 5},  // three digits at most
  };
  for (const Case& c : cases) {
    // The view is scrolled and the cursor moved to (13, 6) before the resize, so that shrinking to
    // 5 x 5 must bring both back inside. Afterwards the cursor is driven to the bottom right of
    // the view, where Space puts tile 0. For 25 x 12 the view stays 2 to the right, which makes
    // that column 2 + 18 = 20.
    auto r =
        Run(kSampleLoaded + Keys("6", 2) + Keys("Right", 10) + Keys("Down", 5) + "key R\nwait 300\n" +
            c.answers + "wait 300\ndump resized\n" + Keys("Right", 30) + Keys("Down", 30) + "key Space\n");
    EXPECT_EQ(map::Mapx, c.x) << c.answers;
    EXPECT_EQ(map::Mapy, c.y) << c.answers;
    for (int x = 1; x <= c.x; ++x)
      for (int y = 1; y <= c.y; ++y) {
        const bool last = x == c.putX && y == c.putY;
        const int want = x <= 20 && y <= 12 ? sample.cells[std::size_t((x - 1) * 12 + y - 1)] : 0;
        // The cell under the final Space was overwritten after the resize, so its old value says
        // nothing and it is left out.
        if (!last) {
          ASSERT_EQ(map::MapCell(x, y), want) << c.answers << x << "," << y;
        }
      }
    EXPECT_EQ(map::CursorCol, c.putX) << c.answers;
    EXPECT_EQ(map::CursorRow, c.putY) << c.answers;
    const std::string status =
        "MapFile:   Map Size:" + shell::NumberText(c.x) + " x " + shell::NumberText(c.y);
    // The refused answers keep the width of 20, and with it the status line of the load, which
    // names the file and writes the size in another form. After a real resize the name is gone
    // from the line.
    if (c.x != 20) {
      EXPECT_EQ(Centred(Pixels(r, "resized"), status, 2, 1), status);
    }
  }
  // A 5 x 5 map in the view: the cells beyond its edge are not tile 0.
  auto r =
      Run(kSampleLoaded + "key R\nwait 300\ntype 5\nkey Enter\ntype 5\nkey Enter\nwait 300\ndump small\n");
  // ShowsTile counts from 0, so (6, 6) is map cell (7, 7), outside the 5 x 5 map, and (4, 4) is
  // its last cell (5, 5).
  EXPECT_FALSE(ShowsTile(Pixels(r, "small"), 6, 6, 0));
  EXPECT_TRUE(ShowsTile(Pixels(r, "small"), 4, 4, map::MapCell(5, 5)));
}

TEST_F(MapMakerTest, AMapIsSavedAsTextAndLoadsBack) {
  const std::string pick2 = "key Enter\nwait 300\n" + Keys("Right", 2) + "key Enter\nwait 300\n";
  auto r = Run(kAutoLoaded + "key R\nwait 300\ntype 2\nkey Enter\ntype 3\nkey Enter\nwait 300\n" + pick2 +
               "key Space\n" + Keys("Right", 1) + Keys("Down", 2) + "key Space\nkey S\nwait 300\n" +
               TypeInBrowser("mine.map") + "dump saved\n");
  // After the line with the size, the cells come one to a line, column by column: the first column
  // is 2, 0, 0 and the second 0, 0, 2, for the tiles put at (1, 1) and (2, 3).
  EXPECT_EQ(FileText(home_.dir() / "tiles" / "mine.map"),
            " 2             3 \r\n 2 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 2 \r\n");
  // A save shows the size as "2 x  3" and a load as "2x3" further down. The two forms differ in
  // length, so each needs its own text for the centring as well.
  EXPECT_EQ(Centred(Pixels(r, "saved"), "MapFile: mine.map  Map Size: 2 x  3", 2, 1),
            "MapFile: mine.map  Map Size: 2 x  3");

  // Loaded back on a fresh visit: rows are mine.map, sample.map.
  auto back = Run(kAutoLoaded + "key L\nwait 300\n" + ChooseInBrowser(0) + "dump loaded\n");
  EXPECT_EQ(map::Mapx, 2);
  EXPECT_EQ(map::Mapy, 3);
  EXPECT_EQ(MapCells(), (std::vector<std::int16_t>{2, 0, 0, 0, 0, 2}));
  const Frame f = Pixels(back, "loaded");
  EXPECT_EQ(Centred(f, "MapFile: mine.map  Map Size: 2x3", 2, 1), "MapFile: mine.map  Map Size: 2x3");
  EXPECT_TRUE(ShowsTile(f, 0, 0, 2));
  EXPECT_TRUE(ShowsTile(f, 1, 2, 2));
  EXPECT_TRUE(ShowsTile(f, 1, 1, 0));

  // The sample map through the Map menu's items, then saved under a new name.
  Run(kAutoLoaded + "click 10 5\nwait 300\nclick 10 28\nwait 300\n" + ChooseInBrowser(1) +
      "click 10 5\nwait 300\n" + "click 10 38\nwait 300\n" + TypeInBrowser("copy.map"));
  EXPECT_EQ(FileText(home_.dir() / "tiles" / "copy.map"), FileText(home_.dir() / "tiles" / "sample.map"));
}

TEST_F(MapMakerTest, TileNumbersWithoutATileShowTileZeroAndKeepTheirValue) {
  WriteBytes(home_.dir() / "tiles" / "odd.map", "3,1,50,-3,7");
  // odd.map sorts before sample.map and so is row 0. Its five numbers are a 3 x 1 map and the
  // cells 50, -3 and 7, with 12 tiles loaded. Right and U then take the -3 as the current tile,
  // unchanged.
  auto r = Run(kAutoLoaded + "key L\nwait 300\n" + ChooseInBrowser(0) + "key Right\nkey u\ndump loaded\n");
  EXPECT_EQ(MapCells(), (std::vector<std::int16_t>{50, -3, 7}));
  EXPECT_EQ(map::CurrentTile, -3);
  const Frame f = Pixels(r, "loaded");
  EXPECT_TRUE(ShowsTile(f, 0, 0, 0));
  EXPECT_TRUE(ShowsTile(f, 1, 0, 0));
  EXPECT_TRUE(ShowsTile(f, 2, 0, 7));
  EXPECT_EQ(At(f, 15 + 16 * 3 + 8, 15 + 8), 21);  // beyond the map's edge
}

TEST_F(MapMakerTest, HelpOpensFromTheBarAndTheEditorGoesOn) {
  // Two keys leave the help. If it were still open, or had closed a key too early, the Right at
  // the end would not leave the cursor at exactly column 2.
  auto r = Run(kAutoLoaded + "click 300 5\nwait 300\ndump page1\nkey x\nwait 200\nkey x\nwait 300\n" +
               "key Space\nkey Right\ndump after\n");
  EXPECT_EQ(Centred(Pixels(r, "page1"), "Welcome to Map Maker Help", 40, 192), "Welcome to Map Maker Help");
  EXPECT_EQ(map::CursorCol, 2);
  EXPECT_EQ(At(Pixels(r, "after"), 11, 11), 24);
}

TEST_F(MapMakerTest, BadMapFilesShowTheBoxAndLeaveTheMapAsItWas) {
  // Among these are an empty file, a lone size, a map one cell short, sizes of 0 and below, a word
  // among the cells, and large sizes with three cells behind them. The last string has a zero byte
  // at its start, so its length of 11 is spelled out; without it the string would be empty.
  const std::string cases[] = {
      "",
      " 3 ",
      " 2 2 1 2 3",
      "0 5",
      "-1 3",
      "1000 2 1",
      "2 2 1 x 3 4",
      "999 999 1 2 3",
      std::string("\x00\xFF\x10garbage\x01", 11),
  };
  for (const std::string& c : cases) {
    WriteBytes(home_.dir() / "tiles" / "zbad.map", c);
    auto r = Run(kSampleLoaded + "dump before\nkey L\nwait 300\n" + ChooseInBrowser(1) +
                 "dump box\nkey x\nwait 300\n" + "dump after\n");
    EXPECT_EQ(Centred(Pixels(r, "box"), "-File Not Found", 73, 243, 1), "File Not Found") << c;
    EXPECT_EQ(map::Mapx, 20) << c;
    EXPECT_EQ(map::Mapy, 12) << c;
    EXPECT_EQ(map::MapCell(1, 1), 9) << c;  // snow
    // The whole screen is compared, so a status line or view that had taken over anything from the
    // refused file would show as well.
    EXPECT_EQ(Pixels(r, "after"), Pixels(r, "before")) << c;
  }
}

TEST_F(MapMakerTest, SavesThatCannotBeWrittenShowTheBoxAndKeepWhatWasThere) {
  fs::create_directory(home_.dir() / "tiles" / "taken.map");
  WriteBytes(home_.dir() / "tiles" / "taken.map" / "inside", "keep");
  // A directory already has the name being saved, so the file cannot be put in its place. The file
  // inside it shows that the directory was not cleared away to make room.
  auto r =
      Run(kAutoLoaded + "key S\nwait 300\n" + TypeInBrowser("taken.map") + "dump box\nkey x\nwait 300\n");
  EXPECT_EQ(At(Pixels(r, "box"), 61, 68), 27);
  EXPECT_EQ(FileText(home_.dir() / "tiles" / "taken.map" / "inside"), "keep");

  // Settings that cannot be written: the box, then the editor with the answers given.
  fs::remove(home_.dir() / "MapMaker.inf");
  fs::create_directory(home_.dir() / "MapMaker.inf");
  // A directory is not read as settings, so the dialog comes at once, without the auto-load
  // question. The answers are used for this visit even though they could not be stored.
  auto s = Run(std::string(kIntoMapMaker) + Answers("tiles", "16", "til") +
               "dump box\nkey x\nwait 500\ndump map\n");
  EXPECT_EQ(At(Pixels(s, "box"), 61, 68), 27);
  EXPECT_TRUE(fs::is_directory(home_.dir() / "MapMaker.inf"));
  EXPECT_EQ(map::TileCount, 12);
  EXPECT_EQ(At(Pixels(s, "map"), 11, 11), 24);
}

TEST_F(MapMakerTest, SavesOnAFullDiskKeepTheOldFiles) {
  WriteBytes(home_.dir() / "MapMaker.inf", "!old");
  const std::string sample = FileText(home_.dir() / "tiles" / "sample.map");
  const auto names = [](const fs::path& d) {
    std::set<std::string> n;
    for (const auto& e : fs::directory_iterator(d)) n.insert(e.path().filename().string());
    return n;
  };
  // The names are noted before the run and compared after it, so a partly written file left behind
  // under another name would be found.
  const auto home = names(home_.dir()), tiles = names(home_.dir() / "tiles");
  // The dialog's settings, then the sample map changed in its first cell and saved over.
  auto r =
      Run(std::string(kIntoMapMaker) + Answers("tiles", "16", "til") + "dump settings\nkey x\nwait 500\n" +
              "key L\nwait 300\n" + ChooseInBrowser(0) + "key Space\nkey S\nwait 300\n" +
              TypeInBrowser("sample.map") + "dump map\nkey x\nwait 300\n",
          0, 8);
  EXPECT_EQ(At(Pixels(r, "settings"), 61, 68), 27);
  EXPECT_EQ(At(Pixels(r, "map"), 61, 68), 27);
  // The change stays in the map being edited, 0 in place of the sample's 9, while the file on disk
  // keeps its old bytes.
  EXPECT_EQ(map::MapCell(1, 1), 0);
  EXPECT_EQ(FileText(home_.dir() / "MapMaker.inf"), "!old");
  EXPECT_EQ(FileText(home_.dir() / "tiles" / "sample.map"), sample);
  EXPECT_EQ(names(home_.dir()), home);
  EXPECT_EQ(names(home_.dir() / "tiles"), tiles);
}

TEST_F(MapMakerTest, NewMapAndThePreview) {
  auto r = Run(kSampleLoaded +
               "dump before\nclick 10 5\nwait 300\nclick 10 48\nwait 300\ndump preview\nkey x\nwait 300\n" +
               "dump after\nclick 10 5\nwait 300\nclick 10 18\nwait 300\n");
  const Frame p = Pixels(r, "preview");
  EXPECT_EQ(At(p, 135, 89), 27);  // the panel (135, 89)-(165, 111)
  EXPECT_EQ(At(p, 165, 111), 21);
  const formats::MapData sample = formats::ParseMapFile(FileText(home_.dir() / "tiles" / "sample.map")).map;
  for (int x = 1; x <= 20; ++x)
    for (int y = 1; y <= 12; ++y)
      ASSERT_EQ(At(p, 140 + x, 94 + y), sample.cells[std::size_t((x - 1) * 12 + y - 1)]);
  EXPECT_EQ(Pixels(r, "after"), Pixels(r, "before"));
  EXPECT_EQ(map::Mapx, 20);
  EXPECT_EQ(map::Mapy, 12);
  EXPECT_EQ(MapCells(), std::vector<std::int16_t>(240, 0));

  // A map larger than the screen: its top-left 290 x 188 cells on a panel that fits.
  auto large = Run(kSampleLoaded + "key R\nwait 300\ntype 300\nkey Enter\ntype 250\nkey Enter\nwait 300\n" +
                   "click 10 5\nwait 300\nclick 10 48\nwait 300\ndump preview\nkey x\nwait 300\n");
  const Frame lp = Pixels(large, "preview");
  EXPECT_EQ(At(lp, 0, 1), 27);
  EXPECT_EQ(At(lp, 300, 199), 21);
  EXPECT_EQ(At(lp, 6, 7), sample.cells[0]);
  EXPECT_EQ(At(lp, 6 + 20, 7), 0);
  EXPECT_EQ(At(lp, 6 + 289, 7 + 187), 0);
}

TEST_F(MapMakerTest, EveryWayOutGoesBackToTheDesktopAndItsPalette) {
  // A palette with the same red in all 256 places, so that it cannot be mistaken for the
  // desktop's. It is written as text, one colour to a line.
  WriteBytes(home_.dir() / "tiles" / "red.pal", [] {
    std::string s;
    for (int i = 0; i < 256; ++i) s += "63,0,0\r\n";
    return s;
  }());
  struct Case {
    const char* how;
    std::string keys;
  } cases[] = {
      {"Esc", "key Esc\n"},
      {"Exit Map", "click 10 5\nwait 300\nclick 10 60\n"},
      {"Esc after a palette", "key p\nwait 300\n" + ChooseInBrowser(0) + "dump red\nkey Esc\n"},
      {"released away from the label", "drag 10 5 100 100\n"},
  };
  for (const Case& c : cases) {
    auto r =
        Run("key Enter\nwait 300\ndump desktop\nclick 10 5\nclick 10 35\nwait 800\nkey Enter\nwait 500\n" +
            c.keys + "wait 800\ndump back\n");
    // The pixels are compared on their own first; the full dumps in the next check also carry the
    // palette, so a picture that is right in the wrong colours fails there.
    EXPECT_EQ(Pixels(r, "back"), Pixels(r, "desktop")) << c.how;
    EXPECT_EQ(r.dumps.at("back"), r.dumps.at("desktop")) << c.how;
    if (r.dumps.count("red")) {
      // A dump is 320 * 200 = 64000 pixel bytes followed by three bytes a colour, so this is the
      // red part of colour 24. It shows that the palette really was in force before Esc, without
      // which the case would prove nothing.
      EXPECT_EQ(r.dumps.at("red")[64000 + 3 * 24], 63);
    }
  }
}

TEST(MapSettingsFile, TheLineReadsBackAsWritten) {
  const formats::TileSettings s{"C:/TILES", 16, "*.til"};
  EXPECT_EQ(formats::FormatSettings(s), "\"C:/TILES\",16,\"*.til\"\r\n");
  // The count is 10 for the quoted directory, 2 for the size, 7 for the quoted pattern, 2 commas
  // and the 2 bytes of the line end.
  EXPECT_EQ(formats::FormatSettings(s).size(), 23u);
  EXPECT_EQ(formats::ParseSettings(formats::FormatSettings(s)), s);
  // Accepted are blanks around commas, an extension without quotes, a comma inside quotes,
  // anything after the line, and 16.4, which gives 16. Refused are missing or empty fields, a
  // leading "!", characters after the number, sizes outside 1 to 60 and a number too large to
  // hold.
  struct Case {
    std::string text;
    std::optional<formats::TileSettings> want;
  } cases[] = {
      {"\"tiles\",16,\"*.til\"", formats::TileSettings{"tiles", 16, "*.til"}},
      {"\"my tiles\" , 8 ,*.pic\nrest", formats::TileSettings{"my tiles", 8, "*.pic"}},
      {"\"t\",16.4,\"*.til\"\r\n", formats::TileSettings{"t", 16, "*.til"}},
      {"\"t\",60,\"*.a,b\"", formats::TileSettings{"t", 60, "*.a,b"}},
      {"", std::nullopt},
      {"!\"tiles\",16,\"*.til\"", std::nullopt},
      {"\"tiles\"", std::nullopt},
      {"\"tiles\",16", std::nullopt},
      {"\"tiles\",16,\"\"", std::nullopt},
      {"\"tiles\",,\"*.til\"", std::nullopt},
      {"\"tiles\",8x,\"*.til\"", std::nullopt},
      {"\"tiles\",-16,\"*.til\"", std::nullopt},
      {"\"tiles\",0,\"*.til\"", std::nullopt},
      {"\"tiles\",61,\"*.til\"", std::nullopt},
      {"\"tiles\",1e999,\"*.til\"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(formats::ParseSettings(c.text), c.want) << c.text;
}

// Ctrl+Z and Ctrl+Y: the map after each change, saved and on the screen, against the same
// states stepped back and forward to.
std::string SaveMapAs(const std::string& name) { return "key S\nwait 300\n" + TypeInBrowser(name); }
// The screen without the status strip (a save writes its file name there).
Frame BelowStatus(Frame f) {
  // The strip is taken as the top 11 rows of 320 pixels and blanked in both screens of a
  // comparison.
  std::fill(f.begin(), f.begin() + 11 * 320, 0);
  return f;
}

TEST_F(MapMakerTest, EveryKindOfChangeStepsBackAndForward) {
  const std::string pick3 = "key Enter\nwait 300\n" + Keys("Right", 3) + "key Enter\nwait 300\n";
  // Each entry is one step of the history, in order, and works on the map the one before it left.
  // The second Tab of the third entry turns painting off again, so that the cursor moves in
  // `state` do not paint.
  const std::string changes[] = {
      "key L\nwait 300\n" + ChooseInBrowser(0),  // a load
      pick3 + "key Space\n",                     // a placement
      Keys("Right", 2) + "key Tab\nkey Tab\n",   // Tab puts the tile
      "key g\n" + Keys("Right", 1) + "key Space\n" + Keys("Down", 1) + "key Space\n" + Keys("Right", 3) +
          "key Space\nwait 300\n",                                            // a block copy
      "key R\nwait 300\ntype 25\nkey Enter\ntype 14\nkey Enter\nwait 300\n",  // a resize
      "key F\n",                                                              // the whole map
      "key L\nwait 300\n" + ChooseInBrowser(0),                               // the load again
      "key R\nwait 300\ntype 7\nkey Enter\ntype 5\nkey Enter\nwait 300\n",    // smaller
  };
  const int n = int(std::size(changes));
  // Saved after the sample map in the browser's list, which the loads choose.
  const auto state = [](const std::string& name) {
    // The view and the cursor to the map's top left first: the history leaves them.
    return Keys("4", 10) + Keys("8", 10) + Keys("Left", 20) + Keys("Up", 12) + "wait 200\ndump " + name +
           "\n" + SaveMapAs("z" + name + ".map");
  };
  // With n = 8 changes the script records d0 to d8 going on, b7 to b0 going back and f1 to f8
  // going forward. One more Ctrl+Z and one more Ctrl+Y at the ends must change nothing. The saves
  // in between must not count as steps or drop those ahead.
  std::string script = kAutoLoaded + state("d0");
  for (int k = 1; k <= n; ++k) script += changes[k - 1] + state("d" + std::to_string(k));
  for (int k = n - 1; k >= 0; --k) script += "key Ctrl+Z\n" + state("b" + std::to_string(k));
  script += "key Ctrl+Z\n" + state("oldest");
  for (int k = 1; k <= n; ++k) script += "key Ctrl+Y\n" + state("f" + std::to_string(k));
  script += "key Ctrl+Y\n" + state("newest");
  auto r = Run(script);
  ASSERT_EQ(r.status, 0) << r.message;
  const auto file = [&](const std::string& name) {
    return FileText(home_.dir() / "tiles" / ("z" + name + ".map"));
  };
  const auto expectSame = [&](const std::string& a, const std::string& b) {
    EXPECT_EQ(file(a), file(b)) << a << " " << b;
    EXPECT_EQ(BelowStatus(Pixels(r, a)), BelowStatus(Pixels(r, b))) << a << " " << b;
  };
  // Neighbouring states have to differ, or a step that did nothing would pass the comparisons
  // below unnoticed.
  for (int k = 1; k <= n; ++k)
    EXPECT_NE(file("d" + std::to_string(k)), file("d" + std::to_string(k - 1))) << k;
  for (int k = 0; k < n; ++k) expectSame("b" + std::to_string(k), "d" + std::to_string(k));
  expectSame("oldest", "d0");
  for (int k = 1; k <= n; ++k) expectSame("f" + std::to_string(k), "d" + std::to_string(k));
  expectSame("newest", "d" + std::to_string(n));
}

TEST_F(MapMakerTest, TheOldestOf257ChangesOnTheLargestMapIsDropped) {
  // The largest map, then 257 placements over the view's 18 x 10 cells, row by row.
  std::string script = kAutoLoaded + "key R\nwait 300\ntype 999\nkey Enter\ntype 999\nkey Enter\nwait 300\n" +
                       "key Enter\nwait 300\n" + Keys("Right", 3) + "key Enter\nwait 300\n";
  for (int k = 0; k < 257; ++k) {
    // After 180 placements each cell of the view has the tile. Putting the same one again would
    // change nothing and make no step, so the second round uses the next tile.
    if (k == 180) script += "key Enter\nwait 300\nkey Right\nkey Enter\nwait 300\n";  // another tile
    const int cell = k % 180, row = cell / 18;
    // The walk goes right on even rows and left on odd ones, with one step down between rows, so
    // each placement needs a single move. Row 9 ends in column 1, from where nine steps up lead
    // back to (1, 1) for the second round.
    if (cell % 18 != 0) script += row % 2 ? "key Left\n" : "key Right\n";
    if (cell == 0 && k > 0) script += Keys("Up", 9);
    if (cell != 0 && cell % 18 == 0) script += "key Down\n";
    script += "key Space\n";
    if (k == 0) script += SaveMapAs("first.map");
  }
  // The resize and 257 placements are 258 changes, of which the last 256 can be undone. That leads
  // back to the map just after the first placement, and another Ctrl+Z must leave it there.
  script += Keys("Ctrl+Z", 256) + SaveMapAs("back.map") + "key Ctrl+Z\n" + SaveMapAs("further.map");
  auto r = Run(script);
  ASSERT_EQ(r.status, 0) << r.message;
  const std::string first = FileText(home_.dir() / "tiles" / "first.map");
  EXPECT_GT(first.size(), 999u * 999u);
  // Compared whole, not printed: a text diff of two 999 x 999 maps takes too long.
  EXPECT_TRUE(FileText(home_.dir() / "tiles" / "back.map") == first);
  EXPECT_TRUE(FileText(home_.dir() / "tiles" / "further.map") == first);
}

TEST_F(MapMakerTest, ANewChangeDropsTheStepsAheadAndAVisitStartsAHistory) {
  const std::string pick3 = "key Enter\nwait 300\n" + Keys("Right", 3) + "key Enter\nwait 300\n";
  // Tile 3 goes to (1, 1) and (2, 1), the second is undone, and a new one at (2, 2) follows, so
  // Ctrl+Y has nothing left to redo. Two steps remain, and the third of the three Ctrl+Z finds
  // none. On the second visit the current tile is still 3, so Space makes a real change, and the
  // extra Ctrl+Z would reveal a step kept from the first visit.
  auto r = Run(kAutoLoaded + pick3 + "key Space\nkey Right\nkey Space\nkey Ctrl+Z\nkey Down\nkey Space\n" +
               "key Ctrl+Y\n" + SaveMapAs("new.map") + "key Ctrl+Z\nkey Ctrl+Z\nkey Ctrl+Z\n" +
               SaveMapAs("back.map") +
               "key Esc\nwait 800\nclick 10 5\nclick 10 35\nwait 800\nkey Enter\nwait 500\n" +
               "key Space\nkey Ctrl+Z\nkey Ctrl+Z\n" + SaveMapAs("visit.map"));
  ASSERT_EQ(r.status, 0) << r.message;
  const auto cells = [&](const std::string& name) {
    return formats::ParseMapFile(FileText(home_.dir() / "tiles" / name)).map.cells;
  };
  std::vector<std::int16_t> want(180, 0);
  want[0] = 3;
  // With 10 cells to a column, (2, 2) is cell 11, while cell 10, which is (2, 1), has to stay 0.
  want[std::size_t(10 + 1)] = 3;  // (2, 2): (1, 2)'s redo was dropped
  EXPECT_EQ(cells("new.map"), want);
  EXPECT_EQ(cells("back.map"), std::vector<std::int16_t>(180, 0));
  // The second visit's history holds only its own placement.
  EXPECT_EQ(cells("visit.map"), std::vector<std::int16_t>(180, 0));
}

}  // namespace
}  // namespace tilka::test
