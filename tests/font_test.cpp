// font_test.cpp -- Glyphsmith end to end: editing bits, stepping characters, the three
// ways out, loading and saving fonts, and the text preview.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "app/suite.h"
#include "browser/browser.h"
#include "files/fontfile.h"
#include "font/glyphgrid.h"
#include "shell/entry.h"
#include "shell/screen/replay.h"
#include "shell/text.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

namespace fs = std::filesystem;

// From the welcome box into the font editor.
const char* kIntoGlyphsmith =
    "key Enter\n"
    "wait 300\n"
    "click 10 5\n"
    "click 10 25\n"
    "wait 500\n";

class GlyphsmithTest : public ::testing::Test {
 protected:
  // Runs the script in a fresh home whose interface font is the code font, so that
  // captions can be read off the screen.
  // With a `diskLimit`, no file of the run grows beyond that many bytes, as on a full disk.
  ReplayResult Run(const std::string& script, rlim_t diskLimit = 0) {
    UseCodeFontIn(home_.dir());
    std::optional<FileSizeLimit> limit;
    if (diskLimit) limit.emplace(diskLimit);
    ReplayResult r = screen::replay::RunReplay(script, home_.dir(), app::RunSuite, {.writeFiles = false});
    EXPECT_EQ(r.status, 0) << r.message;
    return r;
  }
  // Colour of grid cell (col, row).
  static int Cell(const Frame& f, int col, int row) { return At(f, 16 + 11 * col, 29 + 11 * row); }

  screen::replay::TempHome home_{TILKA_SUITE_DIR};
};

TEST_F(GlyphsmithTest, OpensOnAnEmptyFontShowingA) {
  auto r = Run(std::string(kIntoGlyphsmith) + "dump editor\n");
  const Frame f = Pixels(r, "editor");
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) ASSERT_EQ(Cell(f, col, row), 0) << col << "," << row;
  for (int y = 64; y < 72; ++y)
    for (int x = 176; x < 184; ++x) EXPECT_EQ(At(f, x, y), 0);  // the sample, all clear
  EXPECT_EQ(At(f, 12, 25), 4);                                  // the cursor around cell (0, 0)
  EXPECT_EQ(At(f, 11, 24), 20);                                 // grid lines
  EXPECT_EQ(At(f, 99, 112), 20);
  EXPECT_EQ(At(f, 0, 0), 27);  // the menu bar
  EXPECT_EQ(ReadCodeText(f, 5, 2, 227).substr(0, 4), "Font");
  EXPECT_EQ(ReadCodeText(f, 170, 85, 192), "ASCII Code:");
  EXPECT_EQ(ReadCodeText(f, 36, 123, 1), "<");
  EXPECT_EQ(font::GlyphCode, 65);
  int lit = 0;  // the code 65 in the display's own set, colour 15
  for (int y = 96; y < 104; ++y)
    for (int x = 200; x < 216; ++x) lit += At(f, x, y) == 15;
  EXPECT_GT(lit, 10);
  EXPECT_NE(r.dumps.at("editor")[64000 + 24 * 3], 0);  // faded in
}

TEST_F(GlyphsmithTest, ArrowsWrapAndSpaceTogglesTheBitUnderTheCursor) {
  auto r = Run(std::string(kIntoGlyphsmith) +
               "key Space\n"                                 // (0, 0) of "A": byte 264 bit 0
               "key Left\n"                                  // column 0 -> 7
               "key Space\n"                                 // byte 264 bit 7
               "key Up\n"                                    // row 0 -> 7
               "key Space\n"                                 // byte 271 bit 7
               "key Down\nkey Down\nkey Right\nkey Right\n"  // (1, 1)
               "key Space\nkey Space\n"                      // twice: unchanged
               "dump edited\n");
  EXPECT_EQ(shell::EditFont[264], 129);
  EXPECT_EQ(shell::EditFont[271], 128);
  EXPECT_EQ(shell::EditFont[265], 0);
  EXPECT_EQ(font::GlyphCol, 1);
  EXPECT_EQ(font::GlyphRow, 1);
  const Frame f = Pixels(r, "edited");
  EXPECT_EQ(Cell(f, 0, 0), 1);
  EXPECT_EQ(Cell(f, 7, 0), 1);
  EXPECT_EQ(Cell(f, 7, 7), 1);
  EXPECT_EQ(Cell(f, 1, 1), 0);
  EXPECT_EQ(At(f, 176, 64), 1);  // the sample at actual size
  EXPECT_EQ(At(f, 183, 64), 1);
  EXPECT_EQ(At(f, 177, 64), 0);
  EXPECT_EQ(At(f, 23, 36), 4);  // the cursor box around (1, 1)
  EXPECT_EQ(At(f, 12, 25), 0);  // and no longer around (0, 0)
}

