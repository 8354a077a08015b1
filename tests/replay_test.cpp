// replay_test.cpp -- the replay scripts' contract, checked on a small stand-in suite,
// and the tilka-replay program itself.
#include "shell/screen/replay.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/screen/backend.h"
#include "shell/screen/screen.h"

namespace tilka::screen {
namespace {

namespace fs = std::filesystem;
using replay::ReplayResult;
using replay::RunReplay;
using replay::TempHome;

// A stand-in for the suite: it reads the mouse and the keyboard in a loop, paints the
// pointer's pixel while a button is down (15 left, 4 right), and acts on a few keys.
// It counts its reads; as the headless clock advances 1 ms a read, the count is the
// run's time in ms.
struct FakeSuite {
  int mouseEveryMs = 0;   // > 0: spends this long on clock reads before each mouse read
  int keysEveryMs = 0;    // > 0: reads the keyboard only this often
  bool readsKeys = true;  // false: reads only the mouse

  // One record of the pointer as the suite saw it. The time counts the read itself, as ReadMouse
  // raises the clock before it stores the entry.
  struct MouseSeen {
    std::int64_t at;
    int x, y, buttons;
  };
  struct KeySeen {
    std::int64_t at;
    std::string key;
  };
  // Neighbouring entries differ in position or buttons, which lets the tests step from a press to
  // its release with std::next. The very first read is stored whatever it shows.
  std::vector<MouseSeen> mouse;  // each read that saw something new
  std::vector<KeySeen> keys;
  // Taken just after ReadKey removed a key, so 0 means that no second key was queued behind the
  // one being read.
  int mostWaiting = 0;  // the most keys ever waiting after a read
  std::vector<float> clockSeen;
  // The run's own copy of the headless clock. It has to be raised by hand after each MouseStatus,
  // ReadKey and ClockSeconds call, or the recorded times drift from the clock the replay goes by.
  std::int64_t now = 0;

  // The loop has no exit of its own: the run ends when a ProgramEnd is thrown out of one of the
  // calls below, and the status it carries becomes the result. Each round reads the mouse first,
  // then the keyboard if its turn has come.
  int Run() {
    try {
      MouseReset();
      MouseShow();
      std::int64_t nextKeysAt = 0;
      for (;;) {
        if (mouseEveryMs > 0) Delay(mouseEveryMs);
        ReadMouse();
        if (MouseButtons & 1) PutPixel(MouseX, MouseY, 15);
        if (MouseButtons & 2) PutPixel(MouseX, MouseY, 4);
        // Skipping the keyboard leaves the mouse reads going, so a script can still move and click
        // while its keys wait.
        if (!readsKeys || now < nextKeysAt) continue;
        // With keysEveryMs 100, a keyboard read that starts at 250 puts the next one at 350 or
        // later. With 0 the clock has already passed this mark by the next round, so no round is
        // skipped.
        nextKeysAt = now + keysEveryMs;
        const std::string k = ReadKey();
        ++now;
        mostWaiting = std::max(mostWaiting, backend::KeysWaiting());
        if (!k.empty()) {
          keys.push_back({now, k});
          Act(k);
        }
      }
    } catch (const ProgramEnd& end) {
      return end.status;
    }
  }

  void ReadMouse() {
    MouseStatus();
    ++now;
    if (mouse.empty() || mouse.back().x != MouseX || mouse.back().y != MouseY ||
        mouse.back().buttons != MouseButtons)
      mouse.push_back({now, MouseX, MouseY, MouseButtons});
  }

  // Waits on the clock alone, as the suite's timed pauses do.
  void Delay(int ms) {
    // One clock read is 1 ms, so Delay(125) makes 125 reads and touches neither mouse nor
    // keyboard.
    const std::int64_t until = now + ms;
    while (now < until) {
      ClockSeconds();
      ++now;
    }
  }

