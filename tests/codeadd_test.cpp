// codeadd_test.cpp -- the code generator and the wallpaper chooser driven from the main
// menu by scripts: the screens, the appended files byte for byte, the refusals, Esc at
// each step, failed writes, and the recoloured, saved and repainted wallpaper.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/suite.h"
#include "codeadd/wallpaper.h"
#include "files/fontfile.h"
#include "shell/screen/replay.h"
#include "shell/text.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

namespace fs = std::filesystem;
using screen::replay::TempHome;

// The code the games expect of a kind, from tests/templates/.
std::string Expected(const std::string& file) {
  return FileText(fs::path(TILKA_SOURCE_DIR) / "tests" / "templates" / file);
}

const std::string kMarker = "'Delete this line (TILKA 2 test)\r\n";
const std::string kOldSource = "10 PRINT \"HI\"\r\n20 END\r\n";

// What a target holds after one generation: the marker, and for the kinds that begin
// with a "'Created with" line the marker once more after it.
std::string Appended(const std::string& file, bool createdLine) {
  const std::string code = Expected(file);
  if (!createdLine) return kMarker + code;
  const std::size_t first = code.find("\r\n") + 2;
  return kMarker + code.substr(0, first) + kMarker + code.substr(first);
}

// A centred line with the "+" prefix's gradient, read without its "+".
std::string ReadRising(const Frame& f, const std::string& text, int y, int ink) {
  return ReadCodeText(f, shell::CentredX(text.size()), y, ink - 1, -1);
}

// Script pieces. The Utility items lie at x 70, the rows 10 pixels apart from y 15.
const std::string kToDesktop = "key Enter\nwait 300\n";
std::string Utility(int itemY) {
  return "hold 200\nclick 70 5\nclick 70 " + std::to_string(itemY) + "\nwait 300\n";
}
const std::string kContinue = "key x\nwait 300\n";
std::string PickRow(int k) { return "hold 300\nclick 80 " + std::to_string(73 + 10 * k) + "\nwait 300\n"; }
std::string TypeName(const std::string& name) {
  return "hold 20\nclick 100 55\nwait 100\ntype " + name + "\nkey Enter\nwait 300\n";
}

struct Kind {
  const char* kind;
  int itemY;
  const char* file;
  bool createdLine;
};
constexpr Kind kKinds[] = {
    {"Sprite", 15, "sprite.bas", true}, {"Font", 25, "font.bas", true},  {"Map", 35, "map.bas", true},
    {"Pal", 45, "pal.bas", false},      {"Fade", 55, "fade.bas", false},
};
constexpr int kWallpaperY = 68;

class CodeAddTest : public ::testing::Test {
 protected:
  // Runs the suite in the home from its start; the script begins on the desktop, which
  // is dumped as "desktop" first.
  ReplayResult Run(const std::string& script) {
    auto r = screen::replay::RunReplay(kToDesktop + "dump desktop\n" + script, home_.dir(), app::RunSuite,
                                       {.writeFiles = false});
    EXPECT_EQ(r.status, screen::replay::kDone) << r.message;
    return r;
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(home_.dir())) names.insert(e.path().filename().string());
    return names;
  }
  fs::path In(const std::string& name) const { return home_.dir() / name; }
  // The suite then draws its texts in the code font, so they can be read off the screen.
  void CodeFontInHome() { UseCodeFontIn(home_.dir()); }

  TempHome home_{TILKA_SUITE_DIR};
};

TEST_F(CodeAddTest, EachKindIsAppendedToTheChosenSource) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.kind);
    WriteBytes(In("game.bas"), kOldSource);
    const auto before = Names();
    auto r = Run(Utility(k.itemY) + kContinue + PickRow(0) + "dump after\n");
    EXPECT_EQ(FileText(In("game.bas")), kOldSource + Appended(k.file, k.createdLine));
    EXPECT_EQ(Names(), before);  // nothing left beside it
    EXPECT_EQ(Pixels(r, "after"), Pixels(r, "desktop"));
  }
}

TEST_F(CodeAddTest, AppendingTwiceAndANewTarget) {
  WriteBytes(In("game.bas"), kOldSource);
  Run(Utility(55) + kContinue + PickRow(0) + Utility(55) + kContinue + PickRow(0) + Utility(35) + kContinue +
      TypeName("new.bas"));
  EXPECT_EQ(FileText(In("game.bas")), kOldSource + Appended("fade.bas", false) + Appended("fade.bas", false));
  // A new source starts with the marker line.
  EXPECT_EQ(FileText(In("new.bas")), Appended("map.bas", true));
}