TEST_F(GlyphsmithTest, CharacterStepsWrapBetween32And122) {
  struct Case {
    std::string keys;
    int code;
  } cases[] = {
      {"type 4\n", 64},
      {"type V6B\n", 66},
      {"type 4444444444444\ntype 4444444444444\ntype 4444444\n", 32},
      {"type 4444444444444\ntype 4444444444444\ntype 44444444\n", 122},
      {"type 6666666666666\ntype 6666666666666\ntype 6666666666666\ntype 6666666666666\ntype 666666\n", 32},
      {"hold 100\nclick 38 125\nwait 300\n", 64},  // the "<" step button
      {"hold 100\nclick 70 125\nwait 300\n", 66},  // the ">" step button
  };
  for (const Case& c : cases) {
    Run(std::string(kIntoGlyphsmith) + c.keys);
    EXPECT_EQ(font::GlyphCode, c.code) << c.keys;
  }
}

TEST_F(GlyphsmithTest, TheCodeOfACharacterIsShownWholeAfterALongerOne) {
  // 99 reached from 100 shows as 99 reached from 65 does: no digit of 100 left over.
  const std::string to99 = Keys("6", 34);
  auto direct = Run(std::string(kIntoGlyphsmith) + to99 + "dump code\n");
  auto back = Run(std::string(kIntoGlyphsmith) + to99 + "key 6\nkey 4\ndump code\n");
  EXPECT_EQ(font::GlyphCode, 99);
  const Frame a = Pixels(direct, "code"), b = Pixels(back, "code");
  for (int y = 96; y < 104; ++y)
    for (int x = 176; x < 240; ++x) ASSERT_EQ(At(b, x, y), At(a, x, y)) << x << "," << y;
}

TEST_F(GlyphsmithTest, NewFontClearsTheFontAndTheCursor) {
  struct Case {
    const char* how;
    const char* keys;
  } cases[] = {
      {"the key N", "key n\n"},
      {"New Font", "click 10 5\nwait 300\nclick 10 16\n"},
  };
  for (const Case& c : cases) {
    auto r =
        Run(std::string(kIntoGlyphsmith) + "dump fresh\nkey Space\nkey Right\nkey Down\nkey Space\nkey 6\n" +
            c.keys + "wait 500\ndump new\n");
    EXPECT_EQ(shell::EditFont, formats::FontData{}) << c.how;
    EXPECT_EQ(font::GlyphCode, 65) << c.how;
    EXPECT_EQ(font::GlyphCol, 0) << c.how;
    EXPECT_EQ(font::GlyphRow, 0) << c.how;
    EXPECT_EQ(r.dumps.at("new"), r.dumps.at("fresh")) << c.how;
  }
}

TEST_F(GlyphsmithTest, AnEditedGlyphIsSavedByteForByte) {
  auto r = Run(std::string(kIntoGlyphsmith) +
               "key Space\nkey Right\nkey Space\nkey Down\nkey Space\nkey 6\nkey Space\n" +
               "key S\nwait 300\n" + TypeInBrowser("mine.qbf") + "dump saved\n");
  std::string want(732, '\0');
  want[264] = 3;
  want[265] = 2;
  want[273] = 2;  // "B", row 1, column 1
  EXPECT_EQ(FileText(home_.dir() / "mine.qbf"), want);
  EXPECT_EQ(ReadCodeText(Pixels(r, "saved"), shell::CentredX(18), 2, 1), "FontFile: mine.qbf");
}