  // Turns a key into the effect that one of the tests needs. Keys without a branch here are just
  // recorded by Run.
  void Act(const std::string& k) {
    if (k == "q") EndProgram(0);
    // The fatal path: the text printed here is what the status tests look for in the replay's
    // message, together with status 4.
    if (k == "f") {
      SetScreenMode(Mode::Vga640);
      TextPrint("A file was not found.", true);
      EndAfterFatalMessage();
    }
    // Three different components per colour make a swapped order visible, and (319, 199) is the
    // last pixel, so a frame cut short would show too.
    if (k == "p") {
      SetDacColour(5, 10, 20, 30);
      SetDacColour(6, 63, 0, 1);
      PutPixel(3, 2, 5);
      PutPixel(319, 199, 6);
    }
    // The flag outlives the run, so a test that runs another script afterwards has to start from a
    // fresh FakeSuite.
    if (k == "h") readsKeys = false;  // from now on the mouse only
    // This inner loop does not return to Run's loop; the run can end from here solely by an
    // exception out of ClockSeconds.
    if (k == "n")
      for (;;) Delay(1000);  // from now on the clock only
    if (k == "w") {
      Delay(500);
      PutPixel(0, 0, 9);
    }
    // Seeding from the clock ties the pixel's place to the moment the key is read, so two runs
    // agree only if their timing does.
    if (k == "r") {
      SeedRandom(ClockSeconds());
      ++now;
      PutPixel(int(Random() * 320), int(Random() * 200), 7);
    }
    if (k == "t") {
      clockSeen.push_back(ClockSeconds());
      ++now;
    }
    if (k == "c") {
      fs::create_directory("sub");
      fs::current_path("sub");
    }
  }

  // Drops the times and keeps the order of reading, for comparison with a plain list.
  std::vector<std::string> KeysRead() const {
    std::vector<std::string> out;
    for (const KeySeen& k : keys) out.push_back(k.key);
    return out;
  }
  // Gives the time of the first reading if a key was read more than once. For a missing key it
  // records a failure and returns -1; the test goes on, because gtest's fatal assertions cannot be
  // used in a function that returns a value.
  std::int64_t KeyTime(const std::string& key) const {
    for (const KeySeen& k : keys)
      if (k.key == key) return k.at;
    ADD_FAILURE() << "key " << key << " never read";
    return -1;
  }
};

// gtest builds a new fixture for each test, so home and suite start fresh there. Several Run calls
// within one test share both, unless the test replaces the suite.
class ReplayTest : public ::testing::Test {
 protected:
  // The suite is reached through this and not copied: settings made on it before the call take
  // effect, and its records can be examined after the call.
  ReplayResult Run(const std::string& script) {
    return RunReplay(script, home.dir(), [this] { return fake.Run(); });
  }

