// convert_test.cpp -- tilka-convert: round trips of every pair back to the suite's own
// bytes, files it writes read by the suite's loaders, its refusals, damaged inputs, and
// runs of the program itself.
#include "tools/convert/convert.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "app/suite.h"
#include "draw/tilefiles.h"
#include "files/fontfile.h"
#include "files/palette.h"
#include "files/tilesize.h"
#include "formats/mapfile.h"
#include "formats/palettebytes.h"
#include "formats/picturebytes.h"
#include "formats/pngbytes.h"
#include "formats/settingsfile.h"
#include "formats/tilefile.h"
#include "map/mapdata.h"
#include "map/tileset.h"
#include "shell/menus.h"
#include "shell/screen/screen.h"
#include "shell/text.h"
#include "tests/fixture.h"
#include "tests/images.h"
#include "tools/convert/maps.h"
#include "tools/convert/tiles.h"

namespace tilka::test {
namespace {

namespace fs = std::filesystem;
using convert::Grid;
using formats::TileImage;

// Red alone tells colours 0..63 apart, and the table repeats after 64 entries: colour 5 is {5, 35,
// 58}, and so is colour 69. A test that maps a colour back to an index must therefore expect the
// lower one. The values stay within 0..63, the range of the suite's palettes.
formats::PaletteColours Ramp() {
  formats::PaletteColours p{};
  for (std::size_t i = 0; i < 256; ++i)
    p[i] = {std::uint8_t(i % 64), std::uint8_t((i * 7) % 64), std::uint8_t(63 - i % 64)};
  return p;
}

// 732 bytes at eight rows a glyph are 91 whole glyphs, codes 32 to 122, and the first four rows of
// code 123. Since 37 is odd, any 256 bytes in a row differ from each other, so a glyph or row put
// in the wrong place changes the result.
std::string Font() {
  std::string font(732, '\0');
  for (std::size_t i = 0; i < font.size(); ++i) font[i] = char((i * 37 + 11) % 256);
  return font;
}

// Cells lie column by column, top to bottom, and hold tile numbers from 0, the blank tile, to
// `tiles` inclusive. Only reading by x * height + y gives the right cell; RowsOfMap turns the
// order round for comparing with Tiled's rows.
formats::MapData Map(int w, int h, int tiles) {
  formats::MapData map{.width = std::int16_t(w), .height = std::int16_t(h), .cells = {}};
  for (int i = 0; i < w * h; ++i) map.cells.push_back(std::int16_t((i * 5) % (tiles + 1)));
  return map;
}

std::string MapFile(const formats::MapData& map) {
  return formats::FormatMapFile(map.width, map.height, map.cells);
}

// An indexed PNG of the suite's first `entries` colours, so its indexes are kept.
std::string IndexedPng(const TileImage& t, std::size_t entries = 256) {
  // The entries are the suite's own colours in 8 bits, which is what lets a conversion keep the
  // indexes instead of matching colours. With a shorter palette the caller must first bring the
  // pixels below `entries`, as the 16-colour case does with p %= 16.
  std::vector<formats::Rgb8> plte = convert::EightBitPalette(formats::kSuitePalette);
  plte.resize(entries);
  return formats::EncodeIndexedPng(t.pixels, t.width, t.height, plte);
}

// The converter runs here as a function call, not as a process, on files in the fixture's
// directory. File names are given relative to that directory, so a test that changes the current
// directory has to change it back before it uses Run, ReadFile or WriteFile again.
class ConvertTest : public SuiteTest {
 protected:
  // Runs the program in this process; its standard error in err_.
  int Run(std::vector<std::string> args) {
    // Emptied before each run, so a check on err_ sees the messages of the last run alone. A test
    // that needs the text of an earlier run has to read it before calling Run or RoundTrip again.
    err_.str("");
    std::ostringstream out;
    return convert::RunConvert(args, out, err_);
  }
  // Converts in to out and back to back; the bytes of back.
  std::string RoundTrip(const std::string& in, const std::string& mid, const std::string& back,
                        std::vector<std::string> there = {}, std::vector<std::string> again = {}) {
    // The two file names go in front of the options, giving for example "s.png s2.sht --to sheet"
    // for the way back.
    there.insert(there.begin(), {in, mid});
    again.insert(again.begin(), {mid, back});
    // EXPECT and not ASSERT, because a fatal googletest assertion can stand only in a function
    // that returns void. After a failed leg the second run and the read still happen, so one fault
    // may be reported several times.
    EXPECT_EQ(Run(there), 0) << err_.str();
    EXPECT_EQ(Run(again), 0) << err_.str();
    return ReadFile(back);
  }
  // A tile directory of 16 x 16 tiles and the settings that name it.
  void MakeTileDir(int count) {
    // The names ta.til, tb.til and so on sort in the order they are made, so map tile i + 1 is
    // Pattern(16, 16, i); tile 0 has no file. The letter comes from 'a' + i, which limits count to
    // 26.
    fs::create_directories(dir_ / "art");
    for (int i = 0; i < count; ++i)
      WriteFile("art/t" + std::string(1, char('a' + i)) + ".til",
                formats::FormatTileFile(Pattern(16, 16, i)));
    WriteFile("MapMaker.inf", formats::FormatSettings({"art", 16, "*.til"}));
  }
  // Standard error of the last Run, both its refusals and its notes; a conversion that succeeds
  // may still leave notes here.
  std::ostringstream err_;
};

TEST_F(ConvertTest, EverySuiteFormComesBackByteForByte) {
  // The unequal sides matter: with width and height swapped anywhere on the way, a 13 x 9 tile
  // would not come back with the same bytes.
  const TileImage tile = Pattern(13, 9);
  WriteFile("a.til", formats::FormatTileFile(tile));
  WriteFile("a.msk", formats::FormatMaskFile(formats::MaskOf(tile)));
  // A sheet is 70 square images, here of 5 x 5 pixels, so it needs 70 * 25 = 1750 pixel values.
  // They are 16-bit words in memory but stay below 256, the range an indexed PNG can hold.
  formats::Sheet sheet{.side = 5, .widthWord = 5, .pixels = {}};
  for (int i = 0; i < 70 * 25; ++i) sheet.pixels.push_back(std::uint16_t((i * 3) % 256));
  WriteFile("s.sht", formats::FormatSheet(sheet));
  const formats::PaletteColours ramp = Ramp();
  // One set of colours in the three forms a .pal file can take: text, words and picture. Their
  // extension is the same, so reading them back depends on the converter telling the forms apart
  // by content.
  WriteFile("p.pal", formats::FormatPaletteText(ramp));
  WriteFile("w.pal", formats::FormatPaletteWords(ramp));
  WriteFile("q.pal", formats::FormatPalettePicture(ramp));
  WriteFile("f.qbf", Font());
  const TileImage display = Pattern(320, 3);
  std::string screen = formats::PictureFileBytes(std::string(display.pixels.begin(), display.pixels.end()));
  // The file must come back byte for byte, so the converter's .gfx writer has to put A0 hex in the
  // third byte as well.
  screen[2] = char(0xA0);
  WriteFile("s.gfx", screen);
  MakeTileDir(6);
  // With 11 cells to a column, the top row takes cells 0, 11, 22 and so on. (i * 5) % 7 makes them
  // 0, 6, 5, 4, 3, 2, 1, 0, and one higher, as the TMX file stores them, 1, 7, 6, 5, 4, 3, 2, 1:
  // the row looked for below.
  WriteFile("m.map", MapFile(Map(23, 11, 6)));

  // `there` and `again` hold the options of the way out and the way back. They are needed where
  // the extension of the output does not settle its kind: .sht and .jasc name no kind by
  // themselves, and .pal alone gives the text form, so the word and picture forms are asked for
  // with --to.
  struct Case {
    std::string in, mid, back;
    std::vector<std::string> there, again;
  } cases[] = {
      {"a.til", "a.png", "a2.til", {}, {}},
      {"a.msk", "m.png", "m2.til", {}, {}},
      {"s.sht", "s.png", "s2.sht", {}, {"--to", "sheet"}},
      {"s.gfx", "g.png", "g2.gfx", {}, {}},
      {"p.pal", "p.gpl", "p2.pal", {}, {}},
      {"p.pal", "p.jasc", "p3.pal", {"--to", "jasc"}, {}},
      {"p.pal", "p.hex", "p4.pal", {}, {}},
      {"p.pal", "p.png", "p5.pal", {}, {}},
      {"w.pal", "w.gpl", "w2.pal", {}, {"--to", "pal-words"}},
      {"q.pal", "q.hex", "q2.pal", {}, {"--to", "pal-picture"}},
      {"f.qbf", "f.bdf", "f2.qbf", {}, {}},
      {"f.qbf", "f.png", "f3.qbf", {}, {}},
      {"m.map", "m.csv", "m2.map", {}, {}},
      {"m.map", "m.tmx", "m3.map", {"--settings", "MapMaker.inf"}, {}},
  };
  for (const auto& c : cases) {
    // Read before the conversions, so the comparison is with the input as it was and not with
    // something a run may have written over it.
    const std::string original = ReadFile(c.in);
    std::string expected = original;
    if (c.in == "a.msk")
      expected = formats::FormatTileFile(formats::MaskOf(tile));  // a mask comes back as a tile
    EXPECT_EQ(RoundTrip(c.in, c.mid, c.back, c.there, c.again), expected) << c.in << " via " << c.mid;
  }
  // The TMX file keeps the numbers one higher, as its property says, with its tileset
  // image beside it: tile 0 is drawn as the map editor's blank tile, not left empty.
  EXPECT_NE(ReadFile("m.tmx").find("<data encoding=\"csv\">\n1,7,6,5,4,3,2,1,"), std::string::npos);
  EXPECT_NE(ReadFile("m.tmx").find("name=\"tilka-tile-offset\" type=\"int\" value=\"1\""), std::string::npos);
  // Its tileset image holds the blank tile 0, then tiles 1..6 in the tile directory's order.
  const auto image = formats::DecodePng(ReadFile("m-tiles.png"), 1 << 16);
  // The second argument of DecodePng limits the pixels taken: 1 << 16 is 65536, and the image has
  // 112 x 16 = 1792. ASSERT guards the indexing below, which would read outside an empty pixel
  // list if decoding had failed.
  ASSERT_EQ(image.error, formats::PngError::None);
  ASSERT_EQ(image.picture.width, 7 * 16);
  ASSERT_EQ(image.picture.height, 16);
  // Pixel (5, 3) of the first tile. The image is seven tiles of 16 wide, so a row is 112 pixels
  // and the next tile begins 16 pixels further right on the same row.
  EXPECT_EQ(image.picture.pixels[std::size_t(5 + 3 * 112)], formats::kMapBlankColour);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(image.picture.pixels[std::size_t((i + 1) * 16 + 5 + 3 * 112)], Pattern(16, 16, i).At(5, 3))
        << i;
  EXPECT_NE(ReadFile("m.tmx").find("columns=\"7\""), std::string::npos);
}

TEST_F(ConvertTest, TextTileFormsBecomeTheTileFileTheSuiteSaves) {
  // Both text forms are built by hand from one tile, so the expected result, the tile file of that
  // same tile, does not depend on the converter's own readers.
  const TileImage tile = Pattern(6, 4, 200);
  std::ostringstream zuzed, dump;
  // This form lists one colour a line, column by column: x runs in the outer loop. Written row by
  // row, the 6 x 4 tile would come back scrambled.
  zuzed << "6,4\r\n20\r\n";
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 4; ++y) zuzed << int(tile.At(x, y)) << "\r\n";
  const auto words = formats::ImageToBlock(tile);
  // The third number is the index of the last word, one less than the count, in the way a BASIC
  // array states its upper bound. The words of the block follow it.
  dump << "6 4 " << words.size() - 1;
  for (auto w : words) dump << " " << w;
  WriteFile("z.txt", zuzed.str());
  WriteFile("d.txt", dump.str());
  WriteFile("bom.txt", "\xEF\xBB\xBF" + zuzed.str());  // as an editor that marks UTF-8 saves it
  // The three inputs share t.png and t.til, which each round writes anew; ASSERT stops the test at
  // a failed run, so a file left by the round before is never compared.
  for (const char* in : {"z.txt", "d.txt", "bom.txt"}) {
    ASSERT_EQ(Run({in, "t.png"}), 0) << err_.str();
    ASSERT_EQ(Run({"t.png", "t.til"}), 0) << err_.str();
    EXPECT_EQ(ReadFile("t.til"), formats::FormatTileFile(tile)) << in;
  }
}

TEST_F(ConvertTest, FilesWrittenAreReadByTheSuitesLoaders) {
  // A GIMP palette of three colours: the suite loads the text form written from it.
  WriteFile("three.gpl", "GIMP Palette\nName: x\n#\n255 0 0\tred\n  0 128 255\n4 4 4 grey\n");
  ASSERT_EQ(Run({"three.gpl", "three.pal"}), 0);
  // A palette in the suite always has 256 colours. Three are given, so 3..255 are filled with
  // black, and the converter says so instead of doing it silently.
  EXPECT_NE(err_.str().find("3..255 are black"), std::string::npos);
  files::LoadPalette("three.pal");
  EXPECT_EQ(shell::MenuState, 0);
  EXPECT_EQ(screen::GetDacColour(0), (screen::Rgb{63, 0, 0}));
  EXPECT_EQ(screen::GetDacColour(1), (screen::Rgb{0, 32, 63}));  // 128 is nearest 32 (130)
  // 4 * 63 / 255 is 0.99, which rounds to 1; cutting the fraction off would give 0 and turn this
  // grey into black.
  EXPECT_EQ(screen::GetDacColour(2), (screen::Rgb{1, 1, 1}));
  EXPECT_EQ(screen::GetDacColour(3), (screen::Rgb{0, 0, 0}));

  // A BDF font with a glyph below the range and one above.
  WriteFile(
      "x.bdf",
      "STARTFONT 2.1\nFONTBOUNDINGBOX 8 8 0 -1\nSTARTPROPERTIES 1\nFONT_ASCENT 7\nENDPROPERTIES\nCHARS 3\n"
      "STARTCHAR A\nENCODING 65\nBBX 2 2 1 5\nBITMAP\n80\nC0\nENDCHAR\n"
      "STARTCHAR ctl\nENCODING 7\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
      "STARTCHAR e\nENCODING 233\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n");
  // Codes 7 and 233 lie outside the suite's 32..123. They are left out with a note and do not stop
  // the conversion, so the "A" still has to arrive intact.
  ASSERT_EQ(Run({"x.bdf", "x.qbf"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("2 characters outside codes 32..123 left out"), std::string::npos);
  files::LoadEditFont("x.qbf");
  // A glyph takes eight bytes from code 32 on, so "A" begins at 33 * 8 = 264. "BBX 2 2 1 5" puts
  // its lower edge 5 rows above the baseline and its left edge at column 1. The suite keeps the
  // leftmost pixel in bit 0, the reverse of BDF: 80 hex becomes 2, and C0 hex, columns 1 and 2,
  // becomes 2 + 4 = 6.
  const std::size_t a = (65 - 32) * 8;
  EXPECT_EQ(shell::EditFont[a + 0], 2);  // row 0: column 1 (the baseline is row 7, the glyph rows 0..1)
  EXPECT_EQ(shell::EditFont[a + 1], 6);
  EXPECT_EQ(shell::EditFont[a + 2], 0);

  // A tile from an indexed PNG: the tile editor measures it at its size, and the map
  // editor takes it as a tile of that size.
  WriteFile("t.png", IndexedPng(Pattern(16, 16)));
  ASSERT_EQ(Run({"t.png", "t.til"}), 0) << err_.str();
  // Two of the suite's readers see the file: this one and the measuring after it, as the tile
  // editor does, and then ReadMapTile with the size that is wanted. A file one of them accepts
  // could still be wrong for the other.
  const auto loaded = formats::ReadPictureTile(ReadFile("t.til"));
  ASSERT_EQ(loaded.error, formats::TileError::None);
  const auto measured = formats::MeasurePictureTile(loaded.words);
  EXPECT_EQ(measured.width, 16);
  EXPECT_EQ(measured.height, 16);
  EXPECT_EQ(formats::ReadMapTile(ReadFile("t.til"), 16)->pixels, Pattern(16, 16).pixels);

  // A true-colour PNG is mapped to the nearest colours of the palette given.
  WriteFile("three.pal", formats::FormatPaletteText(formats::kSuitePalette));
  std::vector<std::uint8_t> rgba;
  const auto eight = [](int i) {
    return formats::Rgb8{convert::EightBit(formats::kSuitePalette[i][0]),
                         convert::EightBit(formats::kSuitePalette[i][1]),
                         convert::EightBit(formats::kSuitePalette[i][2])};
  };
  // Suite colours 40 to 43, spelled out as RGBA, so the file itself carries no index that could be
  // copied; the numbers 41, 42 and 43 can come only from matching colours.
  for (int i = 0; i < 4; ++i) {
    const auto c = eight(40 + i);
    rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
  }
  rgba[3] = 0;  // a transparent pixel takes colour 0
  WriteFile("rgb.png", RgbaPng(2, 2, rgba));
  // With --exact an opaque colour missing from the palette would be refused. The transparent pixel
  // is exempt: it becomes colour 0 whatever its red, green and blue say.
  ASSERT_EQ(Run({"rgb.png", "rgb.til", "--exact"}), 0) << err_.str();
  const auto read = formats::ReadPictureImage(ReadFile("rgb.til"));
  ASSERT_EQ(read.error, formats::TileError::None);
  EXPECT_EQ(read.image.pixels, (std::vector<std::uint8_t>{0, 41, 42, 43}));
}

// An indexed PNG written by libpng's own writer, which packs up to 16 entries into 4-bit
// indexes.
std::string ColourMappedPng(const TileImage& t, const std::vector<formats::Rgb8>& colours) {
  // RGB_COLORMAP means three bytes an entry, the layout of a vector of Rgb8. The structure has to
  // start zeroed, with the version set, or libpng refuses it.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(t.width);
  image.height = png_uint_32(t.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = png_uint_32(colours.size());
  png_alloc_size_t size = 0;
  // Called without a buffer, libpng reports in `size` the room needed; the second call writes. The
  // zero after the pixels is the row stride, which makes libpng take the rows as packed one after
  // the other.
  png_image_write_to_memory(&image, nullptr, &size, 0, t.pixels.data(), 0, colours.data());
  std::string out(size, '\0');
  // A failed write gives an empty string. The caller therefore looks at the length before it reads
  // the bit depth out of the header.
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, t.pixels.data(), 0, colours.data())) return {};
  out.resize(size);
  return out;
}

TEST_F(ConvertTest, TilesAreDrawnThroughAndMappedToThePaletteGiven) {
  const formats::PaletteColours ramp = Ramp();
  const auto eight = convert::EightBitPalette(ramp);
  WriteFile("text.pal", formats::FormatPaletteText(ramp));
  WriteFile("words.pal", formats::FormatPaletteWords(ramp));
  WriteFile("picture.pal", formats::FormatPalettePicture(ramp));
  const TileImage tile = Pattern(5, 3, 30);
  WriteFile("a.til", formats::FormatTileFile(tile));
  // Colours 0..63 of the ramp differ from each other and from the suite's own.
  const std::vector<std::uint8_t> indexes = {5, 40, 63, 17};
  // The pixels are written as plain colours of the ramp, not of the suite's palette. If --palette
  // were ignored, --exact could not give back 5, 40, 63 and 17.
  std::vector<std::uint8_t> rgba;
  for (std::uint8_t i : indexes)
    rgba.insert(rgba.end(), {eight[i][0], eight[i][1], eight[i][2], std::uint8_t(255)});
  WriteFile("rgb.png", RgbaPng(2, 2, rgba));
  // The palette file is tried in its three forms. The first run uses it to draw a tile, the second
  // to map colours, so both directions are shown to read the same 256 entries.
  for (const char* palette : {"text.pal", "words.pal", "picture.pal"}) {
    ASSERT_EQ(Run({"a.til", "a.png", "--palette", palette}), 0) << err_.str();
    const auto png = formats::DecodePng(ReadFile("a.png"), 100);
    ASSERT_EQ(png.error, formats::PngError::None);
    EXPECT_EQ(png.picture.palette, eight) << palette;
    // Drawing through another palette changes the colours an index stands for, not the pixels: the
    // indexes of the tile go into the PNG as they are.
    EXPECT_EQ(png.picture.pixels, tile.pixels) << palette;
    ASSERT_EQ(Run({"rgb.png", "rgb.til", "--palette", palette, "--exact"}), 0) << err_.str();
    // The ramp repeats after 64 colours, so 5 also matches 69, 133 and 197. The lowest index that
    // fits is the one expected.
    EXPECT_EQ(formats::ReadPictureImage(ReadFile("rgb.til")).image.pixels, indexes) << palette;
  }
}

TEST_F(ConvertTest, IndexedPngsOfFewerBitsKeepTheirIndexes) {
  TileImage tile = Pattern(7, 3);
  // Brought below 16 so that 16 entries cover the picture; an index past the palette could not be
  // written.
  for (auto& p : tile.pixels) p %= 16;
  std::vector<formats::Rgb8> colours = convert::EightBitPalette(formats::kSuitePalette);
  colours.resize(16);
  const std::string png = ColourMappedPng(tile, colours);
  // The depth is byte 24: the signature takes 8 bytes, the chunk length 4, the name IHDR 4, and
  // width and height 4 each. If libpng had packed the indexes differently, the test would not be
  // about 4-bit images, so it stops here.
  ASSERT_EQ(png.size() > 24 ? int(png[24]) : 0, 4);  // the bit depth in the header
  WriteFile("four.png", png);
  ASSERT_EQ(Run({"four.png", "four.til"}), 0) << err_.str();
  EXPECT_EQ(ReadFile("four.til"), formats::FormatTileFile(tile));
}

TEST_F(ConvertTest, TmxTileNumbersAreTiledsGlobalNumbers) {
  // The tileset's numbers begin at 5, which leaves 1 to 4 belonging to no tileset, while 0 stays
  // the empty cell.
  const std::string head =
      "<map width=\"3\" height=\"1\"><tileset firstgid=\"5\"/><layer width=\"3\" height=\"1\">";
  WriteFile("five.tmx", head + "<data encoding=\"csv\">0,5,7</data></layer></map>");
  ASSERT_EQ(Run({"five.tmx", "five.csv"}), 0) << err_.str();
  // The numbers pass through as they are: 5 does not become 1. Without --tiles a map keeps Tiled's
  // global numbers, gaps included.
  EXPECT_EQ(ReadFile("five.csv"), "0,5,7\r\n");
  WriteFile("below.tmx", head + "<data encoding=\"csv\">0,4,5</data></layer></map>");
  EXPECT_EQ(Run({"below.tmx", "below.csv"}), 1);
  // The cell is counted from 0: in "0,4,5" the 4 stands at position 1. The refusal comes before
  // any output is opened, as the missing below.csv shows.
  EXPECT_EQ(err_.str(),
            "tilka-convert: below.tmx: cell 1 holds 4, a number of no tileset (the first is 5)\n");
  EXPECT_FALSE(fs::exists(dir_ / "below.csv"));
}

TEST_F(ConvertTest, BdfGlyphsOfTheWidestRowsAreCut) {
  // 60 pixels take 16 hex digits a row.
  WriteFile("wide.bdf",
            "STARTFONT 2.1\nFONTBOUNDINGBOX 60 8 0 0\nSTARTCHAR A\nENCODING 65\nBBX 60 1 0 7\nBITMAP\n"
            "C1FFFFFFFFFFFFF0\nENDCHAR\nENDFONT\n");
  ASSERT_EQ(Run({"wide.bdf", "wide.qbf"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("1 glyphs cut to 8x8"), std::string::npos);
  // The box reaches from the baseline 8 rows up and the glyph row sits at height 7, so it is the
  // top row, the first byte of "A". Mirrored into the suite's bit order, columns 0, 1 and 7 give 1
  // + 2 + 128 = 131, which is 83 hex; the pixels from column 8 on are cut.
  EXPECT_EQ(std::uint8_t(ReadFile("wide.qbf")[(65 - 32) * 8]), 0x83);  // C1: columns 0, 1 and 7
}

TEST_F(ConvertTest, GridsBecomeNumberedTilesInNameOrder) {
  // 48 x 32 pixels at 16 x 16 are three columns and two rows, so six files g0.til to g5.til,
  // numbered row by row.
  const TileImage grid = Pattern(48, 32, 3);
  WriteFile("grid.png", IndexedPng(grid));
  ASSERT_EQ(Run({"grid.png", "out/g.til", "--tile", "16x16"}), 1);  // no such directory: nothing written
  EXPECT_FALSE(fs::exists(dir_ / "out"));
  // A directory in the place of the third output. The converter has to find this out before it
  // writes g0.til, or a refused run would leave part of a tile set behind.
  fs::create_directories(dir_ / "g2.til");  // one of the six cannot be written: none is
  ASSERT_EQ(Run({"grid.png", "g.til", "--tile", "16x16"}), 1);
  EXPECT_EQ(err_.str(), "tilka-convert: g2.til: cannot be written: is a directory\n");
  EXPECT_FALSE(fs::exists(dir_ / "g0.til"));
  // Counting the directory entries also catches temporary files: after the refusal nothing may be
  // there but the input and the blocking directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);  // grid.png, g2.til
  fs::remove(dir_ / "g2.til");
  ASSERT_EQ(Run({"grid.png", "g.til", "--tile", "16x16"}), 0) << err_.str();
  for (int i = 0; i < 6; ++i) {
    const auto read = formats::ReadPictureImage(ReadFile("g" + std::to_string(i) + ".til"));
    ASSERT_EQ(read.error, formats::TileError::None);
    // Tile i starts at column i % 3 and row i / 3: tile 4 at pixel (16, 16).
    EXPECT_EQ(read.image.At(0, 0), grid.At(i % 3 * 16, i / 3 * 16)) << i;
  }
  // Seventy images are numbered 00..69, so their names sort in grid order.
  WriteFile("sheet.png", IndexedPng(Pattern(40, 28)));
  // 40 x 28 at 4 x 4 makes 10 x 7 = 70 tiles. With single digits unpadded, s10.til would sort
  // before s2.til, and the map editor, which numbers tiles by name order, would give them other
  // numbers.
  ASSERT_EQ(Run({"sheet.png", "s.til", "--tile", "4x4"}), 0) << err_.str();
  EXPECT_TRUE(fs::exists(dir_ / "s00.til"));
  EXPECT_TRUE(fs::exists(dir_ / "s69.til"));
}

TEST_F(ConvertTest, MapTilesFollowTheMapEditorsChoice) {
  MakeTileDir(3);
  WriteFile("art/BGTILE.TIL", formats::FormatTileFile(Pattern(16, 16)));  // the wallpaper: left out
  WriteFile("art/wide.til", formats::FormatTileFile(Pattern(32, 8)));     // same length, wrong shape
  // An 8 x 8 tile file is 81 bytes long; 192 zeros bring it to 273, the length of a 16 x 16 one.
  // The map editor's choice then takes it although its pixels cover a quarter of the cell.
  WriteFile("art/small.til", formats::FormatTileFile(Pattern(8, 8)) + std::string(273 - 81, '\0'));
  WriteFile("art/Big.TIL", formats::FormatTileFile(Pattern(16, 16, 9)));  // upper case, sorted as "big.til"
  WriteFile("art/note.txt", "not a tile");
  const auto set = convert::ReadMapTiles("MapMaker.inf");
  // Three tiles of the directory, Big.TIL and small.til. The wallpaper, the wide tile and the text
  // file must not count, since one tile too many would shift the numbers of those after it.
  ASSERT_EQ(set.tiles.size(), 5u);
  EXPECT_EQ(set.tiles[0].pixels, Pattern(16, 16, 9).pixels);  // big, small, ta, tb, tc
  EXPECT_EQ(set.tiles[1].At(7, 7), Pattern(8, 8).At(7, 7));
  // Pixel (7, 7) is the last of the small tile; (8, 0) lies beside it and is filled with the map
  // editor's blank colour.
  EXPECT_EQ(set.tiles[1].At(8, 0), formats::kMapBlankColour);
  EXPECT_EQ(set.tiles[2].pixels, Pattern(16, 16, 0).pixels);
}

TEST_F(ConvertTest, RefusalsNameTheFileAndWriteNothing) {
  MakeTileDir(2);
  WriteFile("m.map", MapFile(Map(4, 3, 2)));
  const std::string tmxHead = "<?xml version=\"1.0\"?>\n<map width=\"2\" height=\"1\">";
  const std::string tileset = "<tileset firstgid=\"1\"/>";
  const std::string layer = "<layer width=\"2\" height=\"1\"><data encoding=\"csv\">1,2</data></layer>";
  WriteFile("two-layers.tmx", tmxHead + tileset + layer + layer + "</map>");
  // "AQ==" is a single byte. A cell takes four, so not one cell can be read, hence "0 cells for a
  // map of 2".
  WriteFile("base64.tmx",
            tmxHead + tileset +
                "<layer width=\"2\" height=\"1\"><data encoding=\"base64\">AQ==</data></layer></map>");
  WriteFile("short.tmx", tmxHead + tileset +
                             "<layer width=\"2\" height=\"1\"><data encoding=\"csv\">1</data></layer></map>");
  WriteFile("broken.tmx", tmxHead + tileset + "<layer");
  WriteFile("ragged.csv", "1,2,3\r\n4,5\r\n");
  WriteFile("big.png", IndexedPng(Pattern(100, 61)));
  WriteFile("wide.png", IndexedPng(Pattern(61, 10)));
  WriteFile("tiny.png", IndexedPng(Pattern(1, 5)));
  WriteFile("cut.png", IndexedPng(Pattern(8, 8)).substr(0, 60));
  WriteFile("odd.png", IndexedPng(Pattern(20, 20)));
  // The sixteen-colour PNG is a sound picture and fails only as a palette: a .pal file needs 256
  // entries, and an indexed PNG of 16 does not supply them.
  TileImage four = Pattern(4, 4);
  for (auto& p : four.pixels) p %= 16;
  WriteFile("sixteen.png", IndexedPng(four, 16));
  WriteFile("offpalette.png", RgbaPng(1, 1, {1, 2, 3, 255}));
  WriteFile("short.qbf", std::string(700, 'x'));
  WriteFile("bad.gpl", "GIMP Palette\n1 2\n");
  WriteFile("bad.jasc", "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n");
  WriteFile("bad.hex", "12345g\n");
  WriteFile("bad.bdf", "STARTFONT 2.1\nSTARTCHAR A\nENCODING 65\nBBX 8 8 0 0\nBITMAP\nZZ\nENDCHAR\n");
  // A header without data: its last two bytes, low byte first, declare 255 data bytes, and none
  // follow.
  WriteFile("bad.til", std::string("\xFD\0\0\0\0\xFF\0", 7));
  WriteFile("ask.inf", "!");
  WriteFile("nodir.inf", formats::FormatSettings({"gone", 16, "*.til"}));
  // Existing contents under the output name. Several cases write to out.map, and the check after
  // the loop shows that no refusal emptied or replaced it.
  WriteFile("out.map", "old");

  // `file` is the name the message must begin with, which is not always the input: a missing
  // --settings is reported against the output, a bad settings file against itself. It is empty for
  // mistakes in the command line, where just the program's name is checked.
  struct Case {
    std::vector<std::string> args;
    std::string file, says;
  } cases[] = {
      {{"two-layers.tmx", "out.map"}, "two-layers.tmx", "2 tile layers (\"\", \"\")"},
      {{"base64.tmx", "out.map"}, "base64.tmx", "0 cells for a map of 2"},
      {{"short.tmx", "out.map"}, "short.tmx", "1 cells for a map of 2x1"},
      {{"broken.tmx", "out.map"}, "broken.tmx", "line 2:"},
      {{"ragged.csv", "out.map"}, "ragged.csv", "row 2 holds 2 cells"},
      {{"big.png", "out.til"}, "big.png", "100x61 is too large"},
      {{"wide.png", "out.til"}, "wide.png", "61x10 is outside"},
      {{"tiny.png", "out.til"}, "tiny.png", "1x5 is outside"},
      {{"cut.png", "out.til"}, "cut.png", "damaged PNG"},
      {{"odd.png", "out.sht", "--to", "sheet"}, "odd.png", "grid of 10x7"},
      {{"sixteen.png", "out.pal"}, "sixteen.png", "an indexed PNG of 16 colours"},
      {{"offpalette.png", "out.til", "--exact"}, "offpalette.png", "#010203 at (0, 0) is not in the palette"},
      {{"short.qbf", "out.bdf"}, "short.qbf", "holds 700"},
      {{"bad.gpl", "out.pal"}, "bad.gpl", "line 2"},
      {{"bad.jasc", "out.pal"}, "bad.jasc", "ends after 1 of its 3"},
      {{"bad.hex", "out.pal"}, "bad.hex", "six hex digits"},
      {{"bad.bdf", "out.qbf"}, "bad.bdf", "not hex digits"},
      {{"bad.til", "out.png"}, "bad.til", "declares"},
      {{"missing.til", "out.png"}, "missing.til", "cannot be read"},
      {{"m.map", "out.tmx"}, "out.tmx", "--settings"},
      {{"m.map", "out.tmx", "--settings", "ask.inf"}, "ask.inf", "\"!\""},
      {{"m.map", "out.tmx", "--settings", "nodir.inf"}, "nodir.inf", "\"gone\" cannot be read"},
      {{"m.map", "out.gpl"}, "m.map", "holds a map, which cannot become a palette"},
      {{"m.map", "out.png"}, "m.map", "no PNG form"},
      {{"m.map", "out.map", "--tile", "4"}, "", "--tile takes WxH"},
      {{"m.map"}, "", "give IN and OUT"},
  };
  for (const auto& c : cases) {
    // Any status but 0 will do here, because bad arguments and bad files do not fail with the same
    // number; giving IN without OUT, for instance, ends with 2.
    EXPECT_NE(Run(c.args), 0) << c.says;
    const std::string err = err_.str();
    // A refusal is one line: exactly one line end, so neither a second message nor a half-finished
    // one goes unnoticed.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("tilka-convert: " + c.file), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  EXPECT_EQ(ReadFile("out.map"), "old");
  for (const char* name :
       {"out.til", "out.pal", "out.png", "out.bdf", "out.qbf", "out.tmx", "out.gpl", "out.sht"})
    EXPECT_FALSE(fs::exists(dir_ / name)) << name;
}

// An output that is a symbolic link is written through it: the link stays and the file
// it names gets the new bytes; an output that cannot be written says why.
TEST_F(ConvertTest, OutputsAreWrittenThroughLinksAndRefusalsSayWhy) {
  const TileImage tile = Pattern(8, 8);
  WriteFile("t.png", IndexedPng(tile));
  fs::create_directories(dir_ / "project");
  WriteFile("project/t.til", "old");
  // A link's target is resolved from the directory the link is in. That is why this one names
  // project/t.til, while the link inside project/ goes up first and back down to reach
  // project/new.til.
  fs::create_symlink("project/t.til", dir_ / "t.til");
  fs::create_symlink("../project/new.til", dir_ / "project" / "next.til");  // a link to no file yet
  ASSERT_EQ(Run({"t.png", "t.til"}), 0) << err_.str();
  ASSERT_EQ(Run({"t.png", "project/next.til"}), 0) << err_.str();
  // Replacing the output by renaming a new file onto its name would remove the link and leave the
  // old file behind it unchanged; this check and the next catch that.
  for (const char* name : {"t.til", "project/next.til"}) EXPECT_TRUE(fs::is_symlink(dir_ / name)) << name;
  for (const char* name : {"project/t.til", "project/new.til"}) {
    const auto read = formats::ReadPictureImage(ReadFile(name));
    ASSERT_EQ(read.error, formats::TileError::None) << name;
    EXPECT_EQ(read.image.pixels, tile.pixels) << name;
  }

  fs::create_directories(dir_ / "folder.til");
  // The link itself can be read, but the directory it points into does not exist. The converter
  // must neither create gone/ nor replace the link with a file.
  fs::create_symlink("gone/x.til", dir_ / "dangling.til");
  fs::create_directories(dir_ / "locked");
  struct Case {
    std::string out, says;
  } cases[] = {
      {"none/x.til", "no such directory"},
      {"dangling.til", "no such directory"},
      {"folder.til", "is a directory"},
      {"locked/x.til", "permission denied"},
  };
  // Reading and entering stay allowed and writing is taken away, so the failure comes from
  // creating the file and not from finding the directory.
  fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  for (const auto& c : cases) {
    if (c.out.starts_with("locked") && ::geteuid() == 0) continue;  // root writes anywhere
    EXPECT_EQ(Run({"t.png", c.out}), 1);
    EXPECT_EQ(err_.str(), "tilka-convert: " + c.out + ": cannot be written: " + c.says + "\n");
  }
  // The loop above uses EXPECT, so the rights are given back even when one of its checks has
  // failed.
  fs::permissions(dir_ / "locked", fs::perms::owner_all);
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.til"));
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

TEST_F(ConvertTest, DamagedInputsOfEveryKindAreRefusedWithoutACrash) {
  MakeTileDir(2);
  formats::Sheet sheet{.side = 3, .widthWord = 3, .pixels = std::vector<std::uint16_t>(70 * 9, 5)};
  const std::string tmx =
      "<?xml version=\"1.0\"?><map width=\"2\" height=\"1\"><tileset firstgid=\"1\"/>"
      "<layer width=\"2\" height=\"1\"><data encoding=\"csv\">1,2</data></layer></map>";
  const std::vector<std::pair<std::string, std::string>> samples = {
      {"a.til", formats::FormatTileFile(Pattern(5, 5))},
      {"a.sht", formats::FormatSheet(sheet)},
      {"a.png", IndexedPng(Pattern(5, 5))},
      {"b.pal", formats::FormatPaletteText(Ramp())},
      {"c.pal", formats::FormatPalettePicture(Ramp())},
      {"a.gpl", "GIMP Palette\n1 2 3\n4 5 6\n"},
      {"a.hex", "010203\n040506\n"},
      {"a.map", MapFile(Map(3, 2, 2))},
      {"a.tmx", tmx},
      {"a.csv", "1,2\r\n3,4\r\n"},
      {"a.qbf", Font()},
      {"a.bdf", "STARTFONT 2.1\nSTARTCHAR A\nENCODING 65\nBBX 8 2 0 0\nBITMAP\nFF\n81\nENDCHAR\nENDFONT\n"},
  };
  // Keyed by the extension of the sample, so the damaged file goes through the reader of its kind
  // and, if it still reads, through a writer too. An extension missing here makes at() throw.
  const std::map<std::string, std::string> target = {{".til", "o.png"}, {".sht", "o.png"}, {".png", "o.til"},
                                                     {".pal", "o.gpl"}, {".gpl", "o.pal"}, {".hex", "o.pal"},
                                                     {".map", "o.tmx"}, {".tmx", "o.map"}, {".csv", "o.map"},
                                                     {".qbf", "o.bdf"}, {".bdf", "o.qbf"}};
  // A fixed seed: std::mt19937 gives the same numbers on any platform, so a failing trial comes
  // back on the next run. Adding a sample or changing the trial count shifts the numbers for the
  // samples after it.
  std::mt19937 random(11);
  for (const auto& [name, bytes] : samples) {
    const std::string out = target.at(fs::path(name).extension().string());
    for (int trial = 0; trial < 40; ++trial) {
      std::string damaged = bytes;
      // Odd trials cut the file at a random length, from empty to whole; even ones overwrite three
      // bytes at random places. The modulo by damaged.size() needs a sample that is not empty.
      if (trial % 2) {
        damaged.resize(random() % (bytes.size() + 1));
      } else {
        for (int k = 0; k < 3; ++k) damaged[random() % damaged.size()] = char(random());
      }
      WriteFile(name, damaged);
      // The settings go along in every run, though among these conversions a .map turned into .tmx
      // is the one known to need them for its tileset.
      const int status = Run({name, out, "--settings", "MapMaker.inf"});
      // Success is allowed, since a changed byte can still leave a valid file. What is ruled out
      // is another status, a crash or an exception; a refusal must also name the file.
      EXPECT_TRUE(status == 0 || status == 1) << name;
      if (status == 1) {
        EXPECT_NE(err_.str().find(name), std::string::npos) << err_.str();
      }
    }
  }
}

// --- the files people bring -----------------------------------------------------------------

std::string Zlib(const std::string& data, bool gzip) {
  // Adding 16 to the 15 window bits asks zlib for a gzip header and trailer in place of its own,
  // so one function serves both of Tiled's compressions and the packed .gz files.
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
  // deflateBound is the worst case for this stream, with 32 bytes to spare, so the single deflate
  // call with Z_FINISH below can finish; with a smaller buffer it would stop early and the output
  // would be cut.
  std::string out(deflateBound(&z, uLong(data.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string Zstd(const std::string& data) {
  std::string out(ZSTD_compressBound(data.size()), '\0');
  // The buffer has the worst-case size; ZSTD_compress returns the length really used, and the
  // string is cut to that. The last argument is the compression level.
  out.resize(ZSTD_compress(out.data(), out.size(), data.data(), data.size(), 3));
  return out;
}

// Three bytes become four characters of six bits. Missing bytes count as zero and their characters
// turn into "=": the single byte 1 is 010000 hex, which gives "A" (0), "Q" (16) and "==".
std::string Base64(const std::string& data) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const unsigned b0 = std::uint8_t(data[i]), b1 = i + 1 < data.size() ? std::uint8_t(data[i + 1]) : 0,
                   b2 = i + 2 < data.size() ? std::uint8_t(data[i + 2]) : 0;
    const unsigned v = b0 << 16 | b1 << 8 | b2;
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    out += i + 1 < data.size() ? alphabet[v >> 6 & 63] : '=';
    out += i + 2 < data.size() ? alphabet[v & 63] : '=';
  }
  return out;
}

// Tiled's binary layer data: each global tile number in four bytes, low byte first.
std::string GidBytes(const std::vector<std::uint32_t>& gids) {
  // A flip flag sits in the top byte, so it comes last: 80000003 hex is written as 03 00 00 80.
  std::string out;
  for (std::uint32_t g : gids)
    for (int k = 0; k < 4; ++k) out += char(g >> (8 * k) & 0xFF);
  return out;
}

// A TMX map of w x h with the given tilesets and layers (XML text of each).
std::string Tmx(int w, int h, const std::string& inside, const std::string& attributes = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
         "width=\"" +
         std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\" tilewidth=\"8\" tileheight=\"8\" infinite=\"0\"" + attributes + ">\n" + inside + "</map>\n";
}
// `data` is a complete data element, so the caller chooses the encoding; the size is the layer's
// own and is not taken from the map.
std::string Layer(const std::string& name, int w, int h, const std::string& data) {
  return " <layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\">\n  " + data + "\n </layer>\n";
}

formats::MapData ReadMapOut(const std::string& bytes) {
  auto r = formats::ParseMapFile(bytes);
  EXPECT_EQ(r.error, formats::MapError::None);
  return r.map;
}

// A map file goes down the columns, Tiled along the rows. In a map 3 wide and 2 high, the cell at
// column 1 of the top row is number 2 in the file and number 1 here.
std::vector<std::int16_t> RowsOfMap(const formats::MapData& map) {
  std::vector<std::int16_t> rows;
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x)
      rows.push_back(map.cells[std::size_t(x) * std::size_t(map.height) + std::size_t(y)]);
  return rows;
}

// Tests compare colours through this when the index may vary: the suite's palette holds the same
// colour more than once, black at 0 and 16 for one, so two right answers can have different
// numbers.
formats::Rgb8 SuiteEight(int i) { return convert::EightBitPalette(formats::kSuitePalette)[std::size_t(i)]; }

TEST_F(ConvertTest, TrueColourPngsKeepOpaqueBlackAndMatchTheNearestOtherColour) {
  // Opaque black, white, a near-black, and pixels of alpha 127 (transparent) and 128.
  const std::vector<std::uint8_t> rgba = {0, 0, 0, 255, 255, 255, 255, 255, 4,   4,  4,  255,
                                          0, 0, 0, 127, 0,   0,   0,   128, 200, 10, 10, 0};
  WriteFile("sprite.png", RgbaPng(3, 2, rgba));
  ASSERT_EQ(Run({"sprite.png", "sprite.til"}), 0) << err_.str();
  const auto tile = formats::ReadPictureImage(ReadFile("sprite.til")).image;
  ASSERT_EQ(tile.pixels.size(), 6u);
  // The suite's black is at 0 (see-through) and 16: opaque black takes 16, never 0.
  ASSERT_EQ(SuiteEight(0), SuiteEight(16));
  // Pixels 0, 2 and 4 are opaque black, the near-black and the black of alpha 128. An alpha of 128
  // counts as opaque and 127 as transparent, so pixel 3, the same black, becomes 0.
  for (int i : {0, 2, 4}) EXPECT_NE(tile.pixels[std::size_t(i)], 0) << i;
  EXPECT_EQ(SuiteEight(tile.pixels[0]), (formats::Rgb8{0, 0, 0}));
  EXPECT_EQ(SuiteEight(tile.pixels[1]), (formats::Rgb8{255, 255, 255}));
  EXPECT_EQ(tile.pixels[3], 0);
  EXPECT_EQ(tile.pixels[5], 0);
  // So the mask, where colour 0 is see-through, keeps the outline.
  EXPECT_EQ(formats::MaskOf(tile).pixels[0], 0);
  // --exact takes black too: the opaque colour 16 holds it.
  ASSERT_EQ(Run({"sprite.png", "exact.til", "--exact"}), 1);  // the near-black is not in the palette
  EXPECT_NE(err_.str().find("#040404"), std::string::npos) << err_.str();
  // Just black and one clear pixel, so nothing is left for --exact to object to; the earlier
  // failure was due to the near-black alone.
  WriteFile("black.png", RgbaPng(2, 2, {0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255}));
  ASSERT_EQ(Run({"black.png", "black.til", "--exact"}), 0) << err_.str();
  EXPECT_EQ(formats::ReadPictureImage(ReadFile("black.til")).image.pixels,
            (std::vector<std::uint8_t>{16, 0, 16, 16}));
  // A palette whose only red is colour 0: opaque red goes elsewhere, and --exact says why.
  formats::PaletteColours reds = formats::kSuitePalette;
  // Colour 0 means see-through, so an opaque pixel may not take it even when it is the one perfect
  // match. Without --exact the red goes to the nearest other colour; with it the run has to fail.
  reds[0] = {63, 0, 0};
  WriteFile("reds.pal", formats::FormatPaletteText(reds));
  WriteFile("red.png", RgbaPng(2, 2,
                               std::vector<std::uint8_t>{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255,
                                                         0, 0, 255}));
  ASSERT_EQ(Run({"red.png", "red.til", "--palette", "reds.pal"}), 0) << err_.str();
  EXPECT_NE(formats::ReadPictureImage(ReadFile("red.til")).image.pixels[0], 0);
  EXPECT_EQ(Run({"red.png", "red.til", "--palette", "reds.pal", "--exact"}), 1);
  EXPECT_NE(err_.str().find("only colour 0, the see-through colour, has it"), std::string::npos)
      << err_.str();
}

TEST_F(ConvertTest, TilesLoadInTheTileEditorAtTheSizeWritten) {
  TileImage tile = Pattern(16, 16);
  // The tile editor finds a tile's size by looking for 255 along the top row and the left column.
  // Two of these three pixels would end the tile early, and the converter has to change them while
  // it leaves the inner one alone.
  tile.pixels[3] = 255;           // top row, column 3: would load 3 wide
  tile.pixels[5 * 16] = 255;      // left column, row 5: would load 5 high
  tile.pixels[7 * 16 + 7] = 255;  // inside: harmless
  WriteFile("t.png", IndexedPng(tile));
  ASSERT_EQ(Run({"t.png", "t.til"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("2 pixels of colour 255 in a tile's top row or left column"), std::string::npos)
      << err_.str();
  // The tile editor's own loader measures it at 16 x 16.
  ASSERT_TRUE(draw::LoadTileFile("t.til"));
  EXPECT_EQ(files::Sizex, 16);
  EXPECT_EQ(files::Sizey, 16);
  const TileImage written = formats::ReadPictureImage(ReadFile("t.til")).image;
  EXPECT_EQ(written.At(7, 7), 255);
  EXPECT_NE(written.At(3, 0), 255);
  // Both edge pixels held the same colour, so they must get the same replacement; the comparison
  // goes by colour and does not fix which index the converter picks.
  EXPECT_EQ(SuiteEight(written.At(3, 0)), SuiteEight(written.At(0, 5)));
  // The same for each tile of a grid; --exact refuses instead.
  WriteFile("grid.png", IndexedPng(Grid({tile, Pattern(16, 16)}, 2)));
  ASSERT_EQ(Run({"grid.png", "g.til", "--tile", "16x16"}), 0) << err_.str();
  // A separate check on a tile cut from a grid, since the edge that counts is the tile's and not
  // the picture's. Tile 0 is the one with the three pixels of 255.
  ASSERT_TRUE(draw::LoadTileFile("g0.til"));
  EXPECT_EQ(files::Sizex, 16);
  EXPECT_EQ(files::Sizey, 16);
  // Replacing a pixel would not be exact, so the run fails and names the first offending place. No
  // x.til is left behind.
  EXPECT_EQ(Run({"t.png", "x.til", "--exact"}), 1);
  EXPECT_NE(err_.str().find("t.png: colour 255 at (3, 0)"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(dir_ / "x.til"));
}

TEST_F(ConvertTest, IndexedPngsOfOtherColoursAreMatchedUnlessTheIndexesAreKept) {
  // A favicon: index 0 transparent, index 1 pure green.
  TileImage icon{.width = 2, .height = 2, .pixels = {0, 1, 1, 1}};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 2;
  // Four bytes an entry this time, so the colour table carries alpha: entry 0 is fully
  // transparent, entry 1 is opaque green.
  image.format = PNG_FORMAT_RGBA_COLORMAP;
  image.colormap_entries = 2;
  const std::uint8_t colours[] = {0, 0, 0, 0, 0, 255, 0, 255};
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, icon.pixels.data(), 0, colours);
  std::string png(size, '\0');
  ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, icon.pixels.data(), 0, colours));
  png.resize(size);
  WriteFile("icon.png", png);
  ASSERT_EQ(Run({"icon.png", "icon.til"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("icon.png: its colours are not those of the palette in force"),
            std::string::npos);
  const auto mapped = formats::ReadPictureImage(ReadFile("icon.til")).image;
  EXPECT_EQ(mapped.pixels[0], 0);  // transparent
  // Index 1 is the icon's green but not the suite's, so copying the index would show another
  // colour. The match is tested loosely, by green being the one strong part, and not by its
  // number.
  EXPECT_NE(mapped.pixels[1], 1);
  const auto green = SuiteEight(mapped.pixels[1]);
  EXPECT_TRUE(green[1] > 128 && green[0] < 128 && green[2] < 128) << int(mapped.pixels[1]);
  ASSERT_EQ(Run({"icon.png", "kept.til", "--keep-indexes"}), 0) << err_.str();
  EXPECT_EQ(formats::ReadPictureImage(ReadFile("kept.til")).image.pixels, icon.pixels);
  // With --keep-indexes the caller has decided, so the note about foreign colours is not given
  // either.
  EXPECT_EQ(err_.str(), "");
}

TEST_F(ConvertTest, GridsWithMarginAndSpacingAreCutAsTiledCutsThem) {
  // Two by two tiles of 4 x 4, a margin of 1 and 2 pixels between them: 12 x 12 with the
  // margin on every side.
  TileImage sheet{.width = 12, .height = 12, .pixels = std::vector<std::uint8_t>(144, 200)};
  // Tiles start 4 + 2 = 6 pixels apart, after the margin of 1: tile 3 begins at (7, 7). The margin
  // and the gaps hold 200, which a cut that is off by a pixel would bring into a tile; at (3, 2)
  // tile t must have 10 * t + 5.
  for (int t = 0; t < 4; ++t)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        sheet.pixels[std::size_t((1 + t / 2 * 6 + y) * 12 + 1 + t % 2 * 6 + x)] =
            std::uint8_t(10 * t + x + y);
  WriteFile("sheet.png", IndexedPng(sheet));
  ASSERT_EQ(Run({"sheet.png", "s.til", "--tile", "4x4", "--margin", "1", "--spacing", "2"}), 0) << err_.str();
  for (int t = 0; t < 4; ++t) {
    const auto tile = formats::ReadPictureImage(ReadFile("s" + std::to_string(t) + ".til")).image;
    ASSERT_EQ(tile.width, 4);
    EXPECT_EQ(tile.At(0, 0), 10 * t) << t;
    EXPECT_EQ(tile.At(3, 2), 10 * t + 5) << t;
  }
  EXPECT_FALSE(fs::exists(dir_ / "s4.til"));
  // Without --tile there is no grid for a margin to apply to, so the option is refused and not
  // ignored.
  EXPECT_EQ(Run({"sheet.png", "s.til", "--margin", "1"}), 1);
  EXPECT_NE(err_.str().find("--margin and --spacing go with --tile"), std::string::npos) << err_.str();
}

TEST_F(ConvertTest, TiledMapsConvertInEveryLayerEncoding) {
  // 3 x 2 cells: gids of two tilesets, an empty cell, and flipped tiles.
  const std::vector<std::uint32_t> gids = {1, 0, 0x80000003u, 12, 0x40000000u | 11, 2};
  const std::vector<std::int16_t> cells = {1, 0, 3, 12, 11, 2};
  std::string csv;
  for (std::size_t i = 0; i < gids.size(); ++i) csv += (i ? "," : "") + std::to_string(gids[i]);
  std::string xml;
  for (std::uint32_t g : gids) xml += "<tile gid=\"" + std::to_string(g) + "\"/>";
  const std::string raw = GidBytes(gids);
  // Neither a.tsx nor b.tsx exists. A conversion without --tiles needs just the first numbers and
  // must not try to open the tilesets.
  const std::string sets =
      " <tileset firstgid=\"1\" source=\"a.tsx\"/>\n <tileset firstgid=\"11\" source=\"b.tsx\"/>\n";
  const struct {
    std::string name, data;
  } cases[] = {
      {"csv", "<data encoding=\"csv\">\n" + csv + "\n</data>"},
      {"base64", "<data encoding=\"base64\">\n   " + Base64(raw) + "\n  </data>"},
      {"zlib", "<data encoding=\"base64\" compression=\"zlib\">" + Base64(Zlib(raw, false)) + "</data>"},
      {"gzip", "<data encoding=\"base64\" compression=\"gzip\">" + Base64(Zlib(raw, true)) + "</data>"},
      {"zstd", "<data encoding=\"base64\" compression=\"zstd\">" + Base64(Zstd(raw)) + "</data>"},
      {"xml", "<data>" + xml + "</data>"},
  };
  for (const auto& c : cases) {
    // The same six cells in another encoding each time, so one expected list serves for all of
    // them.
    WriteFile(c.name + ".tmx", Tmx(3, 2, sets + Layer("Ground", 3, 2, c.data)));
    ASSERT_EQ(Run({c.name + ".tmx", c.name + ".map"}), 0) << c.name << ": " << err_.str();
    EXPECT_EQ(RowsOfMap(ReadMapOut(ReadFile(c.name + ".map"))), cells) << c.name;
    EXPECT_NE(err_.str().find("2 flipped or rotated tiles taken unflipped"), std::string::npos) << err_.str();
  }
  // A gzipped TMX file, as Tiled's .tmx.gz.
  WriteFile("packed.tmx.gz", Zlib(ReadFile("zstd.tmx"), true));
  ASSERT_EQ(Run({"packed.tmx.gz", "packed.map"}), 0) << err_.str();
  // The packed file is the zstd map wrapped once more in gzip; it is compared with the map made
  // from CSV, whose cells are the same.
  EXPECT_EQ(ReadFile("packed.map"), ReadFile("csv.map"));
  // A layer whose compressed data hold more cells than the map is refused.
  WriteFile("long.tmx", Tmx(3, 2,
                            sets + Layer("L", 3, 2,
                                         "<data encoding=\"base64\" compression=\"zlib\">" +
                                             Base64(Zlib(raw + raw, false)) + "</data>")));
  // Six cells of four bytes are 24; the doubled data unpack to 48. Stopping at the size the map
  // allows keeps a small file from growing without limit in memory.
  EXPECT_EQ(Run({"long.tmx", "long.map"}), 1);
  EXPECT_NE(err_.str().find("long.tmx: layer \"L\": zlib data: unpacks to more than the 24 bytes"),
            std::string::npos)
      << err_.str();
}

TEST_F(ConvertTest, TiledMapsOfSeveralLayersAndEditorDataConvertWithNotes) {
  const std::string set =
      " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\">\n"
      "  <image source=\"t.png\" width=\"16\" height=\"8\"/>\n"
      "  <tile id=\"1\"><properties><property name=\"solid\" value=\"1\"/></properties>"
      "<objectgroup><object x=\"0\" y=\"0\" width=\"8\" height=\"8\"/></objectgroup></tile>\n"
      " </tileset>\n";
  // Two tile layers, one of them inside a group, between an object group and an image layer. Those
  // two kinds do not count as tile layers, which is why the refusal below speaks of 2.
  const std::string layers = Layer("Ground", 2, 1, "<data encoding=\"csv\">1,2</data>") +
                             " <objectgroup name=\"things\"><object id=\"1\"/></objectgroup>\n"
                             " <group name=\"g\">" +
                             Layer("Top", 2, 1, "<data encoding=\"csv\">2,0</data>") +
                             "</group>\n <imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer>\n";
  WriteFile("two.tmx",
            Tmx(2, 1, " <properties><property name=\"author\" value=\"x\"/></properties>\n" + set + layers));
  EXPECT_EQ(Run({"two.tmx", "two.map"}), 1);
  EXPECT_EQ(
      err_.str(),
      "tilka-convert: two.tmx: holds 2 tile layers (\"Ground\", \"g/Top\"); a map file keeps one: choose it "
      "with --layer NAME, GROUP/NAME or its number\n");
  EXPECT_EQ(Run({"two.tmx", "two.map", "--layer", "Roof"}), 1);
  EXPECT_NE(err_.str().find("no tile layer \"Roof\"; its tile layers are \"Ground\", \"g/Top\""),
            std::string::npos);
  // "Top" alone is enough, though the layer is in the group "g": the path is needed just where a
  // name is not unique.
  ASSERT_EQ(Run({"two.tmx", "two.map", "--layer", "Top"}), 0) << err_.str();
  EXPECT_EQ(RowsOfMap(ReadMapOut(ReadFile("two.map"))), (std::vector<std::int16_t>{2, 0}));
  // One note names everything left out.
  EXPECT_EQ(
      err_.str(),
      "tilka-convert: note: two.tmx: properties, tile collision shapes, object groups and image layers left "
      "out (a map file keeps one layer of tile numbers)\n");
}

TEST_F(ConvertTest, MapsThatAreNoSquareGridAreRefusedWithTheReason) {
  const std::string layer = Layer("L", 2, 1, "<data encoding=\"csv\">1,2</data>");
  const struct {
    std::string attributes, says;
  } cases[] = {
      {" orientation=\"isometric\"", "an isometric map: the map editor lays its tiles on a square grid"},
      {" orientation=\"staggered\"", "a staggered map"},
      {" orientation=\"hexagonal\"", "a hexagonal map"},
  };
  for (const auto& c : cases) {
    std::string tmx = Tmx(2, 1, layer);
    // 25 is the length of the text replaced, from the space before "orientation" to the closing
    // quote. Replacing it keeps the attribute single; a second one would make the XML ill-formed
    // and hide the refusal being tested.
    tmx.replace(tmx.find(" orientation=\"orthogonal\""), 25, c.attributes);
    WriteFile("m.tmx", tmx);
    EXPECT_EQ(Run({"m.tmx", "m.map"}), 1);
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
  }
  std::string infinite =
      Tmx(2, 1, Layer("L", 2, 1, "<data encoding=\"csv\"><chunk x=\"0\" y=\"0\">1</chunk></data>"));
  // The 12 characters of infinite="0". The layer holds a chunk, as Tiled writes it for such maps,
  // so the refusal must come from the attribute before the cells are counted.
  infinite.replace(infinite.find("infinite=\"0\""), 12, "infinite=\"1\"");
  WriteFile("inf.tmx", infinite);
  EXPECT_EQ(Run({"inf.tmx", "m.map"}), 1);
  EXPECT_NE(err_.str().find("an infinite map"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(dir_ / "m.map"));
}

TEST_F(ConvertTest, TiledCsvExportsAndPlainCsvsAreToldApart) {
  // Tiled's export counts from 0 with -1 for an empty cell, the suite from 1 with 0 for the blank.
  // A -1 gives the export away, and the cells are then raised by one: 0,-1,4 becomes 1,0,5. With a
  // flip flag, 1073743050 less 40000000 hex is 1226, so the cell is 1227. An empty `cells` marks a
  // refusal.
  const struct {
    std::string text;
    std::vector<std::string> options;
    std::vector<std::int16_t> cells;
    std::string says;
  } cases[] = {
      {"0,-1,4\r\n-1,2,0\r\n", {}, {1, 0, 5, 0, 3, 1}, "read as Tiled's CSV export"},
      {"\xEF\xBB\xBF"
       "0,1\n2,3\n",
       {"--from", "tiled-csv"},
       {1, 2, 3, 4},
       ""},
      {"\xEF\xBB\xBF"
       "0,1\n2,3\n",
       {},
       {0, 1, 2, 3},
       "a.csv: read as the suite's own tile numbers (0 the blank tile); a CSV exported by Tiled without an "
       "empty cell counts from 0 and needs --from tiled-csv"},
      // Tiled's export of flipped tiles keeps the flip bits.
      {"1073743050,-1\n2147483648,5\n",
       {},
       {1227, 0, 1, 6},
       "a.csv: 2 flipped or rotated tiles taken unflipped"},
      {"1,2\n3,-2\n", {}, {}, "a.csv: line 2, column 2: -2 is no tile number"},
      {"1,-1\n", {"--from", "csv"}, {}, "a.csv: line 1, column 2: -1 is no tile number"},
      {"1,-2\n", {"--from", "tiled-csv"}, {}, "line 1, column 2: -2 is no tile number of Tiled's CSV export"},
  };
  for (const auto& c : cases) {
    WriteFile("a.csv", c.text);
    std::vector<std::string> args = {"a.csv", "a.map"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const int status = Run(args);
    if (c.cells.empty()) {
      EXPECT_EQ(status, 1) << c.text;
    } else {
      ASSERT_EQ(status, 0) << err_.str();
      EXPECT_EQ(RowsOfMap(ReadMapOut(ReadFile("a.map"))), c.cells) << c.text;
    }
    // Also checked after a success: a file that was read by a guess must say how it was read. An
    // empty `says` leaves the messages unchecked.
    if (!c.says.empty()) {
      EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    }
  }  // The suite's map text with a byte-order mark reads as without one.
  WriteFile("bom.map", "\xEF\xBB\xBF" + MapFile(Map(3, 2, 4)));
  ASSERT_EQ(Run({"bom.map", "bom.csv"}), 0) << err_.str();
  WriteFile("plain.map", MapFile(Map(3, 2, 4)));
  ASSERT_EQ(Run({"plain.map", "plain.csv"}), 0) << err_.str();
  // The mark is three bytes in front of the text; taken as part of the first number, it would
  // spoil the map's width.
  EXPECT_EQ(ReadFile("bom.csv"), ReadFile("plain.csv"));
}

// A tileset image of `count` tiles of side s in a row, tile t of colour `first + t`
// drawn in the suite's colours, through libpng's RGBA writer.
std::string TilesetPng(int count, int s, int first, int columns = 0, int margin = 0, int spacing = 0) {
  // No column count means a single row. Otherwise the rows are rounded up, so 3 tiles in 2 columns
  // take 2 rows.
  if (columns == 0) columns = count;
  const int rows = (count + columns - 1) / columns;
  // The margin counts on both sides, the spacing only between tiles: four tiles of 8 in two
  // columns with margin 1 and spacing 1 give 2 + 16 + 1 = 19, the size the tileset in the test
  // states.
  const int w = 2 * margin + columns * s + (columns - 1) * spacing,
            h = 2 * margin + rows * s + (rows - 1) * spacing;
  // Zeros leave margin and spacing fully transparent, so a tile cut in the wrong place picks up
  // clear pixels instead of its colour.
  std::vector<std::uint8_t> rgba(std::size_t(w * h * 4), 0);
  for (int t = 0; t < count; ++t)
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) {
        const int px = margin + t % columns * (s + spacing) + x,
                  py = margin + t / columns * (s + spacing) + y;
        const auto c = SuiteEight(first + t);
        // Tile pixel (1, 1) is magenta, the trans colour of the tests.
        const bool hole = x == 1 && y == 1;
        std::uint8_t* p = &rgba[std::size_t((py * w + px) * 4)];
        p[0] = hole ? 255 : c[0];
        p[1] = hole ? 0 : c[1];
        p[2] = hole ? 255 : c[2];
        p[3] = 255;
      }
  return RgbaPng(w, h, rgba);
}

TEST_F(ConvertTest, ATiledMapBecomesAMapWithItsTilesForTheMapEditor) {
  fs::create_directories(dir_ / "art");
  // An inline tileset with margin and spacing, an external one in another directory,
  // and an image collection.
  WriteFile("art/a.png", TilesetPng(4, 8, 40, 2, 1, 1));
  WriteFile("art/b.png", TilesetPng(3, 8, 60));
  WriteFile("art/c.png", TilesetPng(1, 8, 80));
  // The image is named from the directory of the .tsx file, not of the map: "b.png" means
  // art/b.png. Looked up beside world.tmx it would not be found.
  WriteFile("art/b.tsx",
            "<?xml version=\"1.0\"?>\n<tileset version=\"1.10\" name=\"b\" tilewidth=\"8\" tileheight=\"8\" "
            "tilecount=\"3\" columns=\"3\">\n <image source=\"b.png\" trans=\"ff00ff\" width=\"24\" "
            "height=\"8\"/>\n"
            " <tile id=\"0\"><objectgroup><object x=\"0\" y=\"0\"/></objectgroup></tile>\n</tileset>\n");
  // The numbers are 1..4 for "a", 5..7 for "b" and 9 for "c". Nothing gives 8, and that gap has to
  // be filled by a blank tile, since the map editor numbers its tiles one after the other without
  // holes.
  const std::string sets =
      " <tileset firstgid=\"1\" name=\"a\" tilewidth=\"8\" tileheight=\"8\" margin=\"1\" spacing=\"1\" "
      "tilecount=\"4\" columns=\"2\">\n  <image source=\"art/a.png\" width=\"19\" height=\"19\"/>\n "
      "</tileset>\n"
      " <tileset firstgid=\"5\" source=\"art/b.tsx\"/>\n"
      " <tileset firstgid=\"9\" name=\"c\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\">\n"
      "  <tile id=\"0\"><image source=\"art/c.png\" width=\"8\" height=\"8\"/></tile>\n </tileset>\n";
  WriteFile("world.tmx", Tmx(3, 2, sets + Layer("L", 3, 2, "<data encoding=\"csv\">1,4,5,7,9,0</data>")));
  fs::create_directories(dir_ / "maps");
  ASSERT_EQ(Run({"world.tmx", "maps/world.map", "--tiles", "maps/tiles"}), 0) << err_.str();
  EXPECT_EQ(RowsOfMap(ReadMapOut(ReadFile("maps/world.map"))), (std::vector<std::int16_t>{1, 4, 5, 7, 9, 0}));
  EXPECT_NE(err_.str().find("1 tile numbers that no tileset gives are blank tiles"), std::string::npos)
      << err_.str();  // 8: b holds three tiles
  EXPECT_NE(err_.str().find("world.tmx: tile collision shapes left out"), std::string::npos) << err_.str();
  // The settings beside the map name the tile directory and the size.
  const auto settings = formats::ParseSettings(ReadFile("maps/MapMaker.inf"));
  ASSERT_TRUE(settings);
  // Relative to the settings file: MapMaker.inf is written beside the map in maps/, from where the
  // tile directory is just "tiles".
  EXPECT_EQ(settings->tileDir, "tiles");
  EXPECT_EQ(settings->tileSize, 8);
  EXPECT_EQ(settings->pattern, "*.til");
  // The map editor's own loader, in that directory, takes tiles 1..9 in the map's order.
  files::Sizex = files::Sizey = 8;
  // LoadTileSet looks for the pattern in the current directory, so the test has to go there, and
  // back afterwards, because the names used later are relative to dir_.
  fs::current_path(dir_ / "maps" / "tiles");
  map::LoadTileSet("*.til");
  fs::current_path(dir_);
  ASSERT_EQ(map::TileCount, 9);
  // Pixels lie two to a 16-bit word behind the tile's two header words, the even one in the low
  // byte. For (3, 3) in a tile 8 wide the pixel is number 27: word 13, high byte.
  const auto pixel = [](int tile, int x, int y) {
    return map::Tile[map::TileIndex(tile) + 2 + std::size_t(y * 8 + x) / 2] >> ((y * 8 + x) % 2 * 8) & 0xFF;
  };
  for (int t = 1; t <= 4; ++t) EXPECT_EQ(SuiteEight(pixel(t, 3, 3)), SuiteEight(40 + t - 1)) << t;
  for (int t = 5; t <= 7; ++t) EXPECT_EQ(SuiteEight(pixel(t, 3, 3)), SuiteEight(60 + t - 5)) << t;
  // The filler for the missing number 8. Without it the tile of "c" would load as 8, and a cell
  // holding 9 would name no tile.
  EXPECT_EQ(pixel(8, 3, 3), formats::kMapBlankColour);
  EXPECT_EQ(SuiteEight(pixel(9, 3, 3)), SuiteEight(80));
  // Tiled's trans colour is the see-through colour 0; without it magenta is a colour.
  EXPECT_EQ(pixel(5, 1, 1), 0);
  // Tileset "a" states no trans colour, so its magenta is an ordinary colour and may not become 0.
  // "c" states none either and has to give the same match.
  EXPECT_NE(pixel(1, 1, 1), 0);
  EXPECT_EQ(SuiteEight(pixel(1, 1, 1)), SuiteEight(pixel(9, 1, 1)));

  // Another settings file by name; a directory holding other tiles is refused.
  WriteFile("other.inf", "\"art\",16,\"*.til\"\r\n");
  // maps/tiles still holds the tiles of the run before; they do not stop a new one. A tile under
  // another name does, as mine.til shows further down.
  ASSERT_EQ(Run({"world.tmx", "w.map", "--tiles", "maps/tiles", "--settings", "other.inf"}), 0) << err_.str();
  EXPECT_EQ(formats::ParseSettings(ReadFile("other.inf"))->tileDir, "maps/tiles");
  EXPECT_NE(err_.str().find("other.inf: replaced by the settings for maps/tiles (tiles of 8x8)"),
            std::string::npos)
      << err_.str();
  WriteFile("maps/tiles/mine.til", formats::FormatTileFile(Pattern(8, 8)));
  EXPECT_EQ(Run({"world.tmx", "w.map", "--tiles", "maps/tiles"}), 1);
  EXPECT_NE(err_.str().find("maps/tiles: holds mine.til, which would take a tile number"), std::string::npos)
      << err_.str();
}

TEST_F(ConvertTest, TilesetsTheMapEditorCannotTakeAreRefusedWithTheirSizes) {
  WriteFile("big.png", TilesetPng(1, 64, 40));
  WriteFile("small.png", TilesetPng(1, 8, 40));
  WriteFile("wide.png", TilesetPng(1, 16, 40));
  const std::string layer = Layer("L", 2, 1, "<data encoding=\"csv\">1,2</data>");
  // Builds an inline tileset of one image. The sizes are what the XML claims, which is what the
  // refusals quote.
  const auto set = [](int first, const std::string& name, int w, int h, const std::string& image) {
    return " <tileset firstgid=\"" + std::to_string(first) + "\" name=\"" + name + "\" tilewidth=\"" +
           std::to_string(w) + "\" tileheight=\"" + std::to_string(h) + "\"><image source=\"" + image +
           "\"/></tileset>\n";
  };
  const struct {
    std::string sets, says;
  } cases[] = {
      {set(1, "big", 64, 64, "big.png"), "tiles of 64x64; the map editor takes tiles of 1x1 to 60x60"},
      {set(1, "s", 8, 8, "small.png") + set(2, "w", 16, 16, "wide.png"),
       "tilesets of different tile sizes (\"s\" 8x8, \"w\" 16x16)"},
      {set(1, "r", 16, 8, "wide.png"), "tiles of 16x8; the map editor's tiles are square"},
      {" <tileset firstgid=\"1\" name=\"m\" tilewidth=\"8\" tileheight=\"8\" spacing=\"-1\"><image "
       "source=\"small.png\"/></tileset>\n",
       "tileset \"m\" has a margin or spacing that is not a number of pixels"},
  };
  for (const auto& c : cases) {
    WriteFile("m.tmx", Tmx(2, 1, c.sets + layer));
    EXPECT_EQ(Run({"m.tmx", "m.map", "--tiles", "t"}), 1);
    EXPECT_NE(err_.str().find("m.tmx: " + c.says), std::string::npos) << err_.str();
    // The sizes are checked before the tile directory is made, so a refusal leaves no empty
    // directory.
    EXPECT_FALSE(fs::exists(dir_ / "t"));
  }
  // Only the tilesets the layer uses must agree; the others are left out, their numbers
  // kept by blank tiles.
  WriteFile("m.tmx", Tmx(2, 1,
                         set(1, "w", 16, 16, "wide.png") + set(2, "s", 8, 8, "small.png") +
                             set(3, "big", 64, 64, "big.png") +
                             Layer("L", 2, 1, "<data encoding=\"csv\">2,0</data>")));
  // The layer uses number 2 alone, so the size that counts is the 8 x 8 of "s"; the 64 x 64
  // tileset, refused above, now does no harm. The file is still tile2.til, because numbers 1 and 3
  // are kept for the tilesets left out.
  ASSERT_EQ(Run({"m.tmx", "m.map", "--tiles", "t"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("m.tmx: tilesets \"w\", \"big\" left out: the layer uses none of their tiles"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(formats::ParseSettings(ReadFile("MapMaker.inf"))->tileSize, 8);
  EXPECT_TRUE(fs::exists(dir_ / "t" / "tile2.til"));
}

TEST_F(ConvertTest, PalettesReadAsTheirMakersMeantThem) {
  const std::string bom = "\xEF\xBB\xBF";
  // GIMP, JASC and hex palettes count to 255, the suite's text form to 63. A value outside is
  // refused with its line and not cut to fit. It is quoted as written, so a sign, a fraction or
  // BASIC's exponent D is understood and still measured: 6.4D1 is 64 and too large.
  const struct {
    std::string name, text;
    std::vector<std::string> options;
    std::string says;  // a refusal's words, or empty
  } cases[] = {
      {"a.gpl", bom + "GIMP Palette\nName: x\n#\n255 0 0 red\n", {}, ""},
      {"a.jasc", bom + "JASC-PAL\r\n0100\r\n1\r\n255 0 0\r\n", {"--from", "jasc"}, ""},
      {"a.hex", bom + "ff0000\n", {}, ""},
      {"a.pal", bom + "63,0,0\r\n", {}, ""},
      {"big.gpl", "GIMP Palette\n0 0 0\n256 0 0\n", {}, "big.gpl: line 3: 256 is outside 0..255"},
      {"big.pal", "1,2,3\r\n64,0,0\r\n", {}, "big.pal: line 2: 64 is outside 0..63"},
      {"neg.pal", "1,2,-1\r\n", {}, "neg.pal: line 1: -1 is outside 0..63"},
      {"plus.pal", "+64 0 0\r\n", {}, "plus.pal: line 1: +64 is outside 0..63"},
      {"basic.pal", "6.4D1 0 0\r\n", {}, "basic.pal: line 1: 6.4D1 is outside 0..63"},
      {"half.pal", "63.5,0,0\r\n", {}, "half.pal: line 1: 63.5 is outside 0..63"},
  };
  for (const auto& c : cases) {
    WriteFile(c.name, c.text);
    std::vector<std::string> args = {c.name, "out.hex"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    if (!c.says.empty()) {
      EXPECT_EQ(Run(args), 1) << c.name;
      EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
      continue;
    }
    ASSERT_EQ(Run(args), 0) << c.name << ": " << err_.str();
    // The red arrives as the first colour read (the text form's first line is colour 255).
    const std::string hex = ReadFile("out.hex");
    // A line of the hex file is six digits and a line end, so colour 255 starts at 255 * 7.
    EXPECT_EQ(hex.substr(c.name == "a.pal" ? 255 * 7 : 0, 6), "ff0000") << c.name;
  }
  // 8-bit values round to the nearest 6-bit one, halves up, and 6-bit ones come back.
  for (int v = 0; v < 64; ++v) EXPECT_EQ(convert::SixBit(convert::EightBit(std::uint8_t(v))), v);
  // The expected value adds 127, just under half of 255, before dividing. For 2 that is 253 / 255
  // = 0, for 3 it is 316 / 255 = 1, for 34 it is 2269 / 255 = 8.
  for (int v = 0; v < 256; ++v) EXPECT_EQ(convert::SixBit(std::uint8_t(v)), (v * 63 + 127) / 255) << v;
  EXPECT_EQ(convert::SixBit(2), 0);
  EXPECT_EQ(convert::SixBit(3), 1);
  EXPECT_EQ(convert::SixBit(30), 7);  // 7.41: today's 7
  EXPECT_EQ(convert::SixBit(34), 8);  // 8.4
  // Hex colours, of hex palettes and of Tiled's trans: six digits, perhaps after a '#'.
  EXPECT_EQ(convert::HexColour("#Ff8001"), (formats::Rgb8{255, 128, 1}));
  EXPECT_EQ(convert::HexColour("00ff00"), (formats::Rgb8{0, 255, 0}));
  // Several of these have exactly six characters, so counting is not enough. "0xff00" and "-fffff"
  // would pass a number parser that takes a prefix or a sign, and "ff 000" has a blank inside.
  for (const char* bad : {"", "#", "ff000", "ff00000", "##ff0000", "0xff00", "-fffff", "gg0000", "ff 000"})
    EXPECT_FALSE(convert::HexColour(bad)) << bad;
  // A --palette of fewer colours says so; a tile given as a palette is refused.
  WriteFile("three.gpl", "GIMP Palette\n1 2 3\n4 5 6\n7 8 9\n");
  WriteFile("t.til", formats::FormatTileFile(Pattern(4, 4)));
  WriteFile("t.tile", formats::FormatTileFile(Pattern(4, 4)));
  ASSERT_EQ(Run({"t.til", "t.png", "--palette", "three.gpl"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("three.gpl: holds 3 colours; colours 3..255 are black"), std::string::npos)
      << err_.str();
  // Two extensions for the same bytes, so the refusal has to come from what the file holds and not
  // from its name.
  for (const char* palette : {"t.til", "t.tile"}) {
    EXPECT_EQ(Run({"t.til", "t.png", "--palette", palette}), 1);
    EXPECT_NE(err_.str().find(std::string(palette) + ": is a tile or picture, not a palette"),
              std::string::npos)
        << err_.str();
  }
  // A picture-form palette named .pal is taken.
  WriteFile("pic.pal", formats::FormatPalettePicture(Ramp()));
  EXPECT_EQ(Run({"t.til", "t.png", "--palette", "pic.pal"}), 0) << err_.str();
}

// A font sheet PNG of 128 x 48: `ink` where the font has a pixel, `paper` elsewhere.
std::string FontSheet(const std::string& font, std::array<std::uint8_t, 4> ink,
                      std::array<std::uint8_t, 4> paper) {
  // 16 glyphs across and 6 down show codes 32 to 127. Pixel (9, 10) belongs to code 32 + 16 + 1 =
  // 49, row 2, bit 1. The font ends inside code 123, so places past its 732 bytes are drawn as
  // paper instead of being read outside the string.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 128; ++x) {
      const int code = 32 + y / 8 * 16 + x / 8, r = y % 8;
      const std::size_t at = std::size_t(code - 32) * 8 + std::size_t(r);
      const bool set = at < font.size() && (std::uint8_t(font[at]) >> (x % 8) & 1);
      const auto& c = set ? ink : paper;
      rgba.insert(rgba.end(), c.begin(), c.end());
    }
  return RgbaPng(128, 48, rgba);
}

TEST_F(ConvertTest, FontSheetsAreReadInkOnPaperEitherWay) {
  // A font whose corners (codes 32, 47, 112, 127) are empty, as a space and unused codes are.
  std::string font = Font();
  // Code 127 is not in the list because the font does not reach it and its corner is empty
  // already. With the four corner glyphs clear, the corners of the sheet show paper, whichever
  // colour that is.
  for (int code : {32, 47, 112}) std::fill_n(font.begin() + (code - 32) * 8, 8, '\0');
  const std::array<std::uint8_t, 4> black = {0, 0, 0, 255}, white = {255, 255, 255, 255},
                                    clear = {255, 255, 255, 0};
  // Light on dark, dark on light and dark on clear must give the same font. With --invert the
  // result is the complement of the font in all 732 bytes.
  const struct {
    std::string name, png;
    std::vector<std::string> options;
    bool inverted;
  } cases[] = {
      {"light.png", FontSheet(font, white, black), {}, false},
      {"dark.png", FontSheet(font, black, white), {}, false},
      {"alpha.png", FontSheet(font, black, clear), {}, false},
      {"inverted.png", FontSheet(font, black, white), {"--invert"}, true},
  };
  for (const auto& c : cases) {
    WriteFile(c.name, c.png);
    std::vector<std::string> args = {c.name, "f.qbf"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), 0) << c.name << ": " << err_.str();
    // The suite's own loader reads the result, so the file's layout is tested together with its
    // pixels.
    files::LoadEditFont("f.qbf");
    for (std::size_t i = 0; i < 732; ++i) {
      const std::uint8_t want = c.inverted ? std::uint8_t(~std::uint8_t(font[i])) : std::uint8_t(font[i]);
      ASSERT_EQ(shell::EditFont[i], want) << c.name << " byte " << i;
    }
  }
}

std::string Bdf(const std::string& header, const std::string& glyphs) {
  return "STARTFONT 2.1\n" + header + glyphs + "ENDFONT\n";
}

TEST_F(ConvertTest, BdfFontsOfOtherHeightsSitOnTheirBaseline) {
  // An "A" whose bottom row is on the baseline and a "g" reaching into the descent.
  const std::string glyphs =
      "STARTCHAR A\nENCODING 65\nBBX 3 4 0 0\nBITMAP\n40\nA0\nE0\nA0\nENDCHAR\n"
      "STARTCHAR g\nENCODING 103\nBBX 3 3 0 -2\nBITMAP\nE0\n20\nC0\nENDCHAR\n";
  // The box, the two properties and the sign of the lower edge are made from the same two numbers,
  // so the header never contradicts itself. It takes six lines.
  const auto props = [](int ascent, int descent) {
    return "FONTBOUNDINGBOX 6 " + std::to_string(ascent + descent) + " 0 -" + std::to_string(descent) +
           "\nSTARTPROPERTIES 2\nFONT_ASCENT " + std::to_string(ascent) + "\nFONT_DESCENT " +
           std::to_string(descent) + "\nENDPROPERTIES\nCHARS 2\n";
  };
  const std::size_t a = (65 - 32) * 8, g = (103 - 32) * 8;
  // 5 + 2 rows: the descent ends at the cell's bottom row, the baseline above it.
  WriteFile("small.bdf", Bdf(props(5, 2), glyphs));
  ASSERT_EQ(Run({"small.bdf", "small.qbf"}), 0) << err_.str();
  std::string f = ReadFile("small.qbf");
  // With 2 rows of descent the baseline runs below row 5, so the four rows of "A" fill rows 2 to
  // 5. Mirrored, 40 hex is 2, A0 is 5 and E0 is 7. The "g" starts 2 below the baseline and fills
  // rows 5 to 7.
  EXPECT_EQ(std::vector<int>(f.begin() + std::ptrdiff_t(a), f.begin() + std::ptrdiff_t(a) + 8),
            (std::vector<int>{0, 0, 2, 5, 7, 5, 0, 0}));
  EXPECT_EQ(std::vector<int>(f.begin() + std::ptrdiff_t(g), f.begin() + std::ptrdiff_t(g) + 8),
            (std::vector<int>{0, 0, 0, 0, 0, 7, 4, 3}));
  // 11 + 2 rows (as X11's 6x13) are refused with their height, or cut with --crop to the
  // 8 rows ending at the bottom of the descent.
  WriteFile("tall.bdf", Bdf(props(11, 2), glyphs));
  EXPECT_EQ(Run({"tall.bdf", "tall.qbf"}), 1);
  EXPECT_NE(err_.str().find("tall.bdf: a font 13 rows high (ascent 11, descent 2)"), std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("--crop"), std::string::npos);
  ASSERT_EQ(Run({"tall.bdf", "tall.qbf", "--crop"}), 0) << err_.str();
  // Of 13 rows the upper 5 go and the 8 that end with the descent stay. The "A" moves from rows
  // 7..10 to 2..5, the same place as in the lower font, so the two files are equal.
  EXPECT_EQ(ReadFile("tall.qbf"), f);
  // Two glyphs of one code are refused with the code.
  WriteFile("twice.bdf",
            Bdf(props(5, 2), glyphs + "STARTCHAR A2\nENCODING 65\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"));
  EXPECT_EQ(Run({"twice.bdf", "twice.qbf"}), 1);
  EXPECT_NE(err_.str().find("twice.bdf: line 26: code 65 has a glyph already (line 9)"), std::string::npos)
      << err_.str();
}

TEST_F(ConvertTest, BdfFontsWrittenAreWellFormedWhateverTheName) {
  WriteFile("f.qbf", Font());
  for (const std::string name : {"my-font.bdf", "\xC3\xA9t\xC3\xA9 font.bdf", "-.bdf"}) {
    // The "--" is needed for "-.bdf", which would otherwise be read as an option.
    ASSERT_EQ(Run({"--", "f.qbf", name}), 0) << err_.str();
    const std::string bdf = ReadFile(name);
    std::istringstream lines(bdf);
    std::string line, fontName, family;
    std::set<std::string> dwidths;
    int averageWidth = -1;
    std::string spacing;
    while (std::getline(lines, line)) {
      if (line.starts_with("FONT ")) fontName = line.substr(5);
      if (line.starts_with("FAMILY_NAME ")) family = line.substr(12);
      if (line.starts_with("DWIDTH ")) dwidths.insert(line);
      if (line.starts_with("SPACING ")) spacing = line.substr(8);
      if (line.starts_with("AVERAGE_WIDTH ")) averageWidth = std::stoi(line.substr(14));
    }
    // A full X font name has 14 fields, each led by a hyphen. A hyphen carried over from the file
    // name, as in "my-font", would add a field and make the name unreadable to X.
    EXPECT_EQ(std::count(fontName.begin(), fontName.end(), '-'), 14) << fontName;
    // BDF is an ASCII format. Where char is signed, the bytes of an accented letter are negative,
    // and c > 0 catches them; where it is unsigned, the upper limit does.
    EXPECT_TRUE(std::all_of(bdf.begin(), bdf.end(), [](char c) { return c > 0 && c < 0x7F; })) << name;
    EXPECT_FALSE(family.empty());
    // FAMILY_NAME is written in quotes; without the first and last character it must be the very
    // text between two hyphens of the font name.
    EXPECT_NE(fontName.find("-" + family.substr(1, family.size() - 2) + "-"), std::string::npos) << fontName;
    // Monospaced: one advance, and the XLFD's spacing and average width say the same.
    ASSERT_EQ(dwidths.size(), 1u);
    EXPECT_EQ(*dwidths.begin(), "DWIDTH 6 0");
    EXPECT_EQ(spacing, "\"M\"");
    // Average width is counted in tenths of a pixel, so an advance of 6 pixels is 60.
    EXPECT_EQ(averageWidth, 60);
    EXPECT_NE(fontName.find("-M-60-"), std::string::npos);
    // And it reads back.
    ASSERT_EQ(Run({"--", name, "back.qbf"}), 0) << err_.str();
    EXPECT_EQ(ReadFile("back.qbf"), Font());
  }
}

TEST_F(ConvertTest, MessagesSayWhatIsWrongAndWithWhichFile) {
  WriteFile("a.til", formats::FormatTileFile(Pattern(8, 8)));
  WriteFile("photo.jpg", "\xFF\xD8\xFF\xE0\0\x10JFIF" + std::string(40, '\0'));
  WriteFile("anim.gif", "GIF89a" + std::string(40, '\0'));
  WriteFile("pic", "BM" + std::string(60, '\0'));
  WriteFile("riff", "RIFF");  // shorter than the header of a WebP image
  std::string crc = IndexedPng(Pattern(4, 4));
  // The 13 bytes of the header's fields end at byte 28 and the chunk's checksum fills bytes 29 to
  // 32. The change hits the stored checksum, so the size and depth stay plausible and just the
  // comparison fails.
  crc[30] = char(crc[30] ^ 1);  // inside IHDR
  WriteFile("crc.png", crc);
  // A sheet of more than the 1,048,576 pixels a font sheet is read within.
  WriteFile("huge.png", IndexedPng(TileImage{
                            .width = 1100, .height = 1000, .pixels = std::vector<std::uint8_t>(1100000, 0)}));
  WriteFile("s.til", formats::FormatTileFile(Pattern(8, 8)));
  // Texts that end with a line end are checked up to the end of the message; the shorter ones
  // leave the rest of the wording free.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"a.til", "a.bmp"},
       "tilka-convert: a.bmp: the extension .bmp names no kind; give one of .til .png .pal .gpl .hex .map "
       ".tmx "
       ".tmj .json .csv .qbf .bdf .gfx or --to KIND\n"},
      {{"a.til", "noext"}, "tilka-convert: noext: has no extension; give one of .til"},
      {{"a.til", "a.tmx.gz"}, "tilka-convert: a.tmx.gz: the extension .gz names no kind"},
      {{"photo.jpg", "p.til"},
       "tilka-convert: photo.jpg: not a PNG image (it is a JPEG image); save it as PNG first\n"},
      {{"anim.gif", "p.til"}, "anim.gif: not a PNG image (it is a GIF image)"},
      {{"pic", "p.til"}, "pic: not a PNG image (it is a BMP image)"},
      {{"riff", "p.til"}, "tilka-convert: riff: "},
      {{"riff", "p.til", "--from", "png"}, "tilka-convert: riff: not a PNG image\n"},
      {{"crc.png", "p.til"}, "tilka-convert: crc.png: damaged PNG image (IHDR: CRC error)\n"},
      {{"huge.png", "f.qbf"},
       "huge.png: PNG image too large: 1100x1000 is more than the 1048576 pixels taken\n"},
      {{"s.til", "s.sht", "--to", "sheet"}, "tilka-convert: s.til: a sheet holds 70 square images"},
      {{"a.til", "b.til", "-x"}, "tilka-convert: unknown option -x (see --help)\n"},
      {{"a.til", "b.til", "--colour"}, "tilka-convert: unknown option --colour (see --help)\n"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(Run(c.args), 0) << c.says;
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
  }
  // None of the refused runs may leave its output behind, not even an empty file.
  for (const char* name : {"a.bmp", "noext", "a.tmx.gz", "p.til", "f.qbf", "s.sht", "b.til"})
    EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  std::ostringstream out, err;
  // The version goes to standard output and the status is 0, so this run needs no files at all.
  EXPECT_EQ(convert::RunConvert(std::vector<std::string>{"--version"}, out, err), 0);
  EXPECT_TRUE(out.str().starts_with("tilka-convert ")) << out.str();
  // "--" ends the options: a file whose name begins with "-".
  WriteFile("-a.til", formats::FormatTileFile(Pattern(8, 8)));
  EXPECT_EQ(Run({"--", "-a.til", "-a.png"}), 0) << err_.str();
}

// The whole road: a Tiled map with its tileset converted into a home, and Map Maker
// opening it there with the settings written, showing every cell's tile (tile 0 as its
// blank, the trans colour as colour 0) in the suite's colours.
TEST(ConvertToMapMaker, MapMakerOpensAConvertedTiledMapWithItsTiles) {
  screen::replay::TempHome home(TILKA_SUITE_DIR);
  const fs::path dir = home.dir();
  // Three tiles of 16 x 16 in suite colours 40, 41 and 42, each with its magenta pixel at (1, 1).
  // 16 is also the tile size the home's settings get.
  WriteBytes(dir / "set.png", TilesetPng(3, 16, 40));
  WriteBytes(
      dir / "world.tmx",
      "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"4\" height=\"1\" tilewidth=\"16\" "
      "tileheight=\"16\"><tileset firstgid=\"1\" name=\"s\" tilewidth=\"16\" tileheight=\"16\"><image "
      "source=\"set.png\" trans=\"ff00ff\"/></tileset><layer name=\"L\" width=\"4\" height=\"1\"><data "
      "encoding=\"base64\" compression=\"zlib\">" +
          Base64(Zlib(GidBytes({3, 0, 1, 2}), false)) + "</data></layer></map>\n");
  // RunConvert is called with full paths here, since this test has no fixture that makes its
  // directory the current one.
  std::ostringstream out, err;
  ASSERT_EQ(
      convert::RunConvert(
          std::vector<std::string>{(dir / "world.tmx").string(), (dir / "maps/world.map").string(), "--tiles",
                                   (dir / "maps").string(), "--settings", (dir / "MapMaker.inf").string()},
          out, err),
      0)
      << err.str();
  EXPECT_NE(err.str().find("MapMaker.inf: replaced by the settings for maps (tiles of 16x16)"),
            std::string::npos)
      << err.str();
  // Into Map Maker, the settings auto-loaded, the map chosen in the browser (the tile
  // directory's only map).
  const std::string script =
      "key Enter\nwait 300\nclick 10 5\nclick 10 35\nwait 800\nkey Enter\nwait 500\n"
      "key L\nwait 300\n" +
      ChooseInBrowser(0) + "dump loaded\n";
  const ReplayResult r = screen::replay::RunReplay(script, dir, app::RunSuite, {.writeFiles = false});
  ASSERT_EQ(r.status, 0) << r.message;
  ASSERT_EQ(map::TileCount, 3);
  // The map is one row high, so the column order of the map file and the row order of Tiled are
  // the same and the numbers can be compared directly.
  EXPECT_EQ(map::CurrentMap().cells, (std::vector<std::int16_t>{3, 0, 1, 2}));
  const Frame f = Pixels(r, "loaded");
  // The map is drawn from screen position (15, 15) with 16 pixels a cell, so pixel (5, 9) of cell
  // 2 is at (52, 24).
  const auto cell = [&](int c, int x, int y) { return At(f, 15 + 16 * c + x, 15 + y); };
  // Cell 0 holds tile 3, the third of the set, hence colour 40 + 2 = 42. Colours are compared and
  // not indexes, because the tiles came in through an RGBA image.
  EXPECT_EQ(SuiteEight(cell(0, 5, 9)), SuiteEight(42));
  EXPECT_EQ(cell(1, 5, 9), formats::kMapBlankColour);
  EXPECT_EQ(SuiteEight(cell(2, 5, 9)), SuiteEight(40));
  EXPECT_EQ(SuiteEight(cell(3, 5, 9)), SuiteEight(41));
  EXPECT_EQ(cell(2, 1, 1), 0);  // the trans colour
}

// --- the program itself ------------------------------------------------------------------

struct ProgramRun {
  // The exit status, or -1 if the program did not end by itself, for example through a signal; a
  // crash can thus not be taken for a refusal.
  int status;
  std::string err;
};

ProgramRun RunProgram(const std::string& args) {
  // The line goes through the shell, so arguments are split at blanks and must need no quoting.
  // Both outputs land in files in the current directory, which the next run overwrites.
  const std::string command = std::string(TILKA_CONVERT_BIN) + " " + args + " >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  std::ifstream in("stderr.txt");
  std::ostringstream err;
  err << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.str()};
}

TEST_F(ConvertTest, TheProgramConvertsAndFailsWithOneLine) {
  auto run = RunProgram("--help");
  EXPECT_EQ(run.status, 0);
  std::ifstream help("stdout.txt");
  std::ostringstream text;
  text << help.rdbuf();
  for (const char* word : {"--palette", "--settings", "--tile", "--exact", "--from", "--to", ".gpl", "JASC",
                           ".hex", ".tmx", ".csv", ".bdf", "sheet"})
    EXPECT_NE(text.str().find(word), std::string::npos) << word;

  WriteFile("a.til", formats::FormatTileFile(Pattern(16, 16)));
  run = RunProgram("a.til a.png");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  run = RunProgram("a.png b.til");
  EXPECT_EQ(run.status, 0);
  // Both legs ran as separate processes, so nothing but the PNG file carried the tile across.
  EXPECT_EQ(ReadFile("b.til"), ReadFile("a.til"));

  WriteFile("b.til", "old");
  // A correct PNG signature and then too few bytes for a chunk: the file is recognised as a PNG
  // and refused as a damaged one, not as another kind.
  WriteFile("bad.png", "\x89PNG\r\n\x1A\n broken");
  run = RunProgram("bad.png b.til");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tilka-convert: bad.png: damaged PNG image (file cut short)\n");
  EXPECT_EQ(ReadFile("b.til"), "old");

  run = RunProgram("a.til");
  // Mistakes in the command line end with 2, files that cannot be converted with 1; a script can
  // tell the two apart.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

TEST_F(ConvertTest, InputsThatAreNoRegularFileOrTooLongAreRefusedAtOnce) {
  // Opening a pipe that nobody writes to blocks, so the kind of file has to be checked before it
  // is opened. If that check were missing, the test would hang rather than fail.
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  WriteFile("t.til", formats::FormatTileFile(Pattern(8, 8)));
  MakeTileDir(1);
  WriteFile("set.png", TilesetPng(1, 8, 40));
  // A one-cell map around a given tileset, used to reach the pipe by way of a tileset image and of
  // an external tileset. The check has to cover files named inside other files as well.
  const auto tmx = [&](const std::string& set) {
    return Tmx(1, 1, set + Layer("L", 1, 1, "<data encoding=\"csv\">1</data>"));
  };
  WriteFile("image.tmx", tmx(" <tileset firstgid=\"1\" name=\"a\" tilewidth=\"8\" tileheight=\"8\"><image "
                             "source=\"pipe\"/></tileset>\n"));
  WriteFile("external.tmx", tmx(" <tileset firstgid=\"1\" source=\"pipe\"/>\n"));
  std::string deep;
  // None of the groups is closed. The depth limit of 64 is reached before the end of the text, so
  // the message is about the nesting and not about the missing end tags.
  for (int i = 0; i < 100; ++i) deep += "<group>";
  WriteFile("deep.tmx", Tmx(1, 1, deep));
  // A sparse file longer than any map is refused before it is read.
  { std::ofstream(dir_ / "huge.tmx"); }
  // One byte more than is taken. Enlarging an empty file this way normally uses no disk space, so
  // a limit of 256 MiB can be tested cheaply.
  fs::resize_file(dir_ / "huge.tmx", convert::kMaxMapTextBytes + 1);
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"pipe", "p.png"}, "pipe: is not a regular file (a pipe, device or socket)"},
      {{"/dev/zero", "z.png"}, "/dev/zero: is not a regular file"},
      {{"t.til", "t.png", "--palette", "pipe"}, "pipe: is not a regular file"},
      {{"t.til", "t.png", "--palette", "/dev/urandom"}, "/dev/urandom: is not a regular file"},
      {{"m.map", "m.tmx", "--settings", "pipe"}, "pipe: is not a regular file"},
      {{"image.tmx", "m.map", "--tiles", "tiles"}, "pipe: is not a regular file"},
      {{"external.tmx", "m.map", "--tiles", "tiles"}, "pipe: is not a regular file"},
      {{"huge.tmx", "m.map"}, "huge.tmx: holds more than 268435456 bytes"},
      {{"deep.tmx", "m.map"}, "deep.tmx: line 3: elements nested deeper than 64"},
      {{"art", "m.map"}, "art: is a directory"},
  };
  WriteFile("m.map", MapFile(Map(2, 2, 1)));
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), 1) << c.args[0];
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
  }
  // The refused tilesets were found before the tile directory was created.
  EXPECT_FALSE(fs::exists(dir_ / "tiles"));
}

std::string Tmj(int w, int h, const std::string& tilesets, const std::string& layers,
                const std::string& more = "") {
  // `more` comes after the fixed keys and has to end with a comma. When it repeats a key such as
  // "infinite", the later value is the one the reader takes, and the cases of refused maps depend
  // on that.
  return "{ \"type\": \"map\", \"orientation\": \"orthogonal\", \"infinite\": false, \"width\": " +
         std::to_string(w) + ", \"height\": " + std::to_string(h) + ", \"tilewidth\": 8, \"tileheight\": 8," +
         more + "\n \"tilesets\": [" + tilesets + "],\n \"layers\": [" + layers + "] }\n";
}
// `data` holds the data key with its value and, for packed cells, the encoding and compression
// keys in front of it.
std::string JsonLayer(const std::string& name, int w, int h, const std::string& data) {
  return "{ \"type\": \"tilelayer\", \"name\": \"" + name + "\", \"width\": " + std::to_string(w) +
         ", \"height\": " + std::to_string(h) + ", " + data + " }";
}

TEST_F(ConvertTest, TiledJsonMapsConvertInEveryLayerEncoding) {
  const std::vector<std::uint32_t> gids = {1, 0, 0x80000003u, 12, 0x40000000u | 11, 2};
  const std::vector<std::int16_t> cells = {1, 0, 3, 12, 11, 2};
  std::string list;
  for (std::size_t i = 0; i < gids.size(); ++i) list += (i ? "," : "") + std::to_string(gids[i]);
  const std::string raw = GidBytes(gids);
  // As with TMX, the tileset files named here do not exist, and without --tiles they must not be
  // looked for.
  const std::string sets =
      "{ \"firstgid\": 1, \"source\": \"a.tsj\" }, { \"firstgid\": 11, \"source\": \"b.tsx\" }";
  const struct {
    std::string name, data;
  } cases[] = {
      {"array", "\"data\": [" + list + "]"},
      {"base64", "\"encoding\": \"base64\", \"data\": \"" + Base64(raw) + "\""},
      {"zlib",
       "\"encoding\": \"base64\", \"compression\": \"zlib\", \"data\": \"" + Base64(Zlib(raw, false)) + "\""},
      {"gzip",
       "\"encoding\": \"base64\", \"compression\": \"gzip\", \"data\": \"" + Base64(Zlib(raw, true)) + "\""},
      {"zstd",
       "\"encoding\": \"base64\", \"compression\": \"zstd\", \"data\": \"" + Base64(Zstd(raw)) + "\""},
  };
  for (const auto& c : cases) {
    // One of the cases uses .json, so both extensions are shown to lead to the same reader.
    const std::string name = c.name + (c.name == "zlib" ? ".json" : ".tmj");
    WriteFile(name, Tmj(3, 2, sets, JsonLayer("Ground", 3, 2, c.data)));
    ASSERT_EQ(Run({name, c.name + ".map"}), 0) << c.name << ": " << err_.str();
    EXPECT_EQ(RowsOfMap(ReadMapOut(ReadFile(c.name + ".map"))), cells) << c.name;
    EXPECT_NE(err_.str().find("2 flipped or rotated tiles taken unflipped"), std::string::npos) << err_.str();
  }
  WriteFile("packed.tmj.gz", Zlib(ReadFile("zstd.tmj"), true));
  ASSERT_EQ(Run({"packed.tmj.gz", "packed.map"}), 0) << err_.str();
  EXPECT_EQ(ReadFile("packed.map"), ReadFile("array.map"));

  // A map round-trips through Tiled's JSON as through TMX.
  MakeTileDir(3);
  const formats::MapData map = Map(5, 4, 3);
  WriteFile("m.map", MapFile(map));
  // The settings are needed on the way out alone, for drawing the tileset image. The way back must
  // undo the offset of the tile numbers, or the map would return one too high.
  EXPECT_EQ(RoundTrip("m.map", "m.tmj", "back.map", {"--settings", "MapMaker.inf"}), MapFile(map));
  EXPECT_TRUE(fs::exists(dir_ / "m-tiles.png"));

  // With --tiles: an external JSON tileset with a trans colour and an image collection.
  WriteFile("art/a.png", TilesetPng(2, 8, 40));
  WriteFile("art/c.png", TilesetPng(1, 8, 80));
  // The JSON form of a tileset: the image is named from the tileset's own directory, and
  // "transparentcolor" with a "#" does what trans does in XML. The object in tile 0 is a collision
  // shape, there to be left out with a note.
  WriteFile(
      "art/a.tsj",
      "{ \"type\": \"tileset\", \"name\": \"a\", \"tilewidth\": 8, \"tileheight\": 8, \"tilecount\": 2, "
      "\"columns\": 2, \"image\": \"a.png\", \"transparentcolor\": \"#ff00ff\", \"tiles\": [ { \"id\": 0, "
      "\"objectgroup\": { \"objects\": [ { \"x\": 0 } ] } } ] }");
  const std::string worldSets =
      "{ \"firstgid\": 1, \"source\": \"art/a.tsj\" }, { \"firstgid\": 3, \"name\": \"c\", \"tilewidth\": 8, "
      "\"tileheight\": 8, \"tilecount\": 1, \"tiles\": [ { \"id\": 0, \"image\": \"art/c.png\" } ] }";
  WriteFile("world.tmj", Tmj(2, 2, worldSets, JsonLayer("L", 2, 2, "\"data\": [1, 2, 3, 0]")));
  ASSERT_EQ(Run({"world.tmj", "w.map", "--tiles", "tiles"}), 0) << err_.str();
  EXPECT_EQ(RowsOfMap(ReadMapOut(ReadFile("w.map"))), (std::vector<std::int16_t>{1, 2, 3, 0}));
  EXPECT_NE(err_.str().find("world.tmj: tile collision shapes left out"), std::string::npos) << err_.str();
  for (int t = 1; t <= 3; ++t) {
    const auto tile = formats::ReadPictureImage(ReadFile("tiles/tile" + std::to_string(t) + ".til")).image;
    // Tiles 1 and 2 come from the first tileset, in colours 40 and 41, and tile 3 is the single
    // image of the collection in colour 80.
    EXPECT_EQ(SuiteEight(tile.At(3, 3)), SuiteEight(t < 3 ? 40 + t - 1 : 80)) << t;
    if (t == 1) {
      EXPECT_EQ(tile.At(1, 1), 0);  // the trans colour is the see-through colour
    }
  }
  EXPECT_EQ(formats::ParseSettings(ReadFile("MapMaker.inf"))->tileDir, "tiles");

  // What is no map, or no JSON Tiled writes, is refused with the reason.
  const struct {
    std::string name, text, says;
  } refused[] = {
      {"set.tsj", "{ \"type\": \"tileset\", \"tilewidth\": 8 }", "set.tsj: is a Tiled tileset, not a map"},
      {"bad.tmj", "{ \"type\": \"map\", ",
       "bad.tmj: line 1, column 18: syntax error while parsing object key"},
      {"deep.tmj", std::string(100, '[') + std::string(100, ']'),
       "deep.tmj: arrays and objects nested deeper than 64"},
      {"text.tmj", Tmj(1, 1, "", JsonLayer("L", 1, 1, "\"data\": [\"1\"]")),
       "text.tmj: a layer's data hold a text"},
      {"neg.tmj", Tmj(1, 1, "", JsonLayer("L", 1, 1, "\"data\": [-1]")), "neg.tmj: a layer's data hold -1"},
      {"none.tmj", "{ \"width\": 1 }", "none.tmj: not a Tiled JSON map"},
      {"inf.tmj", Tmj(1, 1, "", "", " \"infinite\": true,"), "inf.tmj: an infinite map"},
      {"flat.tmj", Tmj(1, 1, "", "", " \"orientation\": \"hexagonal\","), "flat.tmj: a hexagonal map"},
  };
  // The position for bad.tmj is one past the end: the text has 17 characters, and the parser
  // misses the next key at column 18.
  for (const auto& c : refused) {
    WriteFile(c.name, c.text);
    EXPECT_EQ(Run({c.name, "r.map"}), 1) << c.name;
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
  }
}

TEST_F(ConvertTest, EveryTileLayerIsReachedByNameNumberOrGroupPath) {
  // Two layers named "Top", one in a group; a layer named by a number.
  const std::string layers = Layer("Top", 1, 1, "<data encoding=\"csv\">1</data>") +
                             " <group name=\"house\">" +
                             Layer("Top", 1, 1, "<data encoding=\"csv\">2</data>") +
                             Layer("Floor", 1, 1, "<data encoding=\"csv\">3</data>") + "</group>\n" +
                             Layer("9", 1, 1, "<data encoding=\"csv\">4</data>");
  WriteFile("l.tmx", Tmx(1, 1, layers));
  WriteFile("l.tmj", Tmj(1, 1, "",
                         JsonLayer("Top", 1, 1, "\"data\": [1]") +
                             ", { \"type\": \"group\", \"name\": \"house\", \"layers\": [" +
                             JsonLayer("Top", 1, 1, "\"data\": [2]") + ", " +
                             JsonLayer("Floor", 1, 1, "\"data\": [3]") + "] }, " +
                             JsonLayer("9", 1, 1, "\"data\": [4]")));
  // A full name or path is tried first and a number after that, so "9" finds the layer called 9
  // although there are four layers, while "2" counts to the second one in file order, groups
  // opened up. A bare name that fits two layers is refused.
  const struct {
    std::string layer;
    int cell;  // the cell taken, or 0 for a refusal
    std::string says;
  } cases[] = {
      {"house/Top", 2, ""},
      {"Floor", 3, ""},
      {"house/Floor", 3, ""},
      {"1", 1, ""},
      {"2", 2, ""},
      {"9", 4, ""},  // a name before a number
      {"Top", 0, "2 tile layers are named \"Top\" (layer 1 \"Top\", layer 2 \"house/Top\"); choose one"},
      {"5", 0,
       "holds no tile layer \"5\"; its tile layers are \"Top\", \"house/Top\", \"house/Floor\", \"9\" "
       "(numbered 1 to 4)"},
  };
  // The same layers as XML and as JSON; the choice and the wording of the refusals must not depend
  // on the format.
  for (const std::string file : {"l.tmx", "l.tmj"})
    for (const auto& c : cases) {
      const int status = Run({file, "l.map", "--layer", c.layer});
      if (c.cell == 0) {
        EXPECT_EQ(status, 1) << c.layer;
        EXPECT_NE(err_.str().find(file + ": " + c.says), std::string::npos) << err_.str();
        continue;
      }
      ASSERT_EQ(status, 0) << file << " " << c.layer << ": " << err_.str();
      EXPECT_EQ(RowsOfMap(ReadMapOut(ReadFile("l.map"))), (std::vector<std::int16_t>{std::int16_t(c.cell)}))
          << file << " " << c.layer;
    }
}

TEST_F(ConvertTest, SheetsAndTilesetsAreCutAsTiledCutsThem) {
  // A sheet of 2 x 1 whole 16 x 16 tiles and 4 columns and 3 rows more.
  WriteFile("odd.png", IndexedPng(Pattern(36, 19)));
  // 36 - 2 * 16 leaves 4 columns and 19 - 16 leaves 3 rows. Pixels that fill no whole tile are
  // dropped with a note, and the run still succeeds.
  ASSERT_EQ(Run({"odd.png", "o.til", "--tile", "16x16"}), 0) << err_.str();
  EXPECT_NE(
      err_.str().find("odd.png: the image of 36x19 holds 2x1 whole tiles of 16x16; the 4 columns and 3 rows "
                      "of pixels past them are left out"),
      std::string::npos)
      << err_.str();
  EXPECT_TRUE(fs::exists(dir_ / "o1.til"));
  EXPECT_FALSE(fs::exists(dir_ / "o2.til"));
  EXPECT_EQ(formats::ReadPictureImage(ReadFile("o1.til")).image.At(0, 0), Pattern(36, 19).At(16, 0));

  // A tileset whose count was not updated after its image grew: the image's tiles are
  // taken, up to where the next tileset's numbers begin.
  WriteFile("grown.png", TilesetPng(4, 8, 40));
  WriteFile("next.png", TilesetPng(1, 8, 80));
  WriteFile("grown.tmx",
            Tmx(4, 1,
                " <tileset firstgid=\"1\" name=\"g\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"2\" "
                "columns=\"2\">"
                "<image source=\"grown.png\"/></tileset>\n"
                " <tileset firstgid=\"4\" name=\"n\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\">"
                "<image source=\"next.png\"/></tileset>\n" +
                    Layer("L", 4, 1, "<data encoding=\"csv\">1,2,3,4</data>")));
  ASSERT_EQ(Run({"grown.tmx", "g.map", "--tiles", "t"}), 0) << err_.str();
  EXPECT_NE(
      err_.str().find("grown.tmx: tileset \"g\" says 2 tiles; its image grown.png holds 4, which are taken"),
      std::string::npos)
      << err_.str();
  for (int t = 1; t <= 4; ++t)
    EXPECT_EQ(
        SuiteEight(formats::ReadPictureImage(ReadFile("t/tile" + std::to_string(t) + ".til")).image.At(3, 3)),
        SuiteEight(t < 4 ? 40 + t - 1 : 80))
        << t;
  // An image collection whose tile names no file: a blank tile keeps its number.
  WriteFile("props.tmx", Tmx(2, 1,
                             " <tileset firstgid=\"1\" name=\"c\" tilewidth=\"8\" tileheight=\"8\">"
                             "<tile id=\"0\"><image source=\"\"/></tile><tile id=\"1\"><image "
                             "source=\"next.png\"/></tile></tileset>\n" +
                                 Layer("L", 2, 1, "<data encoding=\"csv\">1,2</data>")));
  ASSERT_EQ(Run({"props.tmx", "p.map", "--tiles", "p"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("props.tmx: 1 tiles of tileset \"c\" name no image file and are blank tiles"),
            std::string::npos)
      << err_.str();
  // The blank stands in for the nameless image, so the second tile of the collection stays number
  // 2 and the map's cells still fit.
  EXPECT_EQ(formats::ReadPictureImage(ReadFile("p/tile1.til")).image.At(3, 3), formats::kMapBlankColour);
  EXPECT_EQ(SuiteEight(formats::ReadPictureImage(ReadFile("p/tile2.til")).image.At(3, 3)), SuiteEight(80));
}

TEST_F(ConvertTest, PalettesAndFontsOfOtherMakersReadOrSayTheLimit) {
  std::string words = formats::FormatPaletteWords(Ramp());
  // The word form has three words a colour and two bytes a word, low byte first: colour 7's green
  // is word 22, byte 44. 64 is the first value past the 6-bit range.
  words[(7 * 3 + 1) * 2] = 64;  // colour 7's green
  std::string glyphA = "STARTCHAR A\nENCODING 65\nBBX 8 1 0 0\nBITMAP\n81\nENDCHAR\n";
  // 72 pixels are past the limit of 60 for glyphs that are read, but code 200 is outside the font.
  // Such a glyph is left out before its size or a repeated code can matter; the same faults at
  // codes 65 and 66 are refused.
  std::string wide = "STARTCHAR W\nENCODING 200\nBBX 72 1 0 0\nBITMAP\nFFFFFFFFFFFFFFFFFF\nENDCHAR\n";
  const std::string header =
      "FONTBOUNDINGBOX 8 8 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT 7\nFONT_DESCENT 1\nENDPROPERTIES\n";
  const struct {
    std::string name, text, out;
    std::string says;  // a refusal's words, or empty
  } cases[] = {
      {"rgba.gpl", "GIMP Palette\nName: x\nChannels: RGBA\n#\n255 0 0 128 red\n0 255 0 255\n", "o.hex", ""},
      {"cmyk.gpl", "GIMP Palette\nChannels: CMYK\n0 0 0 0\n", "o.hex", "cmyk.gpl: line 2: channels \"CMYK\""},
      {"three.gpl", "GIMP Palette\nChannels: RGBA\n1 2 3\n", "o.hex", "three.gpl: line 3: not four numbers"},
      {"words.pal", words, "o.hex", "words.pal: colour 7, green: 64 is outside 0..63"},
      // A second glyph at a code left out, and one wider than 60 there, leave the font whole.
      {"dup.bdf", Bdf(header, glyphA + wide + wide), "o.qbf", ""},
      {"again.bdf", Bdf(header, glyphA + glyphA), "o.qbf", "again.bdf: line 14: code 65 has a glyph already"},
      {"big.bdf", Bdf(header, "STARTCHAR B\nENCODING 66\nBBX 72 80 0 0\nBITMAP\nENDCHAR\n"), "o.qbf",
       "big.bdf: line 9: the glyph of code 66 is 72x80 pixels; glyphs of up to 60x60 are read"},
  };
  for (const auto& c : cases) {
    WriteFile(c.name, c.text);
    const int status = Run({c.name, c.out});
    if (!c.says.empty()) {
      EXPECT_EQ(status, 1) << c.name;
      EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
      continue;
    }
    ASSERT_EQ(status, 0) << c.name << ": " << err_.str();
  }
  // The RGBA palette's colours, the alpha left out.
  Run({"rgba.gpl", "o.hex"});
  EXPECT_EQ(ReadFile("o.hex").substr(0, 14), "ff0000\n00ff00\n");
  // Repeated because later cases have replaced the messages in err_. The two characters counted
  // are the two wide glyphs of code 200.
  Run({"dup.bdf", "o.qbf"});
  EXPECT_NE(err_.str().find("2 characters outside codes 32..123 left out"), std::string::npos) << err_.str();
  // With an ascent of 7 the row on the baseline is row 6. 81 hex reads the same from either side,
  // so the mirrored bit order leaves it unchanged.
  EXPECT_EQ(std::uint8_t(ReadFile("o.qbf")[(65 - 32) * 8 + 6]), 0x81);
}

}  // namespace
}  // namespace tilka::test