TEST_F(GlyphsmithTest, SavingOverALongerFileKeepsItsTail) {
  // A tail of several copy pieces, each byte telling its place, so a piece lost or put
  // out of order shows.
  std::string tail(150'000, '\0');
  for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = char(i % 251);
  std::ofstream(home_.dir() / "long.qbf", std::ios::binary) << std::string(732, 'x') << tail;
  Run(std::string(kIntoGlyphsmith) + "key Space\nkey S\nwait 300\n" + TypeInBrowser("long.qbf"));
  const std::string f = FileText(home_.dir() / "long.qbf");
  ASSERT_EQ(f.size(), 732 + tail.size());
  EXPECT_EQ(f[264], 1);
  EXPECT_EQ(f.substr(0, 264), std::string(264, '\0'));
  EXPECT_TRUE(f.substr(732) == tail);
}

TEST_F(GlyphsmithTest, ASaveThatCannotBeWrittenShowsTheBoxAndKeepsWhatWasThere) {
  // A directory in the way of the name: the write fails, the directory stays whole.
  fs::create_directory(home_.dir() / "taken.qbf");
  std::ofstream(home_.dir() / "taken.qbf" / "inside", std::ios::binary) << "keep";
  auto r = Run(std::string(kIntoGlyphsmith) + "key Space\ndump before\nkey S\nwait 300\n" +
               TypeInBrowser("taken.qbf") + "dump box\nkey x\nwait 100\ndump after\n");
  EXPECT_EQ(At(Pixels(r, "box"), 61, 68), 27);  // the error box
  EXPECT_EQ(Pixels(r, "after"), Pixels(r, "before"));
  EXPECT_EQ(FileText(home_.dir() / "taken.qbf" / "inside"), "keep");
  const auto count = [](const fs::path& d) {
    return std::distance(fs::directory_iterator(d), fs::directory_iterator());
  };
  EXPECT_EQ(count(home_.dir()), count(TILKA_SUITE_DIR) + 1);  // nothing left behind

  // A full disk: the font saved over stays as it was.
  const std::string sample = FileText(home_.dir() / "sample.qbf");
  auto full = Run(std::string(kIntoGlyphsmith) + "key Space\nkey S\nwait 300\n" +
                      TypeInBrowser("sample.qbf") + "dump box\nkey x\nwait 100\n",
                  100);
  EXPECT_EQ(At(Pixels(full, "box"), 61, 68), 27);
  EXPECT_EQ(FileText(home_.dir() / "sample.qbf"), sample);
  EXPECT_EQ(count(home_.dir()), count(TILKA_SUITE_DIR) + 1);
}

TEST_F(GlyphsmithTest, LoadingTheSampleFontShowsItsA) {
  auto r =
      Run(std::string(kIntoGlyphsmith) + "key 6\nkey L\nwait 300\n" + ChooseInBrowser(0) + "dump loaded\n");
  const std::string sample = FileText(home_.dir() / "sample.qbf");
  ASSERT_EQ(sample.size(), 732u);
  EXPECT_TRUE(std::equal(sample.begin(), sample.end(), shell::EditFont.begin()));
  EXPECT_EQ(font::GlyphCode, 65);
  const Frame f = Pixels(r, "loaded");
  int set = 0;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      const bool bit = (std::uint8_t(sample[264 + row]) >> col) & 1;
      set += bit;
      ASSERT_EQ(Cell(f, col, row), bit ? 1 : 0) << col << "," << row;
      ASSERT_EQ(At(f, 176 + col, 64 + row), bit ? 1 : 0);
    }
  EXPECT_GT(set, 8);
  EXPECT_EQ(ReadCodeText(f, shell::CentredX(20), 2, 1), "FontFile: sample.qbf");
}

TEST_F(GlyphsmithTest, FontFilesThatAreShortOrMissingLeaveTheFontAsItWas) {
  std::ofstream(home_.dir() / "short.qbf", std::ios::binary) << std::string(731, char(0xFF));
  std::ofstream(home_.dir() / "long.qbf", std::ios::binary)
      << std::string(732, char(0x11)) << std::string(50, 'z');
  // Rows in name order: long.qbf, sample.qbf, short.qbf, tilka.qbf.
  Run(std::string(kIntoGlyphsmith) + "key Space\nkey L\nwait 300\n" + ChooseInBrowser(2) +
      "key x\nwait 200\n");
  EXPECT_EQ(shell::EditFont[264], 1);
  EXPECT_EQ(shell::EditFont[0], 0);
  Run(std::string(kIntoGlyphsmith) + "key L\nwait 300\n" + ChooseInBrowser(0));
  formats::FontData elevens;
  elevens.fill(0x11);
  EXPECT_EQ(shell::EditFont, elevens);
  // A typed name that does not exist: "File Not Found", nothing changed.
  auto r = Run(std::string(kIntoGlyphsmith) + "key Space\nkey L\nwait 300\n" + TypeInBrowser("none.qbf") +
               "dump box\nkey x\n");
  EXPECT_EQ(At(Pixels(r, "box"), 61, 68), 27);
  EXPECT_EQ(shell::EditFont[264], 1);
}