  TempHome home;
  FakeSuite fake;
};

// Cases are named by their script in test output.
template <typename Case>
requires requires(const Case& c) { c.script; }
// gtest finds this by argument-dependent lookup when it prints a parameter. The constraint keeps
// it to types with a script member, so other types keep gtest's own printing.
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.script << '"'; }

// --- exit statuses and messages ------------------------------------------------------

struct StatusCase {
  const char* script;
  int status;
  // A part of the expected message. An empty string is found in any text, so such a case leaves
  // the message unchecked.
  const char* messageHas;
  const char* output;
};

class ReplayStatusTest : public ReplayTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ReplayStatusTest, EndsWithTheStatusOfTheContract) {
  const StatusCase& c = GetParam();
  const ReplayResult r = Run(c.script);
  EXPECT_EQ(r.status, c.status) << r.message;
  EXPECT_NE(r.message.find(c.messageHas), std::string::npos) << r.message;
  EXPECT_EQ(r.output, c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Replay, ReplayStatusTest,
    ::testing::Values(StatusCase{"", 0, "", ""},  // stopped at its first wait
                      StatusCase{"print hello  world\nprint", 0, "", "hello  world\n\n"},
                      StatusCase{"# ends it\nkey q", 0, "", ""},  // ended at the last line
                      StatusCase{"key q\n\nprint late", 2, "line 3", ""},
                      StatusCase{"key f", 4, "A file was not found.", ""},
                      StatusCase{"key f\nkey a", 4, "A file was not found.", ""},
                      StatusCase{"print early\nmove 5 200", 1, "line 2", ""},  // checked before the run
                      StatusCase{"shot no-such-dir/x.png", 1, "line 1", ""}));

// A run that stops early says whether the suite ended or stalled, and what it was doing.
TEST_F(ReplayTest, AStopSaysWhetherTheSuiteEndedOrStalled) {
  // Messages are compared whole here. "type abc" reports one unread key, not three, since the next
  // character is handed over only after the one before it was read.
  struct Case {
    const char* script;
    int status;
    const char* message;
  } cases[] = {
      {"key q\nprint late", 2, "script line 2 (print late) was not carried out: the suite ended"},
      {"key h\nkey x\nprint late", 2,
       "script line 3 (print late) was not carried out: the suite stalled: 1 key of script line 2 (key x) "
       "left "
       "unread while it reads only the mouse"},
      {"key h\ntype abc\nprint late", 2,
       "script line 3 (print late) was not carried out: the suite stalled: 1 key of script line 2 (type abc) "
       "left unread while it reads only the mouse"},
      {"key n\nmove 3 4", 2,
       "script line 2 (move 3 4) was not carried out: the suite stalled: it no longer reads the mouse or the "
       "keyboard"},
      // Every line begun: done, as when the suite ends at the last line.
      {"key h\nkey x", 0,
       "the suite stalled after the last line: 1 key of script line 2 (key x) left unread while it reads "
       "only "
       "the mouse"},
      {"key q", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Needed because "h" switched the keyboard off for good; without a new suite the following
    // case would not read its first key.
    fake = FakeSuite{};
    const ReplayResult r = Run(c.script);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.message, c.message);
  }
}

class ReplayBadLineTest : public ReplayTest, public ::testing::WithParamInterface<const char*> {};

// The two lines put in front place the bad line at 3, which shows that comments and blank lines
// are counted. The valid "key a" after it would end up in fake.keys if the suite had been started.
TEST_P(ReplayBadLineTest, IsRefusedWithItsLineNumber) {
  const ReplayResult r = Run(std::string("# a comment\n\n") + GetParam() + "\nkey a\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.message.find("line 3"), std::string::npos) << r.message;
  EXPECT_TRUE(fake.keys.empty()) << "the suite ran";
}

// Several values sit just outside a range: x 320 and y 200 on a 320 x 200 screen, and clock 86400,
// the number of seconds in a whole day.
INSTANTIATE_TEST_SUITE_P(Replay, ReplayBadLineTest,
                         ::testing::Values("fly 1 2", "move 320 0", "move 0 200", "move -1 0", "move 1",
                                           "move 1 2 3", "move 1x 2", "down middle", "up now",
                                           "click 1 2 both", "drag 0 0 320 0", "drag 0 0 5", "key Home",
                                           "key ab", "key", "type", "hold -5", "wait soon", "shot", "dump",
                                           "clock 86400", "clock -1", "key Ctrl+1", "key Ctrl+",
                                           "key Ctrl+AB"));

// Lines such as print and wait may come before a clock line, and clock may be repeated; a move
// closes that opening part, so a clock after it is refused.
TEST_F(ReplayTest, ClockOnlyBeforeTheFirstInputLine) {
  EXPECT_EQ(Run("print a\nclock 10\nwait 5\nclock 20\nmove 1 1").status, 0);
  const ReplayResult r = Run("wait 5\nmove 1 1\nclock 10");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.message.find("line 3"), std::string::npos) << r.message;
}

// --- keys ----------------------------------------------------------------------------

struct KeyCase {
  const char* script;
  std::vector<std::string> read;
};

class ReplayKeyTest : public ReplayTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ReplayKeyTest, GivesTheCodesThatReadKeyReturns) {
  ASSERT_EQ(Run(GetParam().script).status, 0);
  EXPECT_EQ(fake.KeysRead(), GetParam().read);
}

// Builds the two-character form of an extended key: a zero, then the scan code, so Up is 0
// followed by 72. The braces make a string of length 2; a C string would end at the zero.
std::string Scan(int code) { return std::string{'\0', char(code)}; }

