// help_test.cpp -- the help pages: their texts as shown, the keys that turn and close
// them, and the screen put back under the box.
#include "shell/help.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/suite.h"
#include "files/fontfile.h"
#include "shell/screen/backend.h"
#include "shell/screen/replay.h"
#include "shell/screen/screen.h"
#include "shell/text.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

using screen::replay::ReplayResult;
using screen::replay::RunReplay;
using Frame = std::vector<std::uint8_t>;

// Any pixel of another colour counts as ink, both when text is read back and when the box is
// searched for strays.
constexpr int kFace = 24;

// The text drawn at (x, y) in the code font on the panel face inside the box.
std::string ReadText(const Frame& f, int x, int y) {
  // Each character is a cell 6 pixels wide and 3 rows high. The top row holds bits 0 to 5 from
  // left to right, the first pixel of the second row is bit 6, and the first pixel of the third
  // row marks that a character is there. An "A", code 65, inks the first pixel of all three rows.
  std::string text;
  // A space still has its mark, so only a cell without one ends the text. The bound keeps the read
  // off the frame at column 258: a 33-character line from x 60 has its last cell at 252 to 257,
  // and the next cell is refused before any pixel is looked at.
  for (; x + 5 < 258 && At(f, x, y + 2) != kFace; x += 6) {
    int code = At(f, x, y + 1) != kFace ? 64 : 0;
    for (int b = 0; b < 6; ++b)
      if (At(f, x + b, y) != kFace) code |= 1 << b;
    text.push_back(static_cast<char>(code));
  }
  return text;
}

Frame DumpFrame(const ReplayResult& r, const std::string& dump) {
  // at() throws when the script made no dump of that name, so callers first assert that the run
  // finished.
  const auto& d = r.dumps.at(dump);
  return Frame(d.begin(), d.begin() + screen::kPixels);
}

// A line as the page shows it: centred lines have x -1; colour is that of the mark row.
struct Shown {
  // y is the top row of the text; the colour is looked up two rows lower, at the first character.
  int x, y, colour;
  const char* text;
};

// Gradient lines: "+" rises from colour - 1 at the top to colour - 8, "-" the other way.
constexpr int kUpMark = 227 - 8 + 5, kDownMark = 227 - 8 + 2;

// Texts are matched character by character, so the odd spellings are part of what is expected and
// must change together with the page itself.
const std::vector<std::vector<Shown>> kTilePages = {{
    {-1, 40, 192, "Welcome to Tilka Draw Help"},
    {-1, 50, 4, "Suggestions"},
    {60, 60, 4, "No more saving in ZUZED. Unless"},
    {60, 70, 4, "you want to.  It's slightly"},
    {60, 80, 4, "confusing yet is nicely orginized"},
    {60, 90, 1, "Paste: Click point to paste"},
    {60, 100, 1, "       selection."},
    {60, 110, 1, "Copy and Cut: Click two points"},
    {60, 120, 1, "       to make a boxed selection"},
    {60, 130, 1, "F9: Change Directory"},
    {60, 140, 240, "All Shapes: click any two points"},
}};

// The two fade lines are gradients, so their colours, 224 and 221, hold for the mark row only and
// not for the rows above it.
const std::vector<std::vector<Shown>> kFontPages = {{
    {-1, 40, 192, "Welcome to Glyphsmith Help"},
    {-1, 55, 4, "Here are the Key:"},
    {60, 65, 1, ">..........Move Cursor Right"},
    {60, 75, 1, "<..........Move Cursor Left"},
    {60, 85, 1, "^..........Move Cursor Up"},
    {60, 95, 1, "&..........Move Cursor Down"},
    {60, 105, 1, "6 or B.....Move Letter Right"},
    {60, 115, 1, "4 or V.....Move Letter Left"},
    {60, 125, 1, "SPACE......Toggel Bit"},
    {60, 135, kUpMark, "+..........Fade Up*"},
    {60, 145, kDownMark, "-..........Fade Down*"},
    {60, 165, 1, "* when previewing"},
}};

