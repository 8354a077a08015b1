// entry_test.cpp -- the text field: what each mode takes, Backspace, the limit, Enter and
// Esc, and what the field draws.
#include "shell/entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/browser.h"
#include "shell/screen/backend.h"
#include "shell/screen/replay.h"
#include "shell/screen/screen.h"
#include "shell/text.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

using screen::GetPixel;

// The length 2 is passed because the literal starts with a zero byte; without it the string would
// end there and come out empty.
const std::string kUp("\0H", 2);
const std::string kF9("\0C", 2);

class EntryTest : public SuiteTest {};

// One run of the field: what is set before the call, the keys fed to it, and what must hold
// afterwards.
struct TypingCase {
  const char* what;
  const char* mode;
  // Handed to TextEntry as it is: a negative value picks the text mode and its size is the limit,
  // so -2 turns "abc" into "ab".
  int limit;
  const char* keys;  // one key a character; the last one ends the field
  std::string result;
  // Kept apart from result because the two differ on Esc: the call returns "Esc" while ChosenFile
  // still holds "ab".
  std::string typed;         // ChosenFile afterwards
  bool arrowsFirst = false;  // Up and F9 come before the keys
};

TEST_F(EntryTest, TypingInEachMode) {
  const TypingCase cases[] = {
      {"DirList: letters, digits, * and .", "DirList", 13, "*.gF7\r", "*.gF7", "*.gF7"},
      {"DirList: others refused, the limit", "DirList", 3, "a#bcd\r", "abc", "abc"},
      {"Sourcer: letters and digits only", "Sourcer", 8, "Ab1.*_ \r", "Ab1", "Ab1"},
      {"a positive limit without a mode", "", 5, "a1\r", "", ""},
      {"a mode of the renderer selects no set", "Map", 3, "12\r", "", ""},
      {"text mode: 32..122 and 126", "", -44, "~ z{|}!\r", "~ z!", "~ z!"},
      {"text mode: the limit", "FontPre", -2, "abc\r", "ab", "ab"},
      {"extended keys are never taken", "", -10, "x\r", "x", "x", true},
      {"Backspace takes the last away", "", -10, "abc\b\bd\r", "ad", "ad"},
      {"Backspace on an empty field", "", -10, "\ba\b\bb\r", "b", "b"},
      {"Backspace makes room below the limit", "DirList", 2, "abc\bd\r", "ad", "ad"},
      {"Esc returns Esc, keeps the text", "Sourcer", 8, "ab\x1b", "Esc", "ab"},
      {"Enter at once", "DirList", 8, "\r", "", ""},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.what);
    screen::backend::ResetServices();
    // A stale value, so that "Enter at once" passes only if the field empties ChosenFile before it
    // takes keys.
    shell::ChosenFile = "left over";
    shell::EntryMode = c.mode;
    if (c.arrowsFirst) {
      screen::backend::PushKey(kUp);
      screen::backend::PushKey(kF9);
    }
    for (const char* k = c.keys; *k; ++k) screen::backend::PushKey(std::string(1, *k));
    // A copy, because TextEntry takes the limit by reference and writes to it: -44 goes in and 44
    // comes back.
    int limit = c.limit;
    EXPECT_EQ(shell::TextEntry(10, 20, limit), c.result);
    EXPECT_EQ(shell::ChosenFile, c.typed);
    EXPECT_EQ(limit, std::abs(c.limit));
    // The call uses up the mode, so a caller has to set EntryMode again before each field.
    EXPECT_EQ(shell::EntryMode, "");
    // Refused keys and the ending key must have been read too, or they would still be waiting
    // here.
    EXPECT_EQ(screen::backend::KeysWaiting(), 0);
  }
}

TEST_F(EntryTest, KeysAfterEnterOrEscStayForTheCaller) {
  for (const char* end : {"\r", "\x1b"}) {
    screen::backend::ResetServices();
    // Three keys are queued and the field may read two, the letter and the ending key; "b" has to
    // be left for the ReadKey below.
    for (const char* k : {"a", end, "b"}) screen::backend::PushKey(k);
    int limit = -5;
    shell::TextEntry(0, 0, limit);
    EXPECT_EQ(screen::backend::KeysWaiting(), 1);
    EXPECT_EQ(screen::ReadKey(), "b");
  }
}

// The field draws on the panel face behind each character and leaves the rest alone.
TEST_F(EntryTest, DrawsTheTextOnThePanelFace) {
  UseBlockFont();
  // Being constexpr, both can be used inside the lambda below, which captures nothing.
  constexpr int x = 100, y = 50;
  const auto r = screen::replay::RunReplay(
      "key Backspace\ndump empty\ntype ab\ndump typed\nkey Backspace\ndump one\nkey Backspace\ntype ~\n"
      "dump quote\nkey Enter\n",
      dir_,
      [] {
        int limit = -44;
        shell::TextEntry(x, y, limit);
        return 0;
      },
      {.writeFiles = false});
  ASSERT_EQ(r.status, screen::replay::kDone) << r.message;
  auto at = [&](const char* dump, int px, int py) { return r.dumps.at(dump).at(std::size_t(py * 320 + px)); };
  // Characters stand 6 pixels apart and the face behind one is 7 wide and 9 high, so after "ab" it
  // ends at x + 12, y + 8. Backspace paints further right than the text had reached: with "a"
  // left, the face runs to x + 18.
  struct Probe {
    const char* dump;
    int px, py, colour;
  } probes[] = {
      {"typed", x, y, 1},     {"typed", x + 4, y + 6, 1},   {"typed", x + 5, y, 24},
      {"typed", x + 6, y, 1}, {"typed", x + 12, y + 8, 24}, {"typed", x + 13, y, 0},
      {"typed", x, y + 9, 0}, {"typed", x - 1, y, 0},       {"one", x, y, 1},
      {"one", x + 6, y, 24},  {"one", x + 18, y + 8, 24},   {"one", x + 19, y, 0},
      {"empty", x, y, 24},    {"empty", x + 6, y + 8, 24},  {"empty", x + 7, y, 0},
      {"empty", x, y + 9, 0}, {"quote", x, y, 1},  // "~" is kept as 126 and drawn with the double quote's
                                                   // glyph
  };
  for (const Probe& p : probes)
    EXPECT_EQ(at(p.dump, p.px, p.py), p.colour) << p.dump << " " << p.px << "," << p.py;
  // The first Backspace met an empty field and the other two removed "b" and "a", so "~" is what
  // remains.
  EXPECT_EQ(shell::ChosenFile, "~");
}

}  // namespace
}  // namespace tilka::test