// Ctrl with a letter gives the letter's place in the alphabet, so Y is 25, or 0x19, and the case
// of "ctrl" does not matter. In "type  a b " the first space ends the command word and the second
// belongs to the text, as does the one at the end.
INSTANTIATE_TEST_SUITE_P(
    Replay, ReplayKeyTest,
    ::testing::Values(KeyCase{"key x", {"x"}}, KeyCase{"key #", {"#"}}, KeyCase{"key Enter", {"\r"}},
                      KeyCase{"key Esc", {"\x1b"}}, KeyCase{"key Tab", {"\t"}},
                      KeyCase{"key Backspace", {"\b"}}, KeyCase{"key Space", {" "}},
                      KeyCase{"key Up", {Scan(72)}}, KeyCase{"key Down", {Scan(80)}},
                      KeyCase{"key Left", {Scan(75)}}, KeyCase{"key Right", {Scan(77)}},
                      KeyCase{"key F1", {Scan(59)}}, KeyCase{"key F9", {Scan(67)}},
                      KeyCase{"key F10", {Scan(68)}}, KeyCase{"key F11", {Scan(133)}},
                      KeyCase{"key F12", {Scan(134)}}, KeyCase{"key Ctrl+A", {"\x01"}},
                      KeyCase{"key ctrl+y", {"\x19"}}, KeyCase{"key Ctrl+Z", {"\x1a"}},
                      KeyCase{"type  a b ", {" ", "a", " ", "b", " "}},  // the text as it stands
                      KeyCase{"type x\r\nkey y\r\n", {"x", "y"}}));      // CR LF script lines

// --- when lines run --------------------------------------------------------------------