// Two inner lists mean two pages, and so two dumps and two keys in the test. Spaces at the start
// or end of a line count too, since each one is drawn with its mark.
const std::vector<std::vector<Shown>> kMapPages = {
    {
        {-1, 40, 192, "Welcome to Map Maker Help"},
        {-1, 50, 4, "Here are the Key:  (Page 1)"},
        {60, 60, 1, ">..........Move Cursor Right"},
        {60, 70, 1, "<..........Move Cursor Left"},
        {60, 80, 1, "^..........Move Cursor Up"},
        {60, 90, 1, "&..........Move Cursor Down"},
        {60, 100, 1, "6..........Move Map Right"},
        {60, 110, 1, "4..........Move Map Left"},
        {60, 120, 1, "2..........Move Map Down"},
        {60, 130, 1, "8..........Move Map Up"},
        {60, 140, 1, "SPACE......Put Tile"},
        {60, 150, 1, "Enter......Choose Tile"},
        {60, 160, 1, "R..........Resize Map"},
        {60, 170, 1, "U..........Get Tile Under Cursor"},
    },
    {
        {-1, 40, 192, "Welcome to Map Maker Help"},
        {-1, 50, 4, "(Page 2)"},
        {60, 60, 224, "  Directory is the directory"},
        {60, 70, 224, "where the tiles that are to "},
        {60, 80, 224, "be loaded so the maps don't get"},
        {60, 90, 224, "funktifed."},
        {60, 100, 4, "  The Tile Dimension, that's"},
        {60, 110, 4, "the heigth and width of the Tile"},
        {60, 120, 240, "  Finally, what everyone has,"},
        {60, 130, 240, "wanted...NO MORE ZUZED.     "},
    },
};

class HelpTest : public SuiteTest {};

// Each page shows exactly its lines, in the box, and the screen under it comes back.
TEST_F(HelpTest, PagesShowTheirTextsAndTheScreenComesBack) {
  // Without this font the pixels could not be decoded by ReadText, so it is set before any page is
  // drawn.
  UseCodeFont();
  struct Case {
    const char* tool;
    const std::vector<std::vector<Shown>>* pages;
  } cases[] = {{"Tilka Draw", &kTilePages},
               {"Glyphsmith", &kFontPages},
               {"Map Maker", &kMapPages},
               {"Reelcraft", nullptr}};
  // Reelcraft has no page list: it is expected to show one empty box that still waits for a key.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    const std::size_t pageCount = c.pages ? c.pages->size() : 1;
    std::string script;
    // Each page is dumped before its key is sent, because the key turns or closes it. Two pages
    // give dump page0, key a, dump page1, key a.
    for (std::size_t p = 0; p < pageCount; ++p) script += "dump page" + std::to_string(p) + "\nkey a\n";
    Frame before;
    bool returned = false;
    const ReplayResult r = RunReplay(script + "dump after\n", dir_,
                                     [&] {
                                       // A busy picture under the box, so that every pixel put back is
                                       // checked.
                                       for (int y = 0; y < 200; ++y)
                                         for (int x = 0; x < 320; ++x)
                                           screen::PutPixel(x, y, (x * 7 + y * 13) % 256);
                                       // Taken after the pattern is painted and before the help
                                       // opens, this is the reference both for the pixels around
                                       // the box and for the screen after it closes.
                                       before.assign(screen::Display().begin(), screen::Display().end());
                                       shell::ShowHelp(c.tool);
                                       returned = true;
                                       // Keeps the body waiting for input after the help has
                                       // closed, so that the script can still take its "after"
                                       // dump. The loop has no exit of its own; the replay ends
                                       // the run.
                                       for (;;) screen::ReadKey();
                                       return 0;
                                     },
                                     {.writeFiles = false});
    // Asserted, not just expected, because the dumps read below exist only if the script ran
    // through.
    ASSERT_EQ(r.status, screen::replay::kDone) << r.message;
    // Shows that one key per page was enough: a help still waiting for another would have left
    // this false.
    EXPECT_TRUE(returned);
    EXPECT_EQ(DumpFrame(r, "after"), before);
    for (std::size_t p = 0; p < pageCount; ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      const Frame page = DumpFrame(r, "page" + std::to_string(p));
      // The raised box with the sunken frame inside; nothing outside it is touched.
      EXPECT_EQ(At(page, 50, 35), 27);
      // Light 27 at the top left and dark 21 at the bottom right make the outer edge look raised.
      // The inner frame swaps the two colours and so looks sunken.
      EXPECT_EQ(At(page, 260, 180), 21);
      EXPECT_EQ(At(page, 52, 37), 21);
      EXPECT_EQ(At(page, 258, 178), 27);
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
          // The box covers columns 50 to 260 and rows 35 to 180, edges included. The assert stops
          // at the first wrong pixel instead of reporting thousands.
          if (x < 50 || x > 260 || y < 35 || y > 180) {
            ASSERT_EQ(At(page, x, y), At(before, x, y)) << x << "," << y;
          }
        }
      // Every line as shown, and no ink anywhere else in the box.
      Frame ink = page;
      // With no page list the loop runs over an empty vector, nothing is blanked, and the whole
      // inside of the box must then be plain face colour.
      for (const Shown& line : c.pages ? (*c.pages)[p] : std::vector<Shown>{}) {
        const std::string text = line.text;
        const int x = line.x < 0 ? shell::CentredX(text.size()) : line.x;
        EXPECT_EQ(ReadText(page, x, line.y), text) << line.y;
        // The first cell has its mark pixel even when the line begins with a space, so there is
        // always ink here to compare.
        EXPECT_EQ(At(page, x, line.y + 2), line.colour) << text;
        // Blanks the cells of the line just checked, 3 rows by 6 pixels a character, in a copy of
        // the page. Whatever is left in that copy belongs to no expected line.
        for (int yy = line.y; yy < line.y + 3; ++yy)
          for (int xx = x; xx < x + 6 * int(text.size()); ++xx) ink[std::size_t(yy * 320 + xx)] = kFace;
      }
      // Rows 38 to 177 and columns 53 to 257 lie just inside the sunken frame, whose own pixels
      // would otherwise count as ink.
      for (int y = 38; y < 178; ++y)
        for (int x = 53; x < 258; ++x) ASSERT_EQ(At(ink, x, y), kFace) << "stray ink at " << x << "," << y;
    }
  }
}

