// suite_test.cpp -- the whole suite from start-up, driven by replay scripts.
#include "app/suite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/screen/replay.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

namespace fs = std::filesystem;
using screen::replay::ReplayResult;
using screen::replay::RunReplay;
using screen::replay::TempHome;

// Runs a script in a fresh home; `prepare` may change the home first.
ReplayResult RunScript(const std::string& script, const std::function<void(const fs::path&)>& prepare = {}) {
  // The home lasts only for this call, so whatever a test wants to know about the run has to come
  // back in the ReplayResult.
  TempHome home(TILKA_SUITE_DIR);
  // The change is made before the suite starts and reads its files. The test for an empty function
  // is needed because calling one throws.
  if (prepare) prepare(home.dir());
  screen::replay::ReplayOptions options;
  options.writeFiles = false;
  return RunReplay(script, home.dir(), app::RunSuite, options);
}

// A plain pointer, so the tests wrap it in std::string before adding further script lines. Enter
// closes the welcome box, and the wait lets the desktop come up.
const char* kToDesktop =
    "key Enter\n"
    "wait 300\n";

TEST(WholeSuite, WelcomeBoxThenTheDesktop) {
  // The first dump stands before the Enter in kToDesktop, while the welcome box is still up.
  auto r = RunScript(std::string("dump welcome\n") + kToDesktop + "dump desktop\n");
  ASSERT_EQ(r.status, 0) << r.message;
  const Frame welcome = Pixels(r, "welcome");
  EXPECT_EQ(At(welcome, 50, 40), 27);  // the raised box
  // Raised boxes show 27 on their upper and left edges and 21 on the lower and right ones; sunken
  // ones are the other way round. The later tests use the same pair to find the corners of menus
  // and boxes.
  EXPECT_EQ(At(welcome, 265, 160), 21);
  EXPECT_EQ(At(welcome, 52, 158), 27);  // the sunken outline inside it
  EXPECT_EQ(At(welcome, 0, 0), 0);
  // The palette is in force while the welcome box shows.
  const auto& welcomeDump = r.dumps.at("welcome");
  // A dump holds the 320 x 200 = 64000 pixels and then three bytes for each colour, so this is the
  // first byte of colour 24. It would be 0 if the palette were still black.
  EXPECT_NE(welcomeDump[64000 + 24 * 3], 0);

  const Frame desk = Pixels(r, "desktop");
  EXPECT_EQ(At(desk, 0, 0), 27);  // the bar panel
  EXPECT_EQ(At(desk, 315, 10), 21);
  // Samples the wallpaper below the bar; its tile uses only colours 129 to 133.
  for (int y = 11; y < 195; y += 7)
    for (int x = 0; x < 315; x += 5)
      ASSERT_TRUE(At(desk, x, y) >= 129 && At(desk, x, y) <= 133) << x << "," << y;
  // Only whole tiles of 15 pixels are laid, 21 across and 13 down, which covers 315 columns and
  // 195 rows. Column 317 and row 197 lie outside that and stay 0.
  for (int y = 0; y < 200; ++y) ASSERT_EQ(At(desk, 317, y), 0);
  for (int x = 0; x < 320; ++x) ASSERT_EQ(At(desk, x, 197), 0);
  EXPECT_EQ(At(desk, 15, 11), At(desk, 0, 11));  // the tile repeats every 15 pixels
  EXPECT_EQ(At(desk, 100, 100), At(desk, 100 + 15, 100 + 15));
}

TEST(WholeSuite, WindowMenuOpensHighlightsAndClosesAgain) {
  auto r = RunScript(std::string(kToDesktop) +
                     "dump desktop\n"
                     "click 10 5\n"
                     "dump open\n"
                     "move 10 23\n"
                     "dump at23\n"
                     "move 10 25\n"
                     "dump at25\n"
                     "move 200 120\n"
                     "dump closed\n");
  ASSERT_EQ(r.status, 0) << r.message;
  const Frame open = Pixels(r, "open");
  EXPECT_EQ(At(open, 3, 10), 27);
  EXPECT_EQ(At(open, 81, 67), 21);
  EXPECT_EQ(At(open, 3, 1), 21);    // the label pressed
  EXPECT_EQ(At(open, 4, 14), 227);  // the pointer is put on the first item
  EXPECT_EQ(At(open, 80, 22), 227);
  // The pixels (4, 14) and (4, 24) lie in the first and second item; 227 marks the highlighted one
  // and 24 the other. The highlight changes between y 23 and y 25.
  const Frame at23 = Pixels(r, "at23");
  EXPECT_EQ(At(at23, 4, 14), 227);  // y 23 still belongs to the first item
  EXPECT_EQ(At(at23, 4, 24), 24);
  const Frame at25 = Pixels(r, "at25");
  EXPECT_EQ(At(at25, 4, 14), 24);
  EXPECT_EQ(At(at25, 4, 24), 227);
  // Moving the pointer away closes the menu without a click, and the whole frame must match the
  // one taken before it opened, so everything the menu covered has been put back.
  EXPECT_EQ(Pixels(r, "closed"), Pixels(r, "desktop"));
}

