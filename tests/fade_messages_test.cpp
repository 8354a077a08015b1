// fade_messages_test.cpp -- palette fades and the error box.
#include <gtest/gtest.h>

#include "browser/browser.h"
#include "files/palette.h"
#include "shell/entry.h"
#include "shell/fade.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/backend.h"
#include "shell/screen/screen.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

using screen::Rgb;

// Checks palette fades and the error box by calling the shell routines directly and reading back
// what they leave behind. The fade tests set DAC colours or PalArray, run Fade and compare the DAC
// entries, with the mode word given in mixed case. The message tests hand ShowError its input
// through the shared LastError and ChosenFile, then compare screen pixels, MenuState or the text
// page.
class FadeTest : public SuiteTest {};

TEST_F(FadeTest, OutBlacksEverythingButEntry255WhateverTheCase) {
  // Blue varies with the index, so entry 255 holds 255 % 64 = 63 and can be told from a blacked
  // entry.
  for (int i = 0; i < 256; ++i) screen::SetDacColour(i, 63, 30, i % 64);
  shell::Fade("Out", 5);
  for (int i = 0; i < 255; ++i) ASSERT_EQ(screen::GetDacColour(i), (Rgb{})) << i;
  EXPECT_EQ(screen::GetDacColour(255), (Rgb{63, 30, 63}));
}

TEST_F(FadeTest, InReachesPalArrayFromWhereTheDacStands) {
  for (int i = 0; i < 256; ++i) shell::PalArray[std::size_t(i)] = {std::int16_t(i % 64), 0, 63};
  screen::SetDacColour(5, 63, 63, 63);  // above its target: drops at once
  // PalArray asks for (63, 0, 63) here, so an entry still at (1, 1, 1) afterwards proves the fade
  // skipped 255.
  screen::SetDacColour(255, 1, 1, 1);
  shell::Fade("IN", 5);
  for (int i = 0; i < 255; ++i) ASSERT_EQ(screen::GetDacColour(i), (Rgb{i % 64, 0, 63})) << i;
  EXPECT_EQ(screen::GetDacColour(255), (Rgb{1, 1, 1}));
  shell::Fade("sideways", 5);  // not a mode: nothing
  EXPECT_EQ(screen::GetDacColour(7), (Rgb{7, 0, 63}));
}

TEST_F(FadeTest, InAndOutEndsBlack) {
  for (auto& e : shell::PalArray) e = {40, 40, 40};
  shell::Fade("in&out", 5);
  EXPECT_EQ(screen::GetDacColour(100), (Rgb{}));
}

class MessagesTest : public SuiteTest {};

TEST_F(MessagesTest, BoxShowsTheCodesMessageAndRestoresTheScreen) {
  UseBlockFont();
  for (int x = 0; x < 320; ++x) screen::DrawLine(x, 0, x, 199, x % 200);
  const auto before = Pixels(0, 0, 319, 199);
  shell::LastError = "NoDir";
  // Queued before the call, since the test cannot press a key while ShowError is running.
  screen::backend::PushKey("q");
  shell::ShowError();
  EXPECT_EQ(shell::MenuState, 1);
  EXPECT_EQ(Pixels(0, 0, 319, 199), before);
}

TEST_F(MessagesTest, MessagesForEachCode) {
  shell::ChosenFile = "big.til";
  struct Case {
    const char* code;
    const char* message;
  } cases[] = {
      {"NoFile", "-File Not Found"},
      {"Unsupported", "+Palette Not Supported"},
      {"TooBig", "-big.til Size out of Range"},
      {"NoTile", "+No Tiles Found"},
      {"BadFile", "+!Bad File Type"},
      {"NoDir", "Invalid Directory"},
      {"DiskFull", "+Disk Full"},
      {"Whatever", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::ErrorMessage(c.code), c.message);
  // Twelve characters still appear whole; the 29-character name in the next test is cut to "..."
  // plus its last nine, again twelve.
  shell::ChosenFile = "twelve_c.til";
  EXPECT_EQ(shell::ErrorMessage("TooBig"), "-twelve_c.til Size out of Range");
}

TEST_F(MessagesTest, ALongNameInTheSizeMessageLeavesNothingOutsideTheBox) {
  shell::ChosenFile = "my_dungeon_tiles_version2.txt";
  EXPECT_EQ(shell::ErrorMessage("TooBig"), "-...sion2.txt Size out of Range");
  UseBlockFont();  // every glyph fills its whole cell
  screen::FillBox(0, 0, 319, 199, 9);
  const auto before = Pixels(0, 0, 319, 199);
  shell::LastError = "TooBig";
  screen::backend::PushKey("x");
  shell::ShowError();
  // Any glyph pixel drawn outside the area ShowError restores would remain here and differ from
  // colour 9.
  EXPECT_EQ(Pixels(0, 0, 319, 199), before);
}

TEST_F(MessagesTest, NoCodeNoBox) {
  screen::FillBox(0, 0, 319, 199, 9);
  // ShowError leaves MenuState at 1 after showing a box, so a surviving 5 shows that none was
  // opened.
  shell::MenuState = 5;
  shell::LastError = "";
  shell::ShowError();
  EXPECT_EQ(shell::MenuState, 5);
  EXPECT_EQ(screen::GetPixel(61, 68), 9);
}

TEST_F(MessagesTest, LostFileEndsTheProgramWithTheMessage) {
  shell::LastError = "LostFile";
  try {
    shell::ShowError();
    FAIL() << "the program went on";
  } catch (const screen::ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_TRUE(end.fatal);
  }
  EXPECT_EQ(screen::backend::TextPage(), "A file was not found. Please make sure all files are under the " +
                                             dir_.string() + " directory...\n");
}

TEST_F(MessagesTest, BoxOverADialogKeepsTheDialogsSavedRectangle) {
  for (int x = 0; x < 320; ++x) screen::DrawLine(x, 0, x, 199, x % 100);
  const auto before = Pixels(50, 40, 270, 159);
  shell::ScreenStash(50, 40, 270, 159, "get");
  screen::FillBox(50, 40, 270, 159, 24);
  shell::LastError = "NoDir";
  screen::backend::PushKey("q");
  shell::ShowError();
  // Only the top-left corner is given, so the size and pixels come from the earlier "get"; had
  // ShowError stashed its own background over them, the comparison would fail.
  shell::ScreenStash(50, 40, 0, 0, "put");
  EXPECT_EQ(Pixels(50, 40, 270, 159), before);
}

}  // namespace
}  // namespace tilka::test