TEST_F(CodeAddTest, ExplanationScreensAndTheColourTable) {
  CodeFontInHome();
  struct Line {
    int x, y, ink;
    std::string text;
  };
  auto centred = [](int y, int ink, std::string text) {
    return Line{shell::CentredX(text.size()), y, ink, text};
  };
  const std::vector<std::pair<int, std::vector<Line>>> screens = {
      {15,
       {{55, 70, 226, "This code searches for all files"},
        {55, 80, 226, "with a given extension, and loads"},
        {55, 90, 226, "them into the Tile array.  ZUZED"},
        {55, 100, 226, "added as well, may be removed"},
        {55, 110, 226, "if tiles aren't saved using ZUZED"},
        {65, 120, 248, "SUB LoadTiles"},
        {65, 130, 248, "Tile(Arsize, NumTiles)"}}},
      {25,
       {{55, 70, 226, "This code will load a font into"},
        {55, 80, 226, "FontData STRING array. Use - and"},
        {55, 90, 226, "'+' to fade the font up and down"},
        {65, 100, 248, "SUB Font (Text$, x, y, colr%)"},
        {65, 110, 248, "SUB LoadFont (Fon$)"}}},
      {35,
       {{55, 70, 226, "This code will load a map into"},
        {55, 80, 226, "the Map(MapX,MapY) array"},
        {65, 100, 248, "SUB LoadMap (Map$)"},
        {65, 110, 248, "SUB ShowMap"}}},
      {45,
       {{55, 70, 226, "Like all the others, this code"},
        {55, 80, 226, "will load a .pal and change the"},
        {55, 90, 226, "colors. Array nessesary for"},
        {55, 100, 226, "Fading the screen"},
        {65, 110, 248, "SUB LoadPal (Pal$)"},
        {65, 120, 248, "PalArray(0 to 255,1 to 3)"}}},
      {55,
       {{55, 70, 226, "Cool new one sub fade rountin to"},
        {55, 80, 226, "fade the screen in and out and a"},
        {55, 90, 226, "given speed."},
        {65, 100, 248, "SUB Fade (InOut$, speed)"},
        {65, 110, 248, "SUB Delay (howlong!)"}}},
      {kWallpaperY,
       {centred(55, 226, "Which new Color:"),
        {83, 65, 4, "Red"},
        {83, 75, 1, "Blue"},
        {83, 85, 240, "Green"},
        {83, 95, 210, "Yellow"},
        {83, 105, 5, "Magenta"},
        {160, 65, 190, "Wood"},
        {160, 75, 142, "Cyan"},
        {160, 85, 118, "Concrete"},
        {160, 95, 106, "Lt. Blue"},
        {160, 105, 130, "Normal"}}},
  };
  for (const auto& [itemY, lines] : screens) {
    SCOPED_TRACE(itemY);
    auto r = Run(Utility(itemY) + "dump screen\nkey Esc\n");
    const Frame f = Pixels(r, "screen");
    EXPECT_EQ(At(f, 50, 50), 27);  // the raised frame and the sunken outline in it
    EXPECT_EQ(At(f, 255, 150), 21);
    EXPECT_EQ(At(f, 52, 52), 21);
    EXPECT_EQ(At(f, 253, 148), 27);
    EXPECT_EQ(At(f, 56, 20), At(Pixels(r, "desktop"), 56, 20));  // the drop-down is gone
    if (itemY != kWallpaperY) {
      EXPECT_EQ(ReadCodeText(f, shell::CentredX(17), 55, 28), "Utility Version 2");
      EXPECT_EQ(ReadCodeText(f, shell::CentredX(25), 140, 124), "Press any key to continue");
    }
    for (const Line& l : lines) EXPECT_EQ(ReadCodeText(f, l.x, l.y, l.ink), l.text);
    if (itemY == kWallpaperY)  // the ten check boxes: white inside a sunken outline
      for (int x : {75, 150})
        for (int y = 65; y <= 105; y += 10) {
          EXPECT_EQ(At(f, x, y), 21) << x << "," << y;
          EXPECT_EQ(At(f, x + 6, y + 6), 27) << x << "," << y;
          for (int i = x + 1; i <= x + 5; ++i)
            for (int j = y + 1; j <= y + 5; ++j) ASSERT_EQ(At(f, i, j), 15) << i << "," << j;
        }
  }
}

