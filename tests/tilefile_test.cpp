// tilefile_test.cpp -- the tile forms as bytes: tile and mask files, number dumps, ZUZED
// pixel text, sheets, and refusing damaged files.
#include "formats/tilefile.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>

#include "formats/picturebytes.h"
#include "tests/images.h"

namespace tilka::test {
namespace {

using formats::TileError;
using formats::TileForm;
using formats::TileImage;

// Builds tile files as byte strings, reads them back through the formats readers and compares
// pixels, block words and errors. SheetBytes supplies the binary sheets: three header words, then
// 70 images of side x side pixels, one word each counting k % 251, with cut bytes taken off the
// end to make a short file. The tests fix the byte layouts first, then the order in which
// DetectTileForm tells the forms apart, then the refusals, and last feed damaged bytes to the
// readers. A block throughout is a width in bits, a height, and the pixels two to a word, low byte
// first.
std::string SheetBytes(int side, int last = 69, std::size_t cut = 0) {
  std::string s = Words({std::uint16_t(last), std::uint16_t(side), std::uint16_t(side)});
  for (int k = 0; k < 70 * side * side; ++k) s += Words({std::uint16_t(k % 251)});
  return s.substr(0, s.size() - cut);
}

TEST(TileFile, SavedTileIsHeaderBlockAndSixZeros) {
  const std::string f = formats::FormatTileFile(Pattern(16, 16));
  // 7 header bytes come first, then the declared 266: 4 bytes of block header, 256 pixels and 6
  // zeros. The block header holds the width in bits, 16 x 8 = 128, and then the height.
  ASSERT_EQ(f.size(), 273u);
  EXPECT_EQ(formats::PictureLength(f), 266u);
  EXPECT_EQ(f.substr(7, 4), Words({128, 16}));
  EXPECT_EQ(std::uint8_t(f[11]), 1);       // pixel (0, 0)
  // Rows follow each other without padding, so (1, 1) lies 16 + 1 bytes after (0, 0).
  EXPECT_EQ(std::uint8_t(f[11 + 17]), 9);  // pixel (1, 1)
  EXPECT_EQ(f.substr(267), std::string(6, '\0'));
  // The same sum at other sizes: 7 + 4 + 4 + 6 = 21, and 7 + 4 + 3600 + 6 = 3617.
  EXPECT_EQ(formats::FormatTileFile(Pattern(2, 2)).size(), 21u);
  EXPECT_EQ(formats::FormatTileFile(Pattern(60, 60)).size(), 3617u);
}

TEST(TileFile, APictureLoadTakesTheDataThatFitsItsTarget) {
  const std::string file = formats::PictureFileBytes("abcdef");
  // A load needs the smaller of n and target in data bytes. Here n is 6 after a 7-byte header, so
  // a file of 12 bytes holds 5 of them: too few for a target of 100, enough for a target of 5. A
  // cut header is refused even when the target takes nothing.
  struct Case {
    std::string bytes;
    std::size_t target;
    std::optional<std::string> data;
  } cases[] = {
      {file, 100, "abcdef"},             // all n bytes
      {file, 4, "abcd"},                 // as many as fit
      {file + "more", 100, "abcdef"},    // bytes after the n are not data
      {file.substr(0, 12), 100, {}},     // ends inside the data
      {file.substr(0, 12), 5, "abcde"},  // ... but holds what fits
      {file.substr(0, 6), 0, {}},        // no whole header
      {"x" + file.substr(1), 100, {}},   // no mark
  };
  for (const auto& c : cases) {
    const auto data = formats::PictureData(c.bytes, c.target);
    EXPECT_EQ(data ? std::optional<std::string>(*data) : std::nullopt, c.data)
        << c.bytes.size() << " " << c.target;
  }
}

TEST(TileFile, PictureTileLoadsIntoTheEditorsBlockAndDecodesByItsHeader) {
  const TileImage t = Pattern(5, 3);
  const std::string f = formats::FormatTileFile(t);
  const auto r = formats::ReadPictureTile(f);
  ASSERT_EQ(r.error, TileError::None);
  // The words fill the whole load block whatever the tile's size, so the size has to come from the
  // two header words: 40 bits are 5 pixels, then 3 rows.
  ASSERT_EQ(r.words.size(), formats::kTileLoadWords);
  EXPECT_EQ(r.words[0], 40);
  EXPECT_EQ(r.words[1], 3);
  EXPECT_EQ(formats::BlockToImage(r.words).image, t);
  EXPECT_EQ(formats::ReadPictureImage(f).image, t);

  // A declared length beyond the block: only 7,302 bytes are taken.
  std::string big = formats::PictureFileBytes(std::string(9000, char(3)));
  const auto rb = formats::ReadPictureTile(big);
  ASSERT_EQ(rb.error, TileError::None);
  // Threes in the last word show that the load runs to the very end of the block; the bytes left
  // over are no error.
  EXPECT_EQ(rb.words.back(), 0x0303);
}

TEST(TileFile, MaskIs255WhereTheTileIs0AndFillsToTwiceThePixels) {
  TileImage t = Pattern(4, 3);
  t.pixels[0] = 0;
  const TileImage m = formats::MaskOf(t);
  EXPECT_EQ(m.At(0, 0), 255);
  EXPECT_EQ(m.At(1, 0), 0);
  const std::string f = formats::FormatMaskFile(m);
  // n is twice the 12 pixels, 24. The block takes 4 + 12 = 16 bytes of it, and the 8 left over are
  // zeros.
  ASSERT_EQ(f.size(), 7u + 24u);
  EXPECT_EQ(formats::PictureLength(f), 24u);
  EXPECT_EQ(formats::ReadPictureImage(f).image, m);
  EXPECT_EQ(f.substr(7 + 16), std::string(8, '\0'));
  // 2 x 2: the block fills n exactly.
  EXPECT_EQ(formats::FormatMaskFile(formats::MaskOf(Pattern(2, 2))).size(), 15u);
  // Only the last extension is replaced, and a name without a dot gets .msk added.
  EXPECT_EQ(formats::MaskFileName("hero.til"), "hero.msk");
  EXPECT_EQ(formats::MaskFileName("dir/a.b.til"), "dir/a.b.msk");
  EXPECT_EQ(formats::MaskFileName("til"), "til.msk");
}

TEST(TileFile, PixelTextReadsColumnByColumn) {
  const TileImage t = Pattern(3, 2);
  // Columns first: (0,0), (0,1), (1,0), ...
  const auto r = formats::ReadPixelText("3 2 99  1,8 2,9 3,10");
  // The three leading numbers are the width, the height and the number kept as blockSize. Blanks
  // and commas both separate.
  ASSERT_EQ(r.error, TileError::None);
  EXPECT_EQ(r.image, t);
  EXPECT_EQ(r.blockSize, 99);
  // 61 is the largest side read as pixel text; 62 is refused as TooBig in the table of bad files
  // below.
  const auto big = formats::ReadPixelText(PixelText(Pattern(61, 61), 1862));
  ASSERT_EQ(big.error, TileError::None);
  EXPECT_EQ(big.image, Pattern(61, 61));
}

TEST(TileFile, NumberDumpGivesTheBlocksWords) {
  const TileImage t = Pattern(6, 4, 200);
  const std::string text = Dump(t);
  EXPECT_TRUE(formats::IsNumberDump(text));
  EXPECT_EQ(formats::DetectTileForm(text), TileForm::NumberDump);
  // The third number of a dump is the index of its last word, so one word more than that follows:
  // the 2 in "1 2 2 8 2 -1" announces 8, 2 and -1.
  const auto r = formats::ReadNumberDump(text);
  ASSERT_EQ(r.error, TileError::None);
  EXPECT_EQ(r.width, 6);
  EXPECT_EQ(r.height, 4);
  EXPECT_EQ(r.words, formats::ImageToBlock(t));
  EXPECT_EQ(formats::BlockToImage(r.words).image, t);
  // BASIC writes words as signed integers: -1 is 65535, two pixels of 255.
  const auto s = formats::ReadNumberDump("1 2 2 8 2 -1");
  ASSERT_EQ(s.error, TileError::None);
  EXPECT_EQ(s.words[2], 0xFFFF);
}

TEST(TileFile, DumpWithSmallWordsIsTakenForPixelText) {
  // A 2 x 3 tile whose right-hand pixels are 0: word 0 = 16 and every word at most 256.
  const std::string text = "2 3 4\r\n 16 \r\n 3 \r\n 5 \r\n 7 \r\n 9 \r\n";
  EXPECT_FALSE(formats::IsNumberDump(text));
  EXPECT_EQ(formats::DetectTileForm(text), TileForm::PixelText);
  // Read as pixel text, its numbers become colours: a = 4, then 16, 3, 5, 7, 9 and
  // one missing.
  EXPECT_EQ(formats::ReadPixelText(text).error, TileError::EndsEarly);
}

TEST(TileFile, FormsAreToldApartInTheLoadersOrder) {
  EXPECT_EQ(formats::DetectTileForm(formats::FormatTileFile(Pattern(4, 4))), TileForm::Picture);
  EXPECT_EQ(formats::DetectTileForm(SheetBytes(2)), TileForm::Sheet);
  // A first word of 68 does not mark a sheet. What matches no other form falls to pixel text, the
  // empty file included.
  EXPECT_EQ(formats::DetectTileForm(SheetBytes(2, 68)), TileForm::PixelText);
  EXPECT_EQ(formats::DetectTileForm(PixelText(Pattern(4, 4), 9)), TileForm::PixelText);
  EXPECT_EQ(formats::DetectTileForm(""), TileForm::PixelText);
  // A sheet whose first word is 69 and a number dump: the dump wins. "E\0" can't be
  // read as a number, so a real sheet never is one.
  EXPECT_FALSE(formats::IsNumberDump(SheetBytes(3)));
}

TEST(TileFile, SheetReadsSeventyImagesAndWritesTheSameBytes) {
  const std::string bytes = SheetBytes(35);
  const auto r = formats::ReadSheet(bytes);
  ASSERT_EQ(r.error, TileError::None);
  EXPECT_EQ(r.sheet.side, 35);
  EXPECT_EQ(r.sheet.last, 69);
  EXPECT_EQ(r.sheet.pixels.size(), 70u * 35 * 35);
  EXPECT_EQ(r.sheet.At(0, 1, 0), 1);
  EXPECT_EQ(r.sheet.At(1, 0, 0), (35 * 35) % 251);
  // The words run image by image, with the second argument of At moving fastest. Image 69 ends on
  // k = 85749, which leaves 158 modulo 251.
  EXPECT_EQ(r.sheet.At(69, 34, 34), (70 * 35 * 35 - 1) % 251);
  EXPECT_EQ(formats::FormatSheet(r.sheet), bytes);
  // Bytes after the last image are ignored.
  EXPECT_EQ(formats::ReadSheet(bytes + "xyz").error, TileError::None);
}

TEST(TileFile, BadFilesAreRefusedWithTheirReason) {
  const std::string tile = formats::FormatTileFile(Pattern(8, 8));
  // form is what detection must answer, since the loop below picks the reader by it, and error is
  // what that reader must give. Size limits come before the count of pixels: "10 62 0" holds no
  // pixels at all, yet it is TooBig and not EndsEarly.
  struct Case {
    const char* name;
    std::string bytes;
    TileForm form;
    TileError error;
  } cases[] = {
      {"picture cut short", tile.substr(0, 40), TileForm::Picture, TileError::EndsEarly},
      {"picture header only", tile.substr(0, 5), TileForm::Picture, TileError::NotPicture},
      {"text 62 x 10", PixelText(Pattern(62, 10), 0), TileForm::PixelText, TileError::TooBig},
      {"text 10 x 62", "10 62 0", TileForm::PixelText, TileError::TooBig},
      {"text 0 wide", "0 5 0", TileForm::PixelText, TileError::BadSize},
      {"text negative", "-3 5 0", TileForm::PixelText, TileError::BadSize},
      {"text negative a", "2 2 -1 1 1 1 1", TileForm::PixelText, TileError::BadSize},
      {"text colour 256", "2 1 0 3 256", TileForm::PixelText, TileError::BadColour},
      {"text colour -1", "2 1 0 -1 3", TileForm::PixelText, TileError::BadColour},
      {"text letters", "2 1 0 3 abc", TileForm::PixelText, TileError::NotANumber},
      {"text empty", "", TileForm::PixelText, TileError::EndsEarly},
      {"text ends early", "4 4 0 1 2 3", TileForm::PixelText, TileError::EndsEarly},
      {"text width beyond 16 bits", "70000 2 0", TileForm::PixelText, TileError::NotANumber},
      {"text declares 61 x 61, holds 3", "61 61 0 1 2 3", TileForm::PixelText, TileError::EndsEarly},
      {"dump 62 wide", "62 2 3 496 2 300 300", TileForm::NumberDump, TileError::TooBig},
      {"dump ends early", "2 2 30000 16 2 300", TileForm::NumberDump, TileError::EndsEarly},
      {"dump block larger than words", "4 4 3 32 4 300 300", TileForm::NumberDump, TileError::BadBlock},
      {"dump word beyond 16 bits", "2 2 4 16 2 300 70000 1", TileForm::NumberDump, TileError::NotANumber},
      {"sheet side 36", SheetBytes(36), TileForm::Sheet, TileError::TooBig},
      {"sheet side 0", Words({69, 0, 0}), TileForm::Sheet, TileError::BadSize},
      {"sheet side negative", Words({69, 0, 0xFFFF}), TileForm::Sheet, TileError::BadSize},
      {"sheet one byte short", SheetBytes(4, 69, 1), TileForm::Sheet, TileError::EndsEarly},
      {"sheet of 35 declared, 10 bytes", Words({69, 35, 35, 1, 2}), TileForm::Sheet, TileError::EndsEarly},
      {"sheet header cut", Words({69, 35}), TileForm::Sheet, TileError::EndsEarly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Detection asks for less than the reader: the 5-byte cut of a tile is still told as a
    // picture, and only the reader finds that it has no whole header.
    const TileForm form = formats::DetectTileForm(c.bytes);
    EXPECT_EQ(form, c.form);
    TileError error = TileError::None;
    switch (form) {
      case TileForm::Picture:
        error = formats::ReadPictureTile(c.bytes).error;
        // The editor's load and the plain decode have to give the same reason for these cut files.
        EXPECT_EQ(formats::ReadPictureImage(c.bytes).error, error);
        break;
      case TileForm::NumberDump: {
        const auto r = formats::ReadNumberDump(c.bytes);
        error = r.error;
        // A refusal hands back no partial words, so a caller cannot go on with half a block.
        EXPECT_TRUE(r.words.empty());
        break;
      }
      case TileForm::Sheet: {
        const auto r = formats::ReadSheet(c.bytes);
        error = r.error;
        EXPECT_TRUE(r.sheet.pixels.empty());
        break;
      }
      case TileForm::PixelText: {
        const auto r = formats::ReadPixelText(c.bytes);
        error = r.error;
        EXPECT_TRUE(r.image.pixels.empty());
        break;
      }
    }
    EXPECT_EQ(error, c.error);
    // TooBig keeps a code of its own; the other reasons in the table share BadFile.
    EXPECT_STREQ(formats::TileErrorCode(error), c.error == TileError::TooBig ? "TooBig" : "BadFile");
  }
}

TEST(TileFile, BlockHeaderMustFitItsData) {
  // A picture whose block asks for 60 x 60 pixels but holds 10 data bytes.
  const std::string f = formats::PictureFileBytes(Words({480, 60, 0, 0, 0}));
  // 480 / 8 x 60 makes 3600 pixel bytes, but only 6 follow the 4-byte block header.
  EXPECT_EQ(formats::ReadPictureImage(f).error, TileError::BadBlock);
  EXPECT_EQ(formats::ReadPictureTile(f).error, TileError::None);  // the editor measures instead
  EXPECT_EQ(formats::BlockToImage({0, 5}).error, TileError::BadBlock);
  // 2 x 3 pixels need three words and one is there. The 2 x 2 block after it fills its two words
  // exactly.
  EXPECT_EQ(formats::BlockToImage({16, 3, 0}).error, TileError::BadBlock);
  EXPECT_EQ(formats::BlockToImage({16, 2, 0, 0}).error, TileError::None);
}

TEST(TileFile, PictureTileIsMeasuredWhereItsTopRowAndLeftColumnShow255) {
  // Pads the block with zeros to the length that ReadPictureTile gives. Zeros are not 255, so a
  // measure of 16 x 16 has to stop at the header's size and not somewhere in the padding.
  const auto block = [](TileImage t) {
    auto w = formats::ImageToBlock(t);
    w.resize(formats::kTileLoadWords, 0);
    return w;
  };
  TileImage topRow = Pattern(20, 10);
  topRow.pixels[6] = 255;
  TileImage leftColumn = Pattern(20, 10);
  leftColumn.pixels[4 * 20] = 255;
  TileImage corner = Pattern(5, 5);
  corner.pixels[0] = 255;
  // A 255 at the top left stops the height at 0 but leaves the width at 5, and a block without
  // pixels measures 1 x 0. Both fit a scan of the top row from column 1 and of the left column
  // from row 0. The scans end at 79 and 74, and also where the words run out: two words of pixels,
  // 2 wide, give 2 rows although the header says 200.
  struct Case {
    const char* what;
    std::vector<std::uint16_t> words;
    int width, height;
  } cases[] = {
      {"whole block", block(Pattern(16, 16)), 16, 16},
      {"255 in the top row", block(topRow), 6, 10},
      {"255 in the left column", block(leftColumn), 20, 4},
      {"255 top left", block(corner), 5, 0},
      {"wider than the field", block(Pattern(90, 2)), 79, 2},
      {"higher than the field", block(Pattern(2, 90)), 2, 74},
      {"header beyond the words", {16, 200, 0x0101, 0x0101}, 2, 2},
      {"no pixels", {0, 0}, 1, 0},
  };
  for (const Case& c : cases) {
    const auto m = formats::MeasurePictureTile(c.words);
    EXPECT_EQ(m.width, c.width) << c.what;
    EXPECT_EQ(m.height, c.height) << c.what;
  }
}

TEST(TileFile, TileOfBlockPutsTheBlockAtTheTopLeftOfABlankTile) {
  const auto words = formats::ImageToBlock(Pattern(3, 2));
  const TileImage t = formats::TileOfBlock(words, 4, 3, 16);
  // The block covers 3 x 2 of the 4 x 3 tile, so column 3 and row 2 must show the blank colour 16.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(t.At(x, y), x < 3 && y < 2 ? Pattern(3, 2).At(x, y) : 16) << x << "," << y;
  // A smaller tile cuts the block; a header beyond the words leaves the rest blank.
  EXPECT_EQ(formats::TileOfBlock(words, 2, 1, 16).pixels,
            (std::vector<std::uint8_t>{Pattern(3, 2).At(0, 0), Pattern(3, 2).At(1, 0)}));
  // The header asks for 9 rows of 2 pixels but one word follows. 0x0302 gives 2 and then 3, low
  // byte first, and row 1 keeps the blank colour.
  EXPECT_EQ(formats::TileOfBlock({16, 9, 0x0302}, 2, 2, 16).pixels,
            (std::vector<std::uint8_t>{2, 3, 16, 16}));
}

TEST(TileFile, RandomAndTruncatedBytesNeverCrash) {
  // The fixed seed draws the same numbers in each run, so a failing round can be repeated.
  std::mt19937 rng(7);
  const std::string seeds[] = {formats::FormatTileFile(Pattern(9, 7)), Dump(Pattern(5, 5, 201)),
                               PixelText(Pattern(6, 6), 20), SheetBytes(3)};
  // The choices go by the round modulo 4, 3 and 7, which share no factor, so within 84 rounds each
  // seed meets each mix of cutting and replacing.
  for (int round = 0; round < 400; ++round) {
    std::string b = seeds[round % 4];
    // The + 1 lets a cut keep the whole file as well as nothing of it.
    if (round % 3 == 0) b.resize(rng() % (b.size() + 1));
    const int flips = int(rng() % 6);
    // After a cut to nothing, the check for empty keeps rng() % b.size() from dividing by zero.
    for (int k = 0; k < flips && !b.empty(); ++k) b[rng() % b.size()] = char(rng());
    if (round % 7 == 0) {
      b.resize(rng() % 64);
      for (auto& ch : b) ch = char(rng());
    }
    // Every reader on every input: each either succeeds with consistent data or refuses.
    const auto p = formats::ReadPictureTile(b);
    // Accepted words have the fixed load length and measure at most 79 x 74. TileOfBlock must then
    // return exactly one pixel for each place, which is none when the height is 0.
    if (p.error == TileError::None) {
      EXPECT_EQ(p.words.size(), formats::kTileLoadWords);
      const auto m = formats::MeasurePictureTile(p.words);
      EXPECT_LE(m.width, 79);
      EXPECT_LE(m.height, 74);
      EXPECT_EQ(formats::TileOfBlock(p.words, m.width, m.height, 16).pixels.size(),
                std::size_t(m.width * m.height));
    }
    const auto pi = formats::ReadPictureImage(b);
    if (pi.error == TileError::None) {
      EXPECT_EQ(pi.image.pixels.size(), std::size_t(pi.image.width * pi.image.height));
    }
    const auto d = formats::ReadNumberDump(b);
    if (d.error == TileError::None) {
      // A dump that is accepted must also decode, so ReadNumberDump has to hold the block header
      // against the words itself.
      EXPECT_EQ(formats::BlockToImage(d.words).error, TileError::None);
    }
    const auto t = formats::ReadPixelText(b);
    if (t.error == TileError::None) {
      EXPECT_LE(t.image.width, 61);
    }
    const auto s = formats::ReadSheet(b);
    if (s.error == TileError::None) {
      EXPECT_EQ(s.sheet.pixels.size(), std::size_t(70 * s.sheet.side * s.sheet.side));
    }
    (void)formats::DetectTileForm(b);
  }
}

}  // namespace
}  // namespace tilka::test
