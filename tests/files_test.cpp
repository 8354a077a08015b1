// files_test.cpp -- picture-save files, palettes in their three forms, the font file.
#include <gtest/gtest.h>

#include <random>

#include "files/fontfile.h"
#include "files/palette.h"
#include "files/picture.h"
#include "shell/fade.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/screen/backend.h"
#include "shell/screen/screen.h"
#include "shell/text.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

using screen::Rgb;

// Builds a 7-byte header, with the length in bytes 5 and 6, low byte first, and appends the data.
// The declared length is not checked against the data, so a test can make them disagree; it has to
// fit in 16 bits.
std::string Picture(const std::string& data, std::size_t declared) {
  std::string f = {char(0xFD), 0, 0, 0, 0, char(declared & 0xFF), char(declared >> 8)};
  return f + data;
}

class FilesTest : public SuiteTest {
 protected:
  // Runs a load that is expected to fail: a key ends its error box.
  template <typename Load>
  void ExpectErrorBox(Load load) {
    // The flag must be clear first: LoadPalette reads nothing while MenuState is 1, and the check
    // below would then pass on the old value.
    shell::MenuState = 0;
    // ShowError draws no box for an empty code, so some code is in place before the load starts.
    shell::LastError = "Unsupported";
    screen::backend::PushKey("x");
    load();
    EXPECT_EQ(shell::MenuState, 1);
    // The key being gone shows that the box really opened and waited, beyond the flag having been
    // set.
    EXPECT_EQ(screen::backend::KeysWaiting(), 0);
  }
};

TEST_F(FilesTest, PictureSaveWritesHeaderAndData) {
  // 133 words are the 266 bytes passed as the length; with the 7 header bytes the file has 273.
  // 266 is 0x010A, stored as 0x0A, 0x01, and each word 0x0201 is stored as 1, 2.
  screen::WordArray block(133, 0x0201);
  ASSERT_TRUE(files::PictureSave("t.til", block, 266));
  std::string f = ReadFile("t.til");
  ASSERT_EQ(f.size(), 273u);
  EXPECT_EQ(std::uint8_t(f[0]), 0xFD);
  EXPECT_EQ(std::uint8_t(f[5]), 0x0A);
  EXPECT_EQ(std::uint8_t(f[6]), 0x01);
  EXPECT_EQ(f[7], 1);
  EXPECT_EQ(f[8], 2);
}

TEST_F(FilesTest, PictureLoadCopiesWhatFitsAndKeepsTheRest) {
  WriteFile("empty.til", Picture("", 0));
  screen::WordArray target(4, 0x7777);
  EXPECT_TRUE(files::PictureLoad("empty.til", target));
  EXPECT_EQ(target, screen::WordArray(4, 0x7777));

  // The target's size bounds the copy: four words take the first 8 of the 100 bytes, and the load
  // still counts as a success.
  WriteFile("big.til", Picture(std::string(100, char(5)), 100));
  EXPECT_TRUE(files::PictureLoad("big.til", target));
  EXPECT_EQ(target, screen::WordArray(4, 0x0505));

  // An odd length fills half a word: "a" and "b" make up word 0, "c" goes into the low byte of
  // word 1, and its high byte keeps 0x77.
  WriteFile("three.til", Picture("abc", 3));
  target.assign(4, 0x7777);
  EXPECT_TRUE(files::PictureLoad("three.til", target));
  EXPECT_EQ(target[0], ('b' << 8) | 'a');
  EXPECT_EQ(target[1], 0x7700 | 'c');
}

TEST_F(FilesTest, PictureLoadRefusesBadFilesWithoutTouchingTheTarget) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"text", "12,13,14\r\n"},
      {"short header", std::string{char(0xFD), 0, 0}},
      {"huge length, few bytes", Picture("abcd", 60000)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    WriteFile("bad.til", c.bytes);
    // Made afresh for each case, so a change caused by one bad file cannot hide behind another.
    screen::WordArray target(8, 0x1234);
    ExpectErrorBox([&] { EXPECT_FALSE(files::PictureLoad("bad.til", target)) << c.name; });
    EXPECT_EQ(target, screen::WordArray(8, 0x1234)) << c.name;
  }
  screen::WordArray target(8, 0x1234);
  ExpectErrorBox([&] { EXPECT_FALSE(files::PictureLoad("missing.til", target)); });
}

TEST_F(FilesTest, TextPaletteReadsFromColour255Down) {
  // Set beforehand to show that colour 0 survives a file that ends early, while 254, equally
  // absent from the file, turns black.
  screen::SetDacColour(0, 9, 9, 9);
  WriteFile("one.pal", "1,2,3\r\n");
  files::LoadPalette("one.pal");
  EXPECT_EQ(screen::GetDacColour(255), (Rgb{1, 2, 3}));
  EXPECT_EQ(shell::PalArray[255][2], 3);
  EXPECT_EQ(screen::GetDacColour(254), (Rgb{}));
  EXPECT_EQ(screen::GetDacColour(0), (Rgb{9, 9, 9}));

  WriteFile("blanks.pal", "10  20  30\n");
  files::LoadPalette("blanks.pal");
  EXPECT_EQ(screen::GetDacColour(255), (Rgb{10, 20, 30}));
  // Running out of numbers after a whole triple is no error, so the flag is still clear.
  EXPECT_EQ(shell::MenuState, 0);
}