TEST_F(CodeAddTest, EscAtEachStepWritesNothing) {
  WriteBytes(In("game.bas"), kOldSource);
  const auto before = Names();
  auto r = Run(Utility(25) + "dump explained\nkey Esc\nwait 200\ndump desktop2\n" +  //
               Utility(25) + kContinue + "key Esc\nwait 300\ndump again\nkey Esc\nwait 200\ndump desktop3\n" +
               Utility(25) + kContinue + "hold 20\nclick 100 55\nwait 100\nkey Esc\nkey Esc\nwait 300\n" +
               "dump again2\nkey Esc\nwait 200\n");
  EXPECT_EQ(Pixels(r, "desktop2"), Pixels(r, "desktop"));
  EXPECT_EQ(Pixels(r, "desktop3"), Pixels(r, "desktop"));
  // A cancelled browser goes back to the explanation.
  EXPECT_EQ(Pixels(r, "again"), Pixels(r, "explained"));
  EXPECT_EQ(Pixels(r, "again2"), Pixels(r, "explained"));
  EXPECT_EQ(FileText(In("game.bas")), kOldSource);
  EXPECT_EQ(Names(), before);
}

TEST_F(CodeAddTest, ABinarySourceIsRefusedAndKept) {
  const std::string binary = std::string("\xFC\x01\x02 binary\r\n\0\0", 14);
  WriteBytes(In("game.bas"), binary);
  CodeFontInHome();
  auto r = Run(Utility(45) + "dump explained\n" + kContinue + PickRow(0) + "dump refused\nkey x\nwait 300\n" +
               "dump back\nkey Esc\nwait 200\n");
  const Frame refused = Pixels(r, "refused");
  EXPECT_EQ(At(refused, 60, 50), 27);
  EXPECT_EQ(At(refused, 260, 70), 21);
  EXPECT_EQ(At(refused, 62, 52), 21);
  EXPECT_EQ(ReadRising(refused, "+Sorry! This is a Binary File", 55, 251), "Sorry! This is a Binary File");
  EXPECT_EQ(Pixels(r, "back"), Pixels(r, "explained"));
  EXPECT_EQ(FileText(In("game.bas")), binary);
}

// The example game is its own main module with the five kinds appended by the suite from
// its replay script, so the file in examples/game/ is what a user gets.
TEST_F(CodeAddTest, TheExampleGameIsItsMainModuleWithTheGeneratedCode) {
  const fs::path game = fs::path(TILKA_SOURCE_DIR) / "examples" / "game";
  WriteBytes(In("game.bas"), FileText(game / "main.bas"));
  auto r = screen::replay::RunReplay(FileText(game / "append.replay"), home_.dir(), app::RunSuite,
                                     {.writeFiles = false});
  ASSERT_EQ(r.status, screen::replay::kDone) << r.message;
  std::string code;
  for (const Kind& k : kKinds) code += Appended(k.file, k.createdLine);
  EXPECT_EQ(FileText(In("game.bas")), FileText(game / "main.bas") + code);
  EXPECT_EQ(FileText(In("game.bas")), FileText(game / "game.bas"));
}

// Found by the random suite driver: the browser of a code kind left the current
// directory in a subdirectory, and the next rebuild of the main screen (after a tool)
// read the suite's font there and ended the program.
TEST_F(CodeAddTest, TheStartUpDirectoryIsCurrentAgainAfterTheCodeGenerator) {
  const std::string intoTiles = "hold 300\nclick 200 63\nwait 300\n";
  const std::string reelcrafter = "hold 200\nclick 10 5\nclick 10 48\nwait 1500\nkey x\nwait 1500\n";
  auto r = Run(Utility(15) + kContinue + intoTiles + "key Esc\nwait 300\nkey Esc\nwait 300\n" + reelcrafter +
               "dump rebuilt\n" + Utility(15) + kContinue +
               "dump browser\nkey Esc\nwait 300\nkey Esc\nwait 300\n");
  EXPECT_EQ(Pixels(r, "rebuilt"), Pixels(r, "desktop"));
  // The next browser opens in the home again: its directory list starts with "tiles".
  auto again = Run(Utility(15) + kContinue + "dump browser\nkey Esc\nwait 300\nkey Esc\nwait 300\n");
  EXPECT_EQ(Pixels(r, "browser"), Pixels(again, "browser"));
}

// A name as long as the system allows leaves no room for the usual temporary name beside
// it: the code is appended all the same.
TEST_F(CodeAddTest, TheLongestNameIsAppendedTo) {
  const std::string longName = std::string(251, 'g') + ".bas";
  WriteBytes(In(longName), kOldSource);
  const auto before = Names();
  Run(Utility(55) + kContinue + PickRow(0));
  EXPECT_TRUE(FileText(In(longName)) == kOldSource + Appended("fade.bas", false));
  EXPECT_EQ(Names(), before);
}

