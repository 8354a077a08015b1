// draw_tools_test.cpp -- the freehand tools, the colour bar and its pages, the colour
// steps and their read-out, the Edit menu, the palette files and the pointer recovery,
// each on a known tile with the preview and the grid checked, and undo after each.
#include <gtest/gtest.h>

#include <set>

#include "formats/palettebytes.h"
#include "shell/screen/backend.h"
#include "shell/text.h"
#include "tests/draw_fixture.h"
#include "tests/fixture.h"

namespace tilka::test::draw {
namespace {

namespace fs = std::filesystem;
using Pixel = std::pair<int, int>;
constexpr int kInk = 238;

// A known tile: (1, 1) in colour 0 (the left colour on entry), (2, 1) and (1, 2) in kInk,
// which is then the left colour.
const std::string kKnown =
    ClickCell(1, 1) + ClickBar(kInk) + ClickCell(2, 1) + ClickCell(1, 2) + "wait 300\n";

std::vector<int> Known(const std::vector<std::pair<Pixel, int>>& changes = {}) {
  std::vector<int> t(256, 16);
  auto set = [&t](Pixel p, int c) { t[std::size_t((p.second - 1) * 16 + p.first - 1)] = c; };
  set({1, 1}, 0);
  set({2, 1}, kInk);
  set({1, 2}, kInk);
  for (const auto& [p, c] : changes) set(p, c);
  return t;
}

// Runs `script` on the known tile and Undo after it: the tile and the grid after each.
// Returns the frame after the script.
Frame ExpectDoneAndUndone(const std::string& script, const std::vector<int>& done,
                          const std::vector<int>& undone) {
  const auto r = RunEditor(kKnown + script + "wait 400\ndump done\n" + Edit(0) + "dump undone\n");
  EXPECT_EQ(r.status, 0) << r.message;
  if (r.status != 0) return {};
  const Frame d = Pixels(r, "done"), u = Pixels(r, "undone");
  EXPECT_EQ(Tile(d), done);
  ExpectGridMatchesPreview(d);
  EXPECT_EQ(Tile(u), undone);
  ExpectGridMatchesPreview(u);
  return d;
}

TEST(DrawTools, FreehandToolsOnAKnownTileAndUndo) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<int> tile;
  };
  std::vector<int> allInk(256, kInk), allWhite(256, 15), blanksReplaced = Known();
  for (int& c : blanksReplaced)
    if (c == 16) c = 200;
  const Case cases[] = {
      {"erase: 2 x 2 cells in the right colour", Press(kErase) + ClickCell(1, 1),
       Known({{{1, 1}, 15}, {{2, 1}, 15}, {{1, 2}, 15}, {{2, 2}, 15}})},
      {"fill with the left colour", Press(kFill) + ClickCell(5, 5), allInk},
      {"fill with the right colour", Press(kFill) + ClickCell(5, 5, "right"), allWhite},
      {"the picker gives the right colour, then the pen",
       Press(kDrop) + ClickCell(2, 1, "right") + "wait 300\n" + ClickCell(4, 4, "right"),
       Known({{{4, 4}, kInk}})},
      // The pointer is held in x 35..300 here: the colour is taken from the preview.
      {"replace one colour by one from the bar",
       Press(kReplace) + Click(138, 14) + "wait 300\n" + ClickBar(200),
       Known({{{2, 1}, 200}, {{1, 2}, 200}})},
      {"replace the blank colour", Press(kReplace) + ClickCell(9, 9) + "wait 300\n" + ClickBar(200),
       blanksReplaced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectDoneAndUndone(c.script, c.tile, Known());
  }
}

TEST(DrawTools, TheColourBarAndItsPages) {
  struct Case {
    const char* what;
    std::string choose;
    int left, right;  // the drawing colours then
    int leftSwatch;   // what the left swatch shows
    int marked;       // x of the marked cell's top-left inside pixel (0: none), y 176 + 5l
    int markedY;
    int topLeftCell;  // the colour the bar shows in its first cell
  };
  const std::string page2 = Click(310, 180);
  const Case cases[] = {
      {"page 1, first cell", Click(42, 177), 254, 15, 254, 41, 176, 254},
      {"page 1, last cell", Click(297, 192), 47, 15, 47, 296, 191, 254},
      {"page 2, first cell", page2 + Click(42, 177), 0, 15, 0, 41, 176, 0},
      {"page 2, last cell", page2 + Click(297, 192), 207, 15, 207, 296, 191, 0},
      {"the grid colour gives 180", page2 + Click(67, 177), 180, 15, 20, 66, 176, 0},
      {"the right button", Click(42, 177, "right"), 0, 254, 0, 41, 176, 254},
      {"an outline between two cells", Click(45, 177), 0, 15, 0, 0, 0, 254},
      {"the page buttons' middle row", page2 + Click(310, 185), 0, 15, 0, 0, 0, 0},
      {"page 2 and back to page 1", page2 + Click(310, 190) + Click(42, 177), 254, 15, 254, 41, 176, 254},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = RunEditor(c.choose + "wait 300\n" + ClickCell(1, 1) + ClickCell(2, 1, "right") +
                             "wait 300\ndump after\n");
    ASSERT_EQ(r.status, 0) << r.message;
    const Frame f = Pixels(r, "after");
    EXPECT_EQ(TilePixel(f, 1, 1), c.left);
    EXPECT_EQ(TilePixel(f, 2, 1), c.right);
    EXPECT_EQ(At(f, 10, 178), c.leftSwatch);
    EXPECT_EQ(At(f, 24, 178), c.right);
    EXPECT_EQ(At(f, 42, 177), c.topLeftCell);
    if (c.marked) {
      EXPECT_EQ(At(f, c.marked - 1, c.markedY - 1), 243);
    }
  }
}

std::vector<screen::Rgb> Dac(const ReplayResult& r, const std::string& dump) {
  std::vector<screen::Rgb> d;
  for (int i = 0; i < 256; ++i) d.push_back(DacOf(r, dump, i));
  return d;
}

// The read-out shows these values, each as DrawText writes it on the panel face (the
// digits from x 285; the blank before them meets the label's colon).
void ExpectReadout(const Frame& f, screen::Rgb v) {
  const int parts[] = {v.r, v.g, v.b}, ys[] = {13, 22, 31}, inks[] = {4, 238, 1};
  for (int k = 0; k < 3; ++k) {
    screen::backend::ResetServices();
    screen::FillBox(279, ys[k], 297, ys[k] + 7, 24);
    shell::DrawText(shell::NumberText(parts[k]), 279, ys[k], inks[k]);
    for (int y = ys[k]; y <= ys[k] + 7; ++y)
      for (int x = 285; x <= 297; ++x) ASSERT_EQ(At(f, x, y), screen::GetPixel(x, y)) << "value " << k;
  }
}

TEST(DrawTools, ColourStepsChangeTheLeftColourAndTheReadout) {
  const auto entry = RunEditor("dump entry\n");
  ASSERT_EQ(entry.status, 0) << entry.message;
  const screen::Rgb start = DacOf(entry, "entry", kInk);
  struct Step {
    const char* what;
    int x, y, times;
    screen::Rgb after;
  };
  const int upToWrap = 64 - (start.r + 1) % 64;
  const Step steps[] = {
      {"red up", 302, 16, 1, {(start.r + 1) % 64, start.g, start.b}},
      {"green down", 307, 25, 1, {(start.r + 1) % 64, (start.g + 63) % 64, start.b}},
      {"blue up", 302, 34, 1, {(start.r + 1) % 64, (start.g + 63) % 64, (start.b + 1) % 64}},
      {"red past 63 to 0", 302, 16, upToWrap, {0, (start.g + 63) % 64, (start.b + 1) % 64}},
      {"red below 0 to 63", 307, 16, 1, {63, (start.g + 63) % 64, (start.b + 1) % 64}},
      {"between the rows", 302, 20, 1, {63, (start.g + 63) % 64, (start.b + 1) % 64}},
  };
  // With the left colour 0 the steps do nothing; quick clicks step once each.
  std::string script = "hold 50\n" + Click(302, 16) + "dump zero\n" + ClickBar(kInk) + "dump chosen\n";
  for (const Step& s : steps) {
    for (int k = 0; k < s.times; ++k) script += Click(s.x, s.y);
    script += "dump " + std::string(s.what).replace(std::string(s.what).find(' '), 1, "_") + "\n";
  }
  const auto r = RunEditor(script);
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(Dac(r, "zero"), Dac(entry, "entry"));
  ExpectReadout(Pixels(r, "chosen"), start);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const std::string name = std::string(s.what).replace(std::string(s.what).find(' '), 1, "_");
    EXPECT_EQ(DacOf(r, name, kInk), s.after);
    ExpectReadout(Pixels(r, name), s.after);
    // Only the left colour's entry changed.
    EXPECT_EQ(DacOf(r, name, kInk - 1), DacOf(entry, "entry", kInk - 1));
  }
}