// The wait reads whatever key is already waiting, one per page.
TEST_F(HelpTest, KeysTypedAheadTurnAndCloseThePages) {
  // Map Maker has two pages, so one key only turns to the second and the help stays open; the
  // second key closes it.
  struct Case {
    const char* tool;
    int keysAhead;
    bool closes;
  } cases[] = {
      {"Tilka Draw", 1, true}, {"Glyphsmith", 1, true}, {"Map Maker", 1, false}, {"Map Maker", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + std::to_string(c.keysAhead));
    bool returned = false;
    // The script is empty, so the keys pushed in the body are the only input the help can get.
    const ReplayResult r = RunReplay("", dir_,
                                     [&] {
                                       // The first key is Esc and the second Enter. As Map Maker
                                       // must stay open after one key, Esc is expected to turn a
                                       // page like any other key and not to leave the help early.
                                       for (int k = 0; k < c.keysAhead; ++k)
                                         screen::backend::PushKey(k ? "\r" : "\x1b");
                                       shell::ShowHelp(c.tool);
                                       returned = true;
                                       return 0;
                                     },
                                     {.writeFiles = false});
    EXPECT_EQ(returned, c.closes);
    // The run counts as done in both outcomes, including the one where the help is still waiting
    // when the script has nothing more to give.
    EXPECT_EQ(r.status, screen::replay::kDone) << r.message;
  }
}

// The main screen's Help menu opens each page over the desktop and leaves it as it was.
TEST(HelpMenu, EachItemOpensItsHelpOverTheDesktop) {
  // itemY is the row clicked in the opened menu, and keys is the number of pages that item shows,
  // one key for each.
  struct Case {
    int itemY;
    int keys;
  } cases[] = {{15, 1}, {25, 1}, {35, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.itemY);
    screen::replay::TempHome home(TILKA_SUITE_DIR);
    // Enter gets past the welcome box. The desktop is dumped before the menu is opened, so the
    // last comparison also proves that the drop-down has gone.
    std::string script =
        "key Enter\nwait 300\ndump desktop\nclick 300 5\nclick 240 " + std::to_string(c.itemY) + "\n";
    for (int k = 0; k < c.keys; ++k) script += "dump page" + std::to_string(k) + "\nkey Space\n";
    const ReplayResult r =
        RunReplay(script + "dump after\n", home.dir(), app::RunSuite, {.writeFiles = false});
    ASSERT_EQ(r.status, screen::replay::kDone) << r.message;
    const Frame desktop = DumpFrame(r, "desktop");
    for (int k = 0; k < c.keys; ++k) {
      const Frame page = DumpFrame(r, "page" + std::to_string(k));
      // Two corner pixels are enough to tell that a help box is up; the texts are checked in
      // HelpTest.
      EXPECT_EQ(At(page, 50, 35), 27) << k;
      EXPECT_EQ(At(page, 52, 37), 21) << k;
      // If the desktop already had colour 27 at this corner, finding it on the page would prove
      // nothing.
      EXPECT_NE(At(desktop, 50, 35), 27);
    }
    if (c.keys == 2) {
      // Equal dumps would mean that the first key had not turned the page.
      EXPECT_NE(DumpFrame(r, "page0"), DumpFrame(r, "page1"));
    }
    EXPECT_EQ(DumpFrame(r, "after"), desktop);
  }
}

}  // namespace
}  // namespace tilka::test