TEST_F(CodeAddTest, AFailedAppendLeavesTheTargetAsItWas) {
  // A home that everyone may write, sticky, of another user, and in it a link that a third
  // user put there, to a source of the user's own: the link is not followed.
  const auto plantedLink = [this] {
    fs::create_directory(In("project"));
    WriteBytes(In("project") / "game.bas", kOldSource);
    fs::create_symlink("project/game.bas", In("planted.bas"));
    ASSERT_EQ(::lchown(In("planted.bas").c_str(), 4242, 4242), 0);
    fs::permissions(home_.dir(), fs::perms::all | fs::perms::sticky_bit);
    ASSERT_EQ(::chown(home_.dir().c_str(), 4343, 4343), 0);
  };
  struct Case {
    const char* what;
    std::string file;  // the target made before the run
    std::string choose;
    rlim_t limit = 0;
    std::function<void()> prepare = {};
  } cases[] = {
      {"a full disk", "game.bas", PickRow(0), kOldSource.size() + 40},
      {"a directory as the name", "", TypeName("sub.bas")},
      {"a link another user put in a shared folder", "project/game.bas", PickRow(0), 0, plantedLink},
  };
  fs::create_directory(In("sub.bas"));
  CodeFontInHome();
  for (const Case& c : cases) {
    if (c.prepare && ::geteuid() != 0) continue;  // only root can give a link to another user
    SCOPED_TRACE(c.what);
    if (c.prepare) c.prepare();
    if (!c.file.empty() && !c.prepare) WriteBytes(In(c.file), kOldSource);
    const auto before = Names();
    ReplayResult r;
    {
      std::optional<FileSizeLimit> limit;
      if (c.limit) limit.emplace(c.limit);
      r = Run(Utility(15) + "dump explained\n" + kContinue + c.choose + "dump failed\nkey x\nwait 300\n" +
              "dump back\nkey Esc\nwait 200\ndump left\n");
    }
    const Frame failed = Pixels(r, "failed");
    EXPECT_EQ(At(failed, 61, 68), 27);  // the error box
    EXPECT_EQ(At(failed, 247, 85), 21);
    EXPECT_EQ(ReadRising(failed, "+!Bad File Type", 73, 251), "!Bad File Type");
    EXPECT_EQ(Pixels(r, "back"), Pixels(r, "explained"));
    EXPECT_EQ(Pixels(r, "left"), Pixels(r, "desktop"));
    EXPECT_EQ(Names(), before);
    if (!c.file.empty()) {
      EXPECT_EQ(FileText(In(c.file)), kOldSource);
      fs::remove(In(c.file));
    }
  }
  EXPECT_TRUE(fs::is_empty(In("sub.bas")));
}

// --- the wallpaper --------------------------------------------------------------------

struct Colour {
  const char* label;
  int x, y;  // a point of its check box's hit area
  int top;
  int markX, markY;
};
constexpr Colour kColours[] = {
    {"Red", 78, 68, 253, 76, 67},        {"Blue", 76, 80, 229, 76, 77},
    {"Green", 79, 87, 241, 76, 87},      {"Yellow", 77, 99, 215, 76, 97},
    {"Magenta", 76, 110, 205, 76, 107},  {"Wood", 151, 67, 191, 151, 67},
    {"Cyan", 156, 80, 144, 151, 77},     {"Concrete", 153, 88, 121, 151, 87},
    {"Lt. Blue", 155, 97, 109, 151, 97}, {"Normal", 152, 108, 133, 151, 107},
};

std::string ClickAt(int x, int y) {
  return "hold 50\nclick " + std::to_string(x) + " " + std::to_string(y) + "\nwait 300\n";
}

// Pixels of the mark's colour where a mark would be drawn.
int MarkPixels(const Frame& f, int x, int y) {
  int n = 0;
  for (int j = y; j < y + 8; ++j)
    for (int i = x; i < x + 6; ++i) n += At(f, i, j) == 16;
  return n;
}

// The tile file as the chooser must leave it: the suite's tile, the shades 133..129
// moved to the ramp from `top`.
std::string Recoloured(const std::string& tileFile, int top) {
  std::string out = tileFile;
  for (std::size_t k = 7 + 4; k < 7 + 4 + 225; ++k) {
    const int c = static_cast<std::uint8_t>(out[k]);
    if (c >= 129 && c <= 133) out[k] = static_cast<char>(top - (133 - c));
  }
  return out;
}

// The desktop papered with the tile of a tile file.
void ExpectPapered(const Frame& f, const std::string& tileFile) {
  for (int y = 11; y < 195; ++y)
    for (int x = 0; x < 315; ++x)
      ASSERT_EQ(At(f, x, y), static_cast<std::uint8_t>(tileFile[7 + 4 + (y % 15) * 15 + x % 15]))
          << x << "," << y;
}