TEST_F(GlyphsmithTest, PreviewDrawsTypedTextInTheEditedFontAndRestoresTheScreen) {
  const std::string intoPreview = std::string(kIntoGlyphsmith) + "key L\nwait 300\n" + ChooseInBrowser(0) +
                                  "dump before\nclick 10 5\nwait 300\nclick 10 46\nwait 300\n";
  auto r = Run(intoPreview + "type +AB\nkey Enter\nwait 200\ndump shown\nkey x\nwait 200\ndump after\n");
  const Frame shown = Pixels(r, "shown");
  EXPECT_EQ(At(shown, 5, 115), 27);  // the panel
  const auto& font = shell::EditFont;
  int drawn = 0;
  for (int ch = 0; ch < 2; ++ch)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 6; ++col) {
        const bool bit = (font[(65 + ch - 32) * 8 + row] >> col) & 1;
        drawn += bit;
        if (bit) {
          ASSERT_EQ(At(shown, 11 + 6 * ch + col, 156 + row), 252 - row) << ch << " " << row << " " << col;
        }
      }
  EXPECT_GT(drawn, 10);
  EXPECT_EQ(Pixels(r, "after"), Pixels(r, "before"));
  EXPECT_EQ(shell::ChosenFile, "+AB");

  auto plain = Run(intoPreview + "type Hi\nkey Enter\nwait 200\ndump shown\nkey x\n");
  int fours = 0;
  const Frame p = Pixels(plain, "shown");
  for (int y = 156; y < 164; ++y)
    for (int x = 11; x < 30; ++x) fours += At(p, x, y) == 4;
  EXPECT_GT(fours, 4);

  auto esc = Run(intoPreview + "type abc\nkey Esc\nwait 200\ndump after\n");
  EXPECT_EQ(Pixels(esc, "after"), Pixels(esc, "before"));
}

TEST_F(GlyphsmithTest, ThreeWaysOutBackToTheDesktop) {
  struct Case {
    const char* how;
    std::string keys;
  } cases[] = {
      {"Esc", "key Esc\n"},
      {"Exit Font", "click 10 5\nwait 300\nclick 10 60\n"},
      {"released away from the label", "drag 10 5 100 100\n"},
      // The browser entered the sample tiles' directory and was cancelled there.
      {"Esc away from the start-up directory",
       "key L\nwait 300\nhold 300\nclick 200 64\nwait 300\nkey Esc\n"
       "wait 300\nkey Esc\n"},
  };
  for (const Case& c : cases) {
    auto r = Run(std::string("key Enter\nwait 300\ndump desktop\n") + "click 10 5\nclick 10 25\nwait 500\n" +
                 c.keys + "wait 600\ndump back\n");
    EXPECT_EQ(Pixels(r, "back"), Pixels(r, "desktop")) << c.how;
  }
}

// Ctrl+Z and Ctrl+Y: the font after each change, saved and on the screen, against the
// same states stepped back and forward to. Every change is made on "A" and ends with the
// cursor at (0, 0), as the history leaves the cursor where it is.
std::string SaveFontAs(const std::string& name) { return "key S\nwait 300\n" + TypeInBrowser(name); }
Frame BelowBar(Frame f) {
  std::fill(f.begin(), f.begin() + 11 * 320, 0);  // a save writes its file name there
  return f;
}