TEST(WholeSuite, ClicksBesideTheLabelsOpenNothing) {
  // All three clicks share one run, so a menu wrongly opened by the first would also disturb the
  // later frames.
  auto r = RunScript(std::string(kToDesktop) +
                     "dump desktop\n"
                     "click 50 5\n"
                     "dump gap\n"
                     "click 200 5\n"
                     "dump middle\n"
                     "click 300 5\n"
                     "dump help\n");
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(Pixels(r, "gap"), Pixels(r, "desktop"));
  EXPECT_EQ(Pixels(r, "middle"), Pixels(r, "desktop"));
  const Frame help = Pixels(r, "help");
  EXPECT_EQ(At(help, 234, 10), 27);  // the Help drop-down at x 234
  EXPECT_EQ(At(help, 312, 45), 21);
  EXPECT_EQ(At(help, 285, 1), 21);  // its label outline (285, 0)-(312, 10)
  EXPECT_EQ(At(help, 312, 5), 27);
}

TEST(WholeSuite, UtilityMenuGeometry) {
  auto r = RunScript(std::string(kToDesktop) + "click 70 5\ndump open\n");
  ASSERT_EQ(r.status, 0) << r.message;
  const Frame open = Pixels(r, "open");
  EXPECT_EQ(At(open, 56, 10), 27);
  EXPECT_EQ(At(open, 134, 77), 21);
  EXPECT_EQ(At(open, 60, 64), 21);  // the separator above "Wallpaper"
  // The separator is two rows, 21 with 27 directly below.
  EXPECT_EQ(At(open, 60, 65), 27);
}

TEST(WholeSuite, ReelcrafterShowsThePlaceholderAndComesBack) {
  auto r = RunScript(std::string(kToDesktop) +
                     "dump desktop\n"
                     "click 10 5\n"
                     "click 10 45\n"
                     "wait 200\n"
                     "dump placeholder\n"
                     "key x\n"
                     "wait 300\n"
                     "dump back\n");
  ASSERT_EQ(r.status, 0) << r.message;
  const Frame p = Pixels(r, "placeholder");
  EXPECT_EQ(At(p, 60, 80), 27);
  EXPECT_EQ(At(p, 250, 130), 21);
  EXPECT_EQ(At(p, 62, 128), 27);
  // Row 70 is above the box, whose top edge is at y 80, so the desktop there must be unchanged.
  EXPECT_EQ(At(p, 100, 70), At(Pixels(r, "desktop"), 100, 70));  // the desktop around it
  const auto& dac = r.dumps.at("placeholder");
  EXPECT_NE(dac[64000 + 24 * 3], 0);  // faded in
  EXPECT_EQ(Pixels(r, "back"), Pixels(r, "desktop"));
}

TEST(WholeSuite, ExitAndEscEndThroughTheClosingCredits) {
  // The menu item and the Esc key must lead to the same ending, so both go through all the checks.
  for (const char* leave : {"click 10 5\nclick 10 58\n", "key Esc\n"}) {
    auto r = RunScript(std::string(kToDesktop) + leave + "wait 100\ndump credits\nkey x\n");
    ASSERT_EQ(r.status, 0) << leave << r.message;
    const Frame c = Pixels(r, "credits");
    int lit = 0;
    // Counting lit pixels shows that there is text on the page without tying the test to its
    // wording or place.
    for (std::uint8_t p : c) lit += p != 0;
    EXPECT_GT(lit, 200) << leave;
    EXPECT_EQ(At(c, 0, 0), 0);  // the screen was cleared
    // The same way out, with one more wait after the key. The suite has already ended by then, so
    // a step is left over and the status is 2 instead of 0: a single key is enough to leave the
    // credits.
    auto more = RunScript(std::string(kToDesktop) + leave + "key x\nwait 100\n");
    EXPECT_EQ(more.status, 2) << leave;
  }
}

TEST(WholeSuite, MissingOrDamagedSuiteFilesTakeTheFatalPath) {
  struct Case {
    const char* file;
    std::string bytes;  // empty: the file is removed
  } cases[] = {
      {"tilka.pal", ""},
      {"tilka.qbf", ""},
      {"tilka.qbf", std::string(100, char(1))},
      {"bgtile.til", ""},
      {"bgtile.til", std::string{char(0xFD), 0, 0, 0, 0, char(0xE4), 0, 120, 0, 15}},
      {"bgtile.til", "not a picture at all"},
      {"palbar.til", ""},
      {"tilka.gfx", ""},
      {"tilka.gfx", std::string{char(0xFD), 0, 0, 0, 0, char(0xC0), char(0x2B), 1, 2, 3}},
      {"tilka.pal", "1,2,3\r\n4,five,6\r\n"},
  };
  // Each row damages one file in an otherwise complete home, so the failure can only come from
  // that file.
  for (const Case& c : cases) {
    auto r = RunScript(std::string(kToDesktop) + "dump desktop\n", [&](const fs::path& home) {
      // Empty bytes mean removal, so a file that exists but holds nothing cannot be written as a
      // row here.
      if (c.bytes.empty())
        fs::remove(home / c.file);
      else
        std::ofstream(home / c.file, std::ios::binary) << c.bytes;
    });
    // Missing and damaged files must end alike, with status 4 and the same message.
    EXPECT_EQ(r.status, 4) << c.file << " " << c.bytes.size();
    // The text may stand anywhere in the message, so the check does not depend on what surrounds
    // it.
    EXPECT_NE(r.message.find("A file was not found. Please make sure all files are under the "),
              std::string::npos)
        << c.file;
  }
}

}  // namespace
}  // namespace tilka::test