TEST_F(FilesTest, WrittenPaletteReadsBackTheSame) {
  // Three different patterns reveal swapped components. Colour 255 becomes 63, 1785 % 64 = 57 and
  // 0, the first line expected below; colour 0 becomes 0, 0, 63, the last.
  for (int i = 0; i < 256; ++i) screen::SetDacColour(i, i % 64, (i * 7) % 64, 63 - i % 64);
  const auto written = screen::Dac();
  ASSERT_TRUE(files::WritePaletteText("round.pal"));
  std::string text = ReadFile("round.pal");
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "63,57,0");  // colour 255 first
  EXPECT_EQ(text.substr(text.size() - 10), "\r\n0,0,63\r\n");
  // Blacked out first, so that a load which did nothing could not pass the comparison.
  for (int i = 0; i < 256; ++i) screen::SetDacColour(i, 0, 0, 0);
  files::LoadPalette("round.pal");
  EXPECT_EQ(screen::Dac(), written);
}

TEST_F(FilesTest, AFileOf1536BytesIsTheWordForm) {
  // 256 colours of three 16-bit words, low byte first, come to 1536 bytes. This form starts at
  // colour 0, where the text form starts at 255.
  std::string words;
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) {
      int v = (i + k) % 64;
      words += char(v);
      words += char(0);
    }
  ASSERT_EQ(words.size(), 1536u);
  WriteFile("words.pal", words);
  files::LoadPalette("words.pal");
  EXPECT_EQ(screen::GetDacColour(10), (Rgb{10, 11, 12}));
  EXPECT_EQ(shell::PalArray[10][1], 11);

  // A text file that happens to be 1536 bytes long is read as words too.
  std::string text(1536, ' ');
  // Read as words, "1," is 0x2C31, or 11313, far above the 63 a DAC component can hold.
  text.replace(0, 5, "1,2,3");
  WriteFile("text1536.pal", text);
  files::LoadPalette("text1536.pal");
  EXPECT_EQ(screen::GetDacColour(0), (Rgb{63, 63, 63}));  // large words are clipped
}

TEST_F(FilesTest, PictureFormPaletteLeavesPalArrayAndBlacksOutMissingColours) {
  std::string data;
  // Four bytes per colour, the fourth being filler, so 512 bytes cover colours 0 to 127 and leave
  // 200 without a value.
  for (int c = 0; c < 128; ++c) data += std::string{char(c % 64), char(1), char(2), char(0)};
  WriteFile("pic.pal", Picture(data, 512));
  shell::PalArray[200] = {5, 5, 5};
  screen::SetDacColour(200, 7, 7, 7);
  files::LoadPalette("pic.pal");
  EXPECT_EQ(screen::GetDacColour(127), (Rgb{63, 1, 2}));
  EXPECT_EQ(screen::GetDacColour(200), (Rgb{}));
  EXPECT_EQ(shell::PalArray[200][0], 5);
}

TEST_F(FilesTest, DamagedTextPaletteStopsAtTheFirstBadTriple) {
  WriteFile("cut.pal", "1,2,3\r\n4,5");
  ExpectErrorBox([] { files::LoadPalette("cut.pal"); });
  EXPECT_EQ(screen::GetDacColour(255), (Rgb{1, 2, 3}));
  EXPECT_EQ(screen::GetDacColour(254), (Rgb{}));

  // The bad triple belongs to 254. If reading went on past it, 253 would become 7, 8, 9 and not
  // stay black.
  WriteFile("word.pal", "1,2,3\r\nred,5,6\r\n7,8,9\r\n");
  ExpectErrorBox([] { files::LoadPalette("word.pal"); });
  EXPECT_EQ(screen::GetDacColour(253), (Rgb{}));

  // With the error flag already set nothing is read.
  WriteFile("fine.pal", "9,9,9\r\n");
  // Colour 255 still holds 1, 2, 3 from the previous load, so 9, 9, 9 there would mean the file
  // had been read.
  shell::MenuState = 1;
  files::LoadPalette("fine.pal");
  EXPECT_EQ(screen::GetDacColour(255), (Rgb{1, 2, 3}));
}

TEST_F(FilesTest, PaletteLoaderTakesAnyBytes) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  // The sizes lie around the 7-byte picture header and around 1536, where the choice of form
  // changes.
  for (std::size_t size : {0u, 1u, 7u, 8u, 1535u, 1536u, 1537u, 5000u}) {
    std::string bytes(size, 0);
    for (auto& b : bytes) b = char(random());
    // Odd sizes get the picture mark, so noise also reaches the picture form; the even ones are
    // left as drawn.
    if (size > 0 && size % 2) bytes[0] = char(0xFD);
    WriteFile("noise.pal", bytes);
    shell::MenuState = 0;
    shell::LastError = "Unsupported";
    screen::backend::PushKey("x");
    files::LoadPalette("noise.pal");
    // It returns, and a failure is told in the error box, which takes the key.
    EXPECT_EQ(shell::MenuState == 1, screen::backend::KeysWaiting() == 0) << size;
    // After a successful load the key is still queued. It is drained here, or it would upset the
    // count for the next size.
    while (!screen::ReadKey().empty()) {
    }
  }
}

TEST_F(FilesTest, FontFileGivesItsFirst732Bytes) {
  std::string bytes(1000, char(0x11));
  // Byte 264 is row 0 of "A", (65 - 32) * 8. The differing value shows that bytes keep their
  // place, and index 731 below is the last of the 732.
  bytes[264] = 1;
  WriteFile("f.qbf", bytes);
  files::LoadUiFont("f.qbf");
  EXPECT_EQ(shell::UiFont[264], 1);
  EXPECT_EQ(shell::UiFont[731], 0x11);

  WriteFile("short.qbf", std::string(100, char(0x22)));
  ExpectErrorBox([] { files::LoadUiFont("short.qbf"); });
  EXPECT_EQ(shell::UiFont[0], 0x11);  // the font already loaded stays
}

}  // namespace
}  // namespace tilka::test
