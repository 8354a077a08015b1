// palettebytes_test.cpp -- the palette file forms as bytes: telling them apart, reading
// each over a base palette, and writing each so that it reads back the same.
#include "formats/palettebytes.h"

#include <gtest/gtest.h>

#include <random>

#include "formats/picturebytes.h"

namespace tilka::test {
namespace {

using formats::PaletteColours;
using formats::PaletteError;
using formats::PaletteForm;

// Checks three palette file forms through one reader, ParsePaletteFile, which tells the form from
// the bytes alone. Ramp keeps each component within 0 to 63, so nothing is clipped and a palette
// written in any of the forms must come back exactly. The later tests alter single bytes or give
// short text, to show clipping, masking and the base palette left in place where the file sets
// nothing. The last one feeds the reader damaged and random bytes.
PaletteColours Ramp() {
  PaletteColours p{};
  for (std::size_t i = 0; i < 256; ++i)
    p[i] = {std::uint8_t(i % 64), std::uint8_t((i * 7) % 64), std::uint8_t(63 - i % 64)};
  return p;
}

TEST(PaletteBytes, EveryFormWrittenReadsBackTheSame) {
  const PaletteColours p = Ramp();
  struct Case {
    std::string bytes;
    PaletteForm form;
    std::size_t size;
  } cases[] = {
      {formats::FormatPaletteText(p), PaletteForm::Text, 0},
      {formats::FormatPaletteWords(p), PaletteForm::Words, 1536},
      {formats::FormatPalettePicture(p), PaletteForm::Picture, 1031},
  };
  for (const auto& c : cases) {
    // Size 0 marks the text form, whose length depends on its digits. 1536 is 256 colours x 3
    // components x 2 bytes; 1031 is the 1024 data bytes that PictureLength reports plus 7 more.
    if (c.size) {
      EXPECT_EQ(c.bytes.size(), c.size);
    }
    const auto read = formats::ParsePaletteFile(c.bytes, {});
    EXPECT_EQ(read.form, c.form);
    EXPECT_EQ(read.error, PaletteError::None);
    EXPECT_EQ(read.lowestSet, 0);
    EXPECT_EQ(read.colours, p);
  }
  const std::string text = formats::FormatPaletteText(p);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "63,57,0");  // colour 255 first
  // Colour 0 comes last. The ten characters include the line end before it, so the match covers
  // the whole line.
  EXPECT_EQ(text.substr(text.size() - 10), "\r\n0,0,63\r\n");
  EXPECT_EQ(*formats::PictureLength(formats::FormatPalettePicture(p)), 1024u);
}

TEST(PaletteBytes, TextFormSetsColoursFrom255DownOverTheBase) {
  PaletteColours base{};
  base[0] = {9, 9, 9};
  auto read = formats::ParsePaletteFile("1,2,3\r\n10  20  30\n70,-4,2.5", base);
  // Three lines set colours 255, 254 and 253; the colours below that keep the base's values.
  EXPECT_EQ(read.lowestSet, 253);
  EXPECT_EQ(read.colours[255], (std::array<std::uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(read.colours[254], (std::array<std::uint8_t, 3>{10, 20, 30}));
  EXPECT_EQ(read.colours[253], (std::array<std::uint8_t, 3>{63, 0, 2}));  // clipped, halves to even
  EXPECT_EQ(read.colours[0], base[0]);
}

TEST(PaletteBytes, WordsAreSignedAndClippedAndPictureKeepsLowSixBits) {
  std::string words = formats::FormatPaletteWords(Ramp());
  // Both bytes of the word are set, giving -1, which clips to 0. Read as unsigned it would be
  // 65535 and clip to 63.
  words[0] = char(0xFF);  // colour 0 red: -1
  words[1] = char(0xFF);
  words[2] = char(64);  // colour 0 green: 64
  auto read = formats::ParsePaletteFile(words, {});
  EXPECT_EQ(read.colours[0][0], 0);
  EXPECT_EQ(read.colours[0][1], 63);

  // 512 data bytes: colours 128..255 black; components keep their low 6 bits.
  std::string data(512, '\0');
  // 69 keeps its low six bits and becomes 5, where clipping would have given 63.
  data[0] = char(64 + 5);
  read = formats::ParsePaletteFile(formats::PictureFileBytes(data), Ramp());
  EXPECT_EQ(read.colours[0][0], 5);
  // Ramp holds 8, 56, 55 for colour 200, so black here shows that a short picture overrides the
  // base instead of leaving it.
  EXPECT_EQ(read.colours[200], (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST(PaletteBytes, DamagedFilesAreRefusedWithWhatWasReadBefore) {
  struct Case {
    std::string bytes;
    PaletteError error;
    int lowestSet;
  } cases[] = {
      {"", PaletteError::Empty, 0},
      {"\xFD\x00\x00", PaletteError::NotPicture, 0},
      {"1,2,3\r\n4,5", PaletteError::EndsEarly, 255},
      {"1,2,3\r\nred,5,6\r\n", PaletteError::NotANumber, 255},
  };
  for (const auto& c : cases) {
    const auto read = formats::ParsePaletteFile(c.bytes, {});
    EXPECT_EQ(read.error, c.error) << c.bytes;
    EXPECT_NE(std::string(formats::PaletteErrorText(c.error)), "");
    // The first line is complete, so colour 255 counts as set; the broken second line sets
    // nothing. For the other two errors lowestSet is not checked.
    if (c.error == PaletteError::EndsEarly || c.error == PaletteError::NotANumber) {
      EXPECT_EQ(read.lowestSet, c.lowestSet) << c.bytes;
    }
  }
  // Random bytes of every length are read or refused, never past their end.
  std::mt19937 random(3);
  // The lengths lie on and around 7 and 1536. The fixed seed makes each run use the same bytes.
  for (std::size_t size : {1u, 6u, 7u, 8u, 1535u, 1536u, 1537u, 4000u}) {
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = char(random());
    // The first byte 0xFD leads to the picture form, and '1' below leads away from it, so each
    // length goes down more than one path.
    bytes[0] = char(0xFD);
    (void)formats::ParsePaletteFile(bytes, {});
    bytes[0] = '1';
    (void)formats::ParsePaletteFile(bytes, {});
  }
}

}  // namespace
}  // namespace tilka::test