TEST_F(ReplayTest, LinesKeepTheirGapAndWaitsLast) {
  ASSERT_EQ(Run("key a\nkey b\nwait 300\nkey c").status, 0);
  EXPECT_EQ(fake.KeysRead(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_GE(fake.KeyTime("b") - fake.KeyTime("a"), 50);
  // The wait is a line with gaps of its own: 50 ms before it, 300 for the wait and 50 before "key
  // c", 400 in all.
  EXPECT_GE(fake.KeyTime("c") - fake.KeyTime("b"), 50 + 300 + 50);
}

TEST_F(ReplayTest, NextLineWaitsUntilEveryKeyIsRead) {
  // The mouse is read in every round but the keyboard only each 100 ms, so a move that did not
  // wait for the keys would be seen well before "z".
  fake.keysEveryMs = 100;
  ASSERT_EQ(Run("type xyz\nmove 5 6").status, 0);
  EXPECT_EQ(fake.KeysRead(), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(fake.mostWaiting, 0) << "a key was given before the one before it was read";
  auto moved =
      std::find_if(fake.mouse.begin(), fake.mouse.end(), [](auto& m) { return m.x == 5 && m.y == 6; });
  ASSERT_NE(moved, fake.mouse.end());
  EXPECT_GT(moved->at, fake.KeyTime("z"));
}

TEST_F(ReplayTest, PureClockReadsDoNotRunLines) {
  // After "w" the suite waits 500 ms on the clock alone and then paints (0, 0): the
  // dump must come after that.
  const ReplayResult r = Run("key w\ndump after.bin");
  ASSERT_EQ(r.status, 0);
  // Byte 0 of a dump is pixel (0, 0). A dump taken during the pause would not hold the 9 yet.
  EXPECT_EQ(r.dumps.at("after.bin")[0], 9);
}

struct ClickCase {
  const char* script;
  int mouseEveryMs;
  int button;
  int minHold, maxHold;  // ms between the reads that saw the press and the release
};

class ReplayClickTest : public ReplayTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ReplayClickTest, MovesFirstThenHoldsThePress) {
  const ClickCase& c = GetParam();
  fake.mouseEveryMs = c.mouseEveryMs;
  const ReplayResult r = Run(c.script);
  ASSERT_EQ(r.status, 0) << r.message;
  // Only changes are recorded, so the entry before the press is the pointer's arrival and the one
  // after it is the release.
  auto& m = fake.mouse;
  auto press = std::find_if(m.begin(), m.end(), [](auto& e) { return e.buttons != 0; });
  ASSERT_NE(press, m.end()) << "the press was lost";
  // Guards the std::prev calls below, which need an entry before the press.
  ASSERT_NE(press, m.begin());
  // The suite saw the pointer arrive with the button up, then the press there.
  EXPECT_EQ(std::prev(press)->x, 100);
  EXPECT_EQ(std::prev(press)->y, 50);
  EXPECT_EQ(std::prev(press)->buttons, 0);
  EXPECT_EQ(press->x, 100);
  EXPECT_EQ(press->y, 50);
  EXPECT_EQ(press->buttons, c.button);
  ASSERT_NE(std::next(press), m.end());
  auto release = std::next(press);
  EXPECT_EQ(release->buttons, 0);
  // The pointer rests during the hold, so one press makes a single entry however many reads saw
  // it; a second entry would mean a second press.
  EXPECT_EQ(std::count_if(m.begin(), m.end(), [](auto& e) { return e.buttons != 0; }), 1) << "pressed once";
  EXPECT_GE(release->at - press->at, c.minHold);
  EXPECT_LE(release->at - press->at, c.maxHold);
  // The suite paints on reads with a button down, so the colour proves which button it saw. The
  // index is 50 * 320 + 100 = 16100.
  EXPECT_EQ(r.screen[50 * kWidth + 100], c.button == 1 ? 15 : 4);
}

// The first case has no hold line and shows the default of 200 ms, give or take one read. In the
// slow cases a round takes 125 clock reads, one mouse read and one keyboard read, 127 ms, so a
// release seen on the next mouse read stays within 130.
INSTANTIATE_TEST_SUITE_P(Replay, ReplayClickTest,
                         ::testing::Values(ClickCase{"click 100 50", 0, 1, 199, 201},
                                           ClickCase{"hold 30\nclick 100 50 right", 0, 2, 29, 31},
                                           // a press and release between two reads still shows once
                                           ClickCase{"hold 0\nclick 100 50\nwait 200", 125, 1, 1, 130},
                                           ClickCase{"hold 5\nclick 100 50\nwait 200", 125, 1, 1, 130}));

TEST_F(ReplayTest, NextLineWaitsForTheRelease) {
  ASSERT_EQ(Run("hold 300\nclick 10 10\nkey a").status, 0);
  // The arrival at (10, 10) also has its buttons up. The time limit passes over it, because the
  // release can come only after the 300 ms hold.
  auto release = std::find_if(fake.mouse.begin(), fake.mouse.end(),
                              [](auto& e) { return e.buttons == 0 && e.x == 10 && e.at > 300; });
  ASSERT_NE(release, fake.mouse.end());
  // One less than the 50 ms gap between lines, leaving room for a single read.
  EXPECT_GE(fake.KeyTime("a"), release->at + 49);
}

TEST_F(ReplayTest, DownAndUpKeepTheButtonsUntilReleased) {
  const ReplayResult r = Run("move 9 9\ndown both\nwait 100\nmove 11 9\nup");
  ASSERT_EQ(r.status, 0);
  // Buttons 3 is left (1) and right (2) together. Finding it at both x 9 and x 11 shows that the
  // move in between released neither.
  auto downAt = [&](int x) {
    return std::any_of(fake.mouse.begin(), fake.mouse.end(),
                       [x](auto& e) { return e.x == x && e.buttons == 3; });
  };
  EXPECT_TRUE(downAt(9));
  EXPECT_TRUE(downAt(11));
  EXPECT_EQ(fake.mouse.back().buttons, 0);
}

struct DragCase {
  const char* script;
  int mouseEveryMs;
  int x1, y1, x2, y2, colour;
};

class ReplayDragTest : public ReplayTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ReplayDragTest, VisitsEveryPixelOfTheWayAndReleasesAtTheEnd) {
  const DragCase& c = GetParam();
  fake.mouseEveryMs = c.mouseEveryMs;
  const ReplayResult r = Run(c.script);
  ASSERT_EQ(r.status, 0) << r.message;
  // The stretch of the drag with a button down, in order; the arrival before it and the release
  // after it are left out.
  std::vector<FakeSuite::MouseSeen> held;
  for (auto& e : fake.mouse)
    if (e.buttons != 0) held.push_back(e);
  ASSERT_FALSE(held.empty());
  EXPECT_EQ(held.front().x, c.x1);
  EXPECT_EQ(held.front().y, c.y1);
  EXPECT_EQ(held.back().x, c.x2);
  EXPECT_EQ(held.back().y, c.y2);
  // A diagonal step moves both axes at once, so the longer axis sets the count: (10, 10) to (20,
  // 15) takes max(10, 5) = 10 steps and 11 positions.
  const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
  EXPECT_EQ(int(held.size()), steps + 1) << "each position seen once, none skipped";
  // Neighbours may differ by one in x, in y or in both, but the pointer may neither jump nor stay.
  for (std::size_t i = 1; i < held.size(); ++i)
    EXPECT_EQ(std::max(std::abs(held[i].x - held[i - 1].x), std::abs(held[i].y - held[i - 1].y)), 1);
  // The positions are all different pixels, so the number painted in the button's colour must
  // equal the number of positions.
  EXPECT_EQ(std::count(r.screen.begin(), r.screen.end(), c.colour), steps + 1);
  EXPECT_EQ(fake.mouse.back().buttons, 0);
  EXPECT_EQ(fake.mouse.back().x, c.x2);
  EXPECT_EQ(fake.mouse.back().y, c.y2);
}

// The same drag runs with fast and with slow mouse reads, as its pace must follow the reads and
// not the clock. The third goes up and to the left, and the last has no length, leaving one
// position.
INSTANTIATE_TEST_SUITE_P(Replay, ReplayDragTest,
                         ::testing::Values(DragCase{"drag 10 10 20 15", 0, 10, 10, 20, 15, 15},
                                           DragCase{"drag 10 10 20 15", 125, 10, 10, 20, 15, 15},
                                           DragCase{"drag 30 40 27 30 right", 0, 30, 40, 27, 30, 4},
                                           DragCase{"drag 0 199 0 199", 0, 0, 199, 0, 199, 15}));

// --- files, clock and repeatability ----------------------------------------------------

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  // Stream buffer iterators take the bytes as they are, where formatted reading would skip those
  // that look like white space. A file that cannot be opened gives an empty vector.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ReplayTest, DumpHoldsTheFramebufferThenTheDac) {
  const ReplayResult r = Run("key p\ndump d.bin");
  ASSERT_EQ(r.status, 0) << r.message;
  const std::vector<std::uint8_t>& d = r.dumps.at("d.bin");
  // 320 * 200 = 64,000 pixels of one byte, then 256 colours of three bytes, 768.
  ASSERT_EQ(d.size(), 64'768u);
  EXPECT_EQ(d[2 * 320 + 3], 5);
  EXPECT_EQ(d[63'999], 6);
  // Colour 5 starts at 5 * 3 = 15 bytes into the DAC part, and the six bytes cover colours 5 and
  // 6. The values are the raw ones that were set, not scaled as in a PNG.
  EXPECT_EQ(std::vector<std::uint8_t>(d.begin() + 64'000 + 15, d.begin() + 64'000 + 21),
            (std::vector<std::uint8_t>{10, 20, 30, 63, 0, 1}));
  EXPECT_TRUE(std::equal(r.screen.begin(), r.screen.end(), d.begin()));
  // The result's copy and the file on disk must agree byte for byte.
  EXPECT_EQ(ReadFile(home.dir() / "d.bin"), d);
}

struct PngImage {
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0;
  std::vector<png_color> palette;
  std::vector<std::uint8_t> pixels;
};

// Reads an indexed PNG file with libpng, as an image viewer would.
bool ReadIndexedPng(const fs::path& path, PngImage& image) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handlers given, libpng reports an error by jumping back to this point with a
  // non-zero value. The reader and the file are then released here, as the code below is cut off
  // midway.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  int interlace = 0, compression = 0, filter = 0;
  png_get_IHDR(png, info, &image.width, &image.height, &image.depth, &image.colourType, &interlace,
               &compression, &filter);
  png_colorp plte = nullptr;
  int entries = 0;
  png_get_PLTE(png, info, &plte, &entries);
  // png_get_PLTE hands out a pointer into libpng's own data, so the colours are copied before the
  // read struct is destroyed.
  image.palette.assign(plte, plte + entries);
  // Room for one byte per pixel, which fits the 8-bit indexed images this is used for.
  image.pixels.resize(std::size_t(image.width) * image.height);
  for (png_uint_32 y = 0; y < image.height; ++y)
    png_read_row(png, image.pixels.data() + y * image.width, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

TEST_F(ReplayTest, ShotIsAnIndexedPngWithTheDacAsPalette) {
  ASSERT_EQ(Run("key p\nshot s.png").status, 0);
  PngImage image;
  ASSERT_TRUE(ReadIndexedPng(home.dir() / "s.png", image));
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 200u);
  EXPECT_EQ(image.depth, 8);
  EXPECT_EQ(image.colourType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(image.palette.size(), 256u);
  // Widens the components to int, so that they compare, and print on a failure, as numbers.
  auto rgb = [&](int i) {
    const png_color& c = image.palette[std::size_t(i)];
    return std::vector<int>{c.red, c.green, c.blue};
  };
  EXPECT_EQ(rgb(5), (std::vector<int>{40, 81, 121}));  // 10, 20, 30 x 255 / 63, rounded
  EXPECT_EQ(rgb(6), (std::vector<int>{255, 0, 4}));
  EXPECT_EQ(image.pixels[2 * 320 + 3], 5);
  EXPECT_EQ(image.pixels[199 * 320 + 319], 6);
}

TEST_F(ReplayTest, RelativeNamesStayInTheStartDirectory) {
  // "c" makes the suite change into a directory of its own first.
  ASSERT_EQ(Run("key c\ndump rel.bin").status, 0);
  EXPECT_TRUE(fs::exists(home.dir() / "rel.bin"));
  EXPECT_FALSE(fs::exists(home.dir() / "sub" / "rel.bin"));
}

struct ClockCase {
  const char* script;
  float lo, hi;
};

class ReplayClockTest : public ReplayTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ReplayClockTest, StartsAtNoonOrAsSetAndWrapsAtMidnight) {
  ASSERT_EQ(Run(GetParam().script).status, 0);
  // Exactly one "t" was read; the index below relies on it.
  ASSERT_EQ(fake.clockSeen.size(), 1u);
  EXPECT_GE(fake.clockSeen[0], GetParam().lo);
  EXPECT_LE(fake.clockSeen[0], GetParam().hi);
}

// Noon is 12 * 3600 = 43200. In the last case 86399.8 plus at least 0.5 passes 86400, the end of
// the day, so the reading must have started again from 0.
INSTANTIATE_TEST_SUITE_P(Replay, ReplayClockTest,
                         ::testing::Values(ClockCase{"key t", 43200, 43201},
                                           ClockCase{"clock 3600\nkey t", 3600, 3601},
                                           ClockCase{"print x\nclock 10.5\nkey t", 10.4f, 11.5f},
                                           ClockCase{"clock 86399.8\nwait 500\nkey t", 0, 1}));

TEST_F(ReplayTest, SameScriptGivesTheSameRun) {
  const char* script = "key r\nclick 5 5\ndrag 1 1 9 4\ntype rr\nkey p\ndump a.bin";
  const ReplayResult first = Run(script);
  // Clears the recorded state, so the second run starts from the same suite as the first.
  fake = FakeSuite{};
  const ReplayResult second = Run(script);
  ASSERT_EQ(first.status, 0);
  // Without this check the comparison could pass on two screens that hold nothing random at all.
  EXPECT_GT(std::count(first.screen.begin(), first.screen.end(), 7), 0) << "no random pixels";
  EXPECT_EQ(first.dumps.at("a.bin"), second.dumps.at("a.bin"));
}

// --- the tilka-replay program ------------------------------------------------------------

struct ProgramRun {
  // The program's exit code, or -1 if the command did not end by a normal exit.
  int status;
  std::string out, err;
};

// Runs the real program through the shell inside dir, so the script, its relative names and both
// captured streams stay in that directory. The script's stream is a temporary, closed at the end
// of its statement and so complete before the program starts.
ProgramRun RunProgram(const fs::path& dir, const std::string& script) {
  { std::ofstream(dir / "script.txt") << script; }
  const std::string command =
      "cd '" + dir.string() + "' && '" TILKA_REPLAY_BIN "' script.txt >out.txt 2>err.txt";
  const int raw = std::system(command.c_str());
  auto text = [&](const char* name) {
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // std::system returns a wait status and not the exit code, so it has to be unpacked before it
  // can be compared with the contract's numbers.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text("out.txt"), text("err.txt")};
}

TEST(ReplayProgram, RefusesABadScriptWithItsLine) {
  TempHome dir;
  const ProgramRun run = RunProgram(dir.dir(), "print a\nmove 1 1 1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
}

// The directory holds just the script and the captured output, so the suite fails at its start,
// before the print line is reached. Status and text match the in-process "key f" case.
TEST(ReplayProgram, EndsOnTheFatalPathWithoutTheSuiteFiles) {
  TempHome dir;
  const ProgramRun run = RunProgram(dir.dir(), "print never\n");
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("A file was not found"), std::string::npos) << run.err;
}

TEST(ReplayProgram, PrintsOnlyWhatPrintLinesSay) {
  TempHome home(TILKA_SUITE_DIR);
  const ProgramRun run = RunProgram(home.dir(), "print started\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // Compared whole, so a stray line from the suite or the program on standard output would fail
  // the test.
  EXPECT_EQ(run.out, "started\n");
}

}  // namespace
}  // namespace tilka::screen