TEST(DrawTools, EditMenuOnAKnownTile) {
  struct Case {
    const char* what;
    std::string script;  // after the known tile; dumps "done"
    std::vector<int> done, undone;
  };
  const std::string copy = Edit(2) + ClickCell(2, 2) + "wait 200\n" + ClickCell(1, 1) + "wait 300\n";
  const std::string cut = Edit(1) + ClickCell(1, 1) + "wait 200\n" + ClickCell(2, 2) + "wait 300\n";
  const auto cutTile = Known({{{1, 1}, 15}, {{2, 1}, 15}, {{1, 2}, 15}, {{2, 2}, 15}});
  auto cutThen = [&cutTile](std::vector<std::pair<Pixel, int>> changes) {
    auto t = cutTile;
    for (const auto& [p, c] : changes) t[std::size_t((p.second - 1) * 16 + p.first - 1)] = c;
    return t;
  };
  const Case cases[] = {
      {"paste with nothing cut or copied", Edit(3) + ClickCell(5, 5), Known(), Known()},
      {"copy changes nothing, nor does its undo", copy, Known(), Known()},
      {"copy, then paste", copy + Edit(3) + ClickCell(10, 10),
       Known({{{10, 10}, 0}, {{11, 10}, kInk}, {{10, 11}, kInk}}), Known()},
      {"copy, then paste with colour 0 see-through", copy + Edit(4) + ClickCell(10, 10),
       Known({{{11, 10}, kInk}, {{10, 11}, kInk}}), Known()},
      {"see-through paste over the tile", copy + Edit(4) + ClickCell(2, 1),
       Known({{{3, 1}, kInk}, {{2, 2}, kInk}, {{3, 2}, 16}}), Known()},
      {"cut fills with the right colour", cut, cutTile, Known()},
      {"cut, then paste at the last cell keeps its top-left pixel", cut + Edit(3) + ClickCell(16, 16),
       cutThen({{{16, 16}, 0}}), cutTile},
      {"a second undo changes nothing more", cut + Edit(0), Known(), Known()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Frame done = ExpectDoneAndUndone(c.script, c.done, c.undone);
    // The surround stays in colour 255 after an Edit command until the next repaint.
    if (!done.empty()) {
      EXPECT_EQ(At(done, 150, 100), 255);
    }
  }
  // Closing the menu without a choice also paints the surround.
  const auto closed = RunEditor("click 55 5\nwait 300\nmove 200 100\nwait 300\ndump closed\n");
  ASSERT_EQ(closed.status, 0) << closed.message;
  EXPECT_EQ(At(Pixels(closed, "closed"), 150, 100), 255);
  EXPECT_EQ(Tile(Pixels(closed, "closed")), std::vector<int>(256, 16));
}

// The palette panel's strip: reset at y 16, save at 25, load at 35.
const std::string kReset = Click(315, 16) + "wait 200\n";
const std::string kSave = Click(315, 25);
const std::string kLoad = Click(315, 35);

std::string TextForm(const ReplayResult& r, const std::string& dump) {
  formats::PaletteColours dac{};
  for (int i = 0; i < 256; ++i) {
    const screen::Rgb e = DacOf(r, dump, i);
    dac[std::size_t(i)] = {std::uint8_t(e.r), std::uint8_t(e.g), std::uint8_t(e.b)};
  }
  return formats::FormatPaletteText(dac);
}

TEST(DrawTools, APaletteSavedResetAndLoadedBack) {
  screen::replay::TempHome home(TILKA_SUITE_DIR);
  const auto r =
      RunEditorIn(home.dir(), ClickBar(kInk) + "dump entry\nhold 50\n" + Click(302, 16) + "hold 200\n" +
                                  kSave + TypeName("my.pal") + "dump saved\n" + kReset + Click(185, 88) +
                                  "wait 300\ndump kept\n" + kReset + Click(135, 88) +
                                  "wait 300\ndump reset\n" + kLoad + TypeName("my.pal") + "dump loaded\n");
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_NE(DacOf(r, "saved", kInk), DacOf(r, "entry", kInk));
  EXPECT_EQ(FileText(home.dir() / "my.pal"), TextForm(r, "saved"));
  EXPECT_EQ(r.dumps.at("kept"), r.dumps.at("saved"));  // No: nothing changed, the dialog gone
  EXPECT_EQ(Dac(r, "reset"), Dac(r, "entry"));         // Yes: the suite's palette
  EXPECT_EQ(Dac(r, "loaded"), Dac(r, "saved"));
  ExpectReadout(Pixels(r, "loaded"), DacOf(r, "saved", kInk));
}

TEST(DrawTools, PaletteFilesThatFailLeaveThePaletteAndTheFile) {
  struct Case {
    const char* what;
    std::string script;
    rlim_t limit;  // 0: none
  };
  const Case cases[] = {
      {"a missing file", kLoad + TypeName("none.pal"), 0},
      {"a damaged file", kLoad + TypeName("bad.pal"), 0},
      {"a save on a full disk", kSave + TypeName("old.pal"), 100},
      {"a save over a directory", kSave + TypeName("sub.pal"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen::replay::TempHome home(TILKA_SUITE_DIR);
    WriteBytes(home.dir() / "bad.pal", "1,2,x\r\n");
    WriteBytes(home.dir() / "old.pal", "1,2,3\r\n");
    fs::create_directory(home.dir() / "sub.pal");
    std::set<std::string> before;
    for (const auto& e : fs::directory_iterator(home.dir())) before.insert(e.path().filename().string());
    ReplayResult r;
    {
      std::optional<FileSizeLimit> limit;
      if (c.limit) limit.emplace(c.limit);
      r = RunEditorIn(home.dir(), ClickBar(kInk) + "hold 50\n" + Click(302, 16) + "hold 200\ndump before\n" +
                                      c.script + "dump error\nkey x\nwait 300\ndump after\n");
    }
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_TRUE(ErrorBoxShown(Pixels(r, "error")));
    EXPECT_EQ(r.dumps.at("after"), r.dumps.at("before"));
    EXPECT_EQ(FileText(home.dir() / "old.pal"), "1,2,3\r\n");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(home.dir())) names.insert(e.path().filename().string());
    EXPECT_EQ(names, before);
  }
}

TEST(DrawTools, TheMKeyPutsThePointerInTheMiddle) {
  // After "M" a press without a move lands in the middle of the screen (the surround),
  // so the cell the pointer was on stays blank.
  const auto r = RunEditor("move 20 20\nwait 100\nkey M\nwait 100\ndown\nwait 100\nup\nwait 300\ndump m\n" +
                           ClickCell(2, 1) + "wait 300\ndump pen\n");
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(Tile(Pixels(r, "m")), std::vector<int>(256, 16));
  EXPECT_EQ(TilePixel(Pixels(r, "pen"), 2, 1), 0);
}

}  // namespace
}  // namespace tilka::test::draw