TEST_F(GlyphsmithTest, EveryKindOfChangeStepsBackAndForward) {
  const std::string changes[] = {
      "key Space\n",                                         // a bit
      "key Right\nkey Down\nkey Space\nkey Up\nkey Left\n",  // another
      "key L\nwait 300\n" + ChooseInBrowser(0),              // a loaded font
      "key Space\n",                                         // a bit of it
      "click 10 5\nwait 300\nclick 10 16\nwait 500\n",       // New Font
      "key Space\nkey Right\nkey Space\nkey Left\n",         // two bits, two steps
  };
  const int n = int(std::size(changes));
  // Saved after the sample font in the browser's list, which the load chooses.
  const auto state = [](const std::string& name) {
    return "wait 200\ndump " + name + "\n" + SaveFontAs("z" + name + ".qbf");
  };
  std::string script = std::string(kIntoGlyphsmith) + state("d0");
  for (int k = 1; k <= n; ++k) script += changes[k - 1] + state("d" + std::to_string(k));
  script += "key Ctrl+Z\n" + state("half");  // the last change's first bit
  for (int k = n - 1; k >= 0; --k) script += "key Ctrl+Z\n" + state("b" + std::to_string(k));
  script += "key Ctrl+Z\n" + state("oldest");
  for (int k = 1; k <= n; ++k)
    script += (k == n ? "key Ctrl+Y\nkey Ctrl+Y\n" : "key Ctrl+Y\n") + state("f" + std::to_string(k));
  script += "key Ctrl+Y\n" + state("newest");
  auto r = Run(script);
  ASSERT_EQ(r.status, 0) << r.message;
  const auto file = [&](const std::string& name) { return FileText(home_.dir() / ("z" + name + ".qbf")); };
  const auto expectSame = [&](const std::string& a, const std::string& b) {
    EXPECT_EQ(file(a), file(b)) << a << " " << b;
    EXPECT_EQ(BelowBar(Pixels(r, a)), BelowBar(Pixels(r, b))) << a << " " << b;
  };
  for (int k = 1; k <= n; ++k)
    EXPECT_NE(file("d" + std::to_string(k)), file("d" + std::to_string(k - 1))) << k;
  std::string half(732, '\0');
  half[264] = 1;
  EXPECT_EQ(file("half"), half);
  for (int k = 0; k < n; ++k) expectSame("b" + std::to_string(k), "d" + std::to_string(k));
  expectSame("oldest", "d0");
  for (int k = 1; k <= n; ++k) expectSame("f" + std::to_string(k), "d" + std::to_string(k));
  expectSame("newest", "d" + std::to_string(n));
}

TEST_F(GlyphsmithTest, AStepShowsTheGlyphItChangesAndANewChangeDropsTheStepsAhead) {
  // A bit of "B", then back on "A": Ctrl+Z shows "B" again with the bit cleared.
  auto r = Run(std::string(kIntoGlyphsmith) + "key 6\nkey Space\nkey 4\nkey Space\nkey Ctrl+Z\nkey Ctrl+Z\n" +
               "wait 200\ndump back\nkey Down\nkey Space\nkey Ctrl+Y\nwait 200\n" + SaveFontAs("new.qbf"));
  EXPECT_EQ(font::GlyphCode, 66);
  const Frame f = Pixels(r, "back");
  EXPECT_EQ(Cell(f, 0, 0), 0);
  std::string want(732, '\0');
  want[273] = 1;  // "B", row 1: the steps ahead ("A"'s bit) were dropped
  EXPECT_EQ(FileText(home_.dir() / "new.qbf"), want);
}

TEST_F(GlyphsmithTest, TheOldestOf257ChangesIsDropped) {
  // 257 bits of "A", each its own step, walking its 64 cells four times over.
  std::string script = std::string(kIntoGlyphsmith) + "key Space\n" + SaveFontAs("first.qbf");
  for (int k = 1; k < 257; ++k)
    script += "key Right\n" + std::string(k % 8 == 0 ? "key Down\n" : "") + "key Space\n";
  script += Keys("Ctrl+Z", 256) + SaveFontAs("back.qbf") + "key Ctrl+Z\n" + SaveFontAs("further.qbf");
  Run(script);
  const std::string first = FileText(home_.dir() / "first.qbf");
  EXPECT_EQ(FileText(home_.dir() / "back.qbf"), first);
  EXPECT_EQ(FileText(home_.dir() / "further.qbf"), first);
}

}  // namespace
}  // namespace tilka::test