TEST_F(CodeAddTest, EachColourMovesTheRampSavesAndPapers) {
  const std::string original = FileText(In("bgtile.til"));
  ASSERT_EQ(original.size(), 263u);
  ASSERT_EQ(static_cast<std::uint8_t>(original[11]), 133);  // the top-left pixel names the ramp
  for (const Colour& c : kColours) {
    SCOPED_TRACE(c.label);
    WriteBytes(In("bgtile.til"), original);
    auto r = Run(Utility(kWallpaperY) + "dump table\n" + ClickAt(c.x, c.y) + "dump after\n" +
                 Utility(kWallpaperY) + "dump marked\nkey Esc\nwait 200\n");
    const std::string saved = FileText(In("bgtile.til"));
    EXPECT_EQ(saved, Recoloured(original, c.top));
    EXPECT_EQ(saved.substr(0, 7), std::string("\xFD\0\0\0\0\0\x01", 7));  // 256 data bytes
    ExpectPapered(Pixels(r, "after"), saved);
    EXPECT_EQ(MarkPixels(Pixels(r, "table"), c.markX, c.markY), 0);
    EXPECT_GT(MarkPixels(Pixels(r, "marked"), c.markX, c.markY), 0);  // this run's choice
  }
}

TEST_F(CodeAddTest, TheChoiceLastsAcrossRunsAndAChainOfChoicesFollowsTheTile) {
  const std::string original = FileText(In("bgtile.til"));
  Run(Utility(kWallpaperY) + ClickAt(78, 68));                                              // Red
  auto r = Run(Utility(kWallpaperY) + "dump table\n" + ClickAt(153, 88) + "dump after\n");  // then Concrete
  ExpectPapered(Pixels(r, "desktop"), Recoloured(original, 253));
  EXPECT_EQ(MarkPixels(Pixels(r, "table"), 76, 67), 0);  // the mark lives for one run only
  EXPECT_EQ(FileText(In("bgtile.til")), Recoloured(original, 121));
  ExpectPapered(Pixels(r, "after"), Recoloured(original, 121));
}

TEST_F(CodeAddTest, EscAndClicksBesideTheBoxesChangeNothing) {
  const std::string red = Recoloured(FileText(In("bgtile.til")), 253);
  auto r =
      Run(Utility(kWallpaperY) + ClickAt(78, 68) + "dump red\n" + Utility(kWallpaperY) + ClickAt(80, 68) +
          ClickAt(150, 68) + ClickAt(78, 66) + ClickAt(157, 68) + "dump still\nkey Esc\nwait 200\n" +
          "dump left\n" + Utility(kWallpaperY) + "dump table\nkey Esc\nwait 200\n");
  const Frame still = Pixels(r, "still");
  EXPECT_EQ(At(still, 50, 50), 27);  // still choosing
  EXPECT_EQ(Pixels(r, "left"), Pixels(r, "red"));
  EXPECT_EQ(FileText(In("bgtile.til")), red);
  // The mark stays with the last real choice.
  const Frame table = Pixels(r, "table");
  EXPECT_GT(MarkPixels(table, 76, 67), 0);
  EXPECT_EQ(MarkPixels(table, 151, 67), 0);
}

TEST_F(CodeAddTest, AFailedWallpaperSaveKeepsTheOldTileAndGoesOn) {
  CodeFontInHome();
  const std::string original = FileText(In("bgtile.til"));
  const auto before = Names();
  ReplayResult r;
  {
    FileSizeLimit limit(100);
    r = Run(Utility(kWallpaperY) + ClickAt(78, 68) + "dump failed\nkey x\nwait 300\ndump after\n" +
            Utility(kWallpaperY) + "dump table\nkey Esc\nwait 200\n");
  }
  const Frame failed = Pixels(r, "failed");
  EXPECT_EQ(At(failed, 61, 68), 27);  // the error box, not the fatal message
  EXPECT_EQ(At(failed, 247, 85), 21);
  // A write stopped by the file size limit is a write without room: the box says so.
  EXPECT_EQ(ReadRising(failed, "+Disk Full", 73, 251), "Disk Full");
  EXPECT_EQ(Pixels(r, "after"), Pixels(r, "desktop"));
  EXPECT_EQ(MarkPixels(Pixels(r, "table"), 76, 67), 0);  // the wallpaper did not change
  EXPECT_EQ(FileText(In("bgtile.til")), original);
  EXPECT_EQ(Names(), before);
}

}  // namespace
}  // namespace tilka::test
