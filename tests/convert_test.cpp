// convert_test.cpp -- tilka-convert: round trips of every pair back to the suite's own
// bytes, files it writes read by the suite's loaders, its refusals, damaged inputs, and
// runs of the program itself.
#include "tools/convert/convert.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "files/fontfile.h"
#include "files/palette.h"
#include "formats/mapfile.h"
#include "formats/palettebytes.h"
#include "formats/picturebytes.h"
#include "formats/pngbytes.h"
#include "formats/settingsfile.h"
#include "formats/tilefile.h"
#include "shell/menus.h"
#include "shell/screen/screen.h"
#include "tests/fixture.h"
#include "tests/images.h"
#include "tools/convert/maps.h"
#include "tools/convert/tiles.h"

namespace tilka::test {
namespace {

namespace fs = std::filesystem;
using formats::TileImage;

formats::PaletteColours Ramp() {
  formats::PaletteColours p{};
  for (std::size_t i = 0; i < 256; ++i)
    p[i] = {std::uint8_t(i % 64), std::uint8_t((i * 7) % 64), std::uint8_t(63 - i % 64)};
  return p;
}

std::string Font() {
  std::string font(732, '\0');
  for (std::size_t i = 0; i < font.size(); ++i) font[i] = char((i * 37 + 11) % 256);
  return font;
}

formats::MapData Map(int w, int h, int tiles) {
  formats::MapData map{.width = std::int16_t(w), .height = std::int16_t(h), .cells = {}};
  for (int i = 0; i < w * h; ++i) map.cells.push_back(std::int16_t((i * 5) % (tiles + 1)));
  return map;
}

std::string MapFile(const formats::MapData& map) {
  return formats::FormatMapFile(map.width, map.height, map.cells);
}

// An indexed PNG of `entries` colours.
std::string IndexedPng(const TileImage& t, std::size_t entries = 256) {
  std::vector<formats::Rgb8> plte(entries);
  for (std::size_t i = 0; i < entries; ++i) plte[i] = {std::uint8_t(i), std::uint8_t(255 - i), 7};
  return formats::EncodeIndexedPng(t.pixels, t.width, t.height, plte);
}

class ConvertTest : public SuiteTest {
 protected:
  // Runs the program in this process; its standard error in err_.
  int Run(std::vector<std::string> args) {
    err_.str("");
    std::ostringstream out;
    return convert::RunConvert(args, out, err_);
  }
  // Converts in to out and back to back; the bytes of back.
  std::string RoundTrip(const std::string& in, const std::string& mid, const std::string& back,
                        std::vector<std::string> there = {}, std::vector<std::string> again = {}) {
    there.insert(there.begin(), {in, mid});
    again.insert(again.begin(), {mid, back});
    EXPECT_EQ(Run(there), 0) << err_.str();
    EXPECT_EQ(Run(again), 0) << err_.str();
    return ReadFile(back);
  }
  // A tile directory of 16 x 16 tiles and the settings that name it.
  void MakeTileDir(int count) {
    fs::create_directories(dir_ / "art");
    for (int i = 0; i < count; ++i)
      WriteFile("art/t" + std::string(1, char('a' + i)) + ".til",
                formats::FormatTileFile(Pattern(16, 16, i)));
    WriteFile("MapMaker.inf", formats::FormatSettings({"art", 16, "*.til"}));
  }
  std::ostringstream err_;
};

TEST_F(ConvertTest, EverySuiteFormComesBackByteForByte) {
  const TileImage tile = Pattern(13, 9);
  WriteFile("a.til", formats::FormatTileFile(tile));
  WriteFile("a.msk", formats::FormatMaskFile(formats::MaskOf(tile)));
  formats::Sheet sheet{.side = 5, .widthWord = 5, .pixels = {}};
  for (int i = 0; i < 70 * 25; ++i) sheet.pixels.push_back(std::uint16_t((i * 3) % 256));
  WriteFile("s.sht", formats::FormatSheet(sheet));
  const formats::PaletteColours ramp = Ramp();
  WriteFile("p.pal", formats::FormatPaletteText(ramp));
  WriteFile("w.pal", formats::FormatPaletteWords(ramp));
  WriteFile("q.pal", formats::FormatPalettePicture(ramp));
  WriteFile("f.qbf", Font());
  const TileImage display = Pattern(320, 3);
  std::string screen = formats::PictureFileBytes(std::string(display.pixels.begin(), display.pixels.end()));
  screen[2] = char(0xA0);
  WriteFile("s.gfx", screen);
  MakeTileDir(6);
  WriteFile("m.map", MapFile(Map(23, 11, 6)));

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
    const std::string original = ReadFile(c.in);
    std::string expected = original;
    if (c.in == "a.msk")
      expected = formats::FormatTileFile(formats::MaskOf(tile));  // a mask comes back as a tile
    EXPECT_EQ(RoundTrip(c.in, c.mid, c.back, c.there, c.again), expected) << c.in << " via " << c.mid;
  }
  // The TMX file keeps the numbers as they are, with its tileset image beside it.
  EXPECT_NE(ReadFile("m.tmx").find("<data encoding=\"csv\">\n0,6,5,4,3,2,1,0,"), std::string::npos);
  // Its tileset image holds tiles 1..6 in the tile directory's order, side by side.
  const auto image = formats::DecodePng(ReadFile("m-tiles.png"), 1 << 16);
  ASSERT_EQ(image.error, formats::PngError::None);
  ASSERT_EQ(image.picture.width, 6 * 16);
  ASSERT_EQ(image.picture.height, 16);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(image.picture.pixels[std::size_t(i * 16 + 5 + 3 * 96)], Pattern(16, 16, i).At(5, 3)) << i;
  EXPECT_NE(ReadFile("m.tmx").find("columns=\"6\""), std::string::npos);
}

TEST_F(ConvertTest, TextTileFormsBecomeTheTileFileTheSuiteSaves) {
  const TileImage tile = Pattern(6, 4, 200);
  std::ostringstream zuzed, dump;
  zuzed << "6,4\r\n20\r\n";
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 4; ++y) zuzed << int(tile.At(x, y)) << "\r\n";
  const auto words = formats::ImageToBlock(tile);
  dump << "6 4 " << words.size() - 1;
  for (auto w : words) dump << " " << w;
  WriteFile("z.txt", zuzed.str());
  WriteFile("d.txt", dump.str());
  for (const char* in : {"z.txt", "d.txt"}) {
    ASSERT_EQ(Run({in, "t.png"}), 0) << err_.str();
    ASSERT_EQ(Run({"t.png", "t.til"}), 0) << err_.str();
    EXPECT_EQ(ReadFile("t.til"), formats::FormatTileFile(tile)) << in;
  }
}

TEST_F(ConvertTest, FilesWrittenAreReadByTheSuitesLoaders) {
  // A GIMP palette of three colours: the suite loads the text form written from it.
  WriteFile("three.gpl", "GIMP Palette\nName: x\n#\n255 0 0\tred\n  0 128 255\n4 4 4 grey\n");
  ASSERT_EQ(Run({"three.gpl", "three.pal"}), 0);
  EXPECT_NE(err_.str().find("3..255 are black"), std::string::npos);
  files::LoadPalette("three.pal");
  EXPECT_EQ(shell::MenuState, 0);
  EXPECT_EQ(screen::GetDacColour(0), (screen::Rgb{63, 0, 0}));
  EXPECT_EQ(screen::GetDacColour(1), (screen::Rgb{0, 32, 63}));  // 128 is nearest 32 (130)
  EXPECT_EQ(screen::GetDacColour(2), (screen::Rgb{1, 1, 1}));
  EXPECT_EQ(screen::GetDacColour(3), (screen::Rgb{0, 0, 0}));

  // A BDF font with a glyph below the range and one above.
  WriteFile(
      "x.bdf",
      "STARTFONT 2.1\nFONTBOUNDINGBOX 8 8 0 -1\nSTARTPROPERTIES 1\nFONT_ASCENT 7\nENDPROPERTIES\nCHARS 3\n"
      "STARTCHAR A\nENCODING 65\nBBX 2 2 1 5\nBITMAP\n80\nC0\nENDCHAR\n"
      "STARTCHAR ctl\nENCODING 7\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
      "STARTCHAR e\nENCODING 233\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n");
  ASSERT_EQ(Run({"x.bdf", "x.qbf"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("2 characters outside codes 32..123 left out"), std::string::npos);
  files::LoadEditFont("x.qbf");
  const std::size_t a = (65 - 32) * 8;
  EXPECT_EQ(files::EditFont[a + 0], 2);  // row 0: column 1 (the baseline is row 7, the glyph rows 0..1)
  EXPECT_EQ(files::EditFont[a + 1], 6);
  EXPECT_EQ(files::EditFont[a + 2], 0);

  // A tile from an indexed PNG: the tile editor measures it at its size, and the map
  // editor takes it as a tile of that size.
  WriteFile("t.png", IndexedPng(Pattern(16, 16)));
  ASSERT_EQ(Run({"t.png", "t.til"}), 0) << err_.str();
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
  for (int i = 0; i < 4; ++i) {
    const auto c = eight(40 + i);
    rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
  }
  rgba[3] = 0;  // a transparent pixel takes colour 0
  WriteFile("rgb.png", RgbaPng(2, 2, rgba));
  ASSERT_EQ(Run({"rgb.png", "rgb.til", "--exact"}), 0) << err_.str();
  const auto read = formats::ReadPictureImage(ReadFile("rgb.til"));
  ASSERT_EQ(read.error, formats::TileError::None);
  EXPECT_EQ(read.image.pixels, (std::vector<std::uint8_t>{0, 41, 42, 43}));
}

// An indexed PNG written by libpng's own writer, which packs up to 16 entries into 4-bit
// indexes.
std::string ColourMappedPng(const TileImage& t, const std::vector<formats::Rgb8>& colours) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(t.width);
  image.height = png_uint_32(t.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = png_uint_32(colours.size());
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, t.pixels.data(), 0, colours.data());
  std::string out(size, '\0');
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
  std::vector<std::uint8_t> rgba;
  for (std::uint8_t i : indexes)
    rgba.insert(rgba.end(), {eight[i][0], eight[i][1], eight[i][2], std::uint8_t(255)});
  WriteFile("rgb.png", RgbaPng(2, 2, rgba));
  for (const char* palette : {"text.pal", "words.pal", "picture.pal"}) {
    ASSERT_EQ(Run({"a.til", "a.png", "--palette", palette}), 0) << err_.str();
    const auto png = formats::DecodePng(ReadFile("a.png"), 100);
    ASSERT_EQ(png.error, formats::PngError::None);
    EXPECT_EQ(png.picture.palette, eight) << palette;
    EXPECT_EQ(png.picture.pixels, tile.pixels) << palette;
    ASSERT_EQ(Run({"rgb.png", "rgb.til", "--palette", palette, "--exact"}), 0) << err_.str();
    EXPECT_EQ(formats::ReadPictureImage(ReadFile("rgb.til")).image.pixels, indexes) << palette;
  }
}

TEST_F(ConvertTest, IndexedPngsOfFewerBitsKeepTheirIndexes) {
  TileImage tile = Pattern(7, 3);
  for (auto& p : tile.pixels) p %= 16;
  std::vector<formats::Rgb8> colours(16);
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = {std::uint8_t(i * 16), 0, std::uint8_t(255 - i)};
  const std::string png = ColourMappedPng(tile, colours);
  ASSERT_EQ(png.size() > 24 ? int(png[24]) : 0, 4);  // the bit depth in the header
  WriteFile("four.png", png);
  ASSERT_EQ(Run({"four.png", "four.til"}), 0) << err_.str();
  EXPECT_EQ(ReadFile("four.til"), formats::FormatTileFile(tile));
}

TEST_F(ConvertTest, TmxTileNumbersCountFromTheTilesetsFirst) {
  const std::string head =
      "<map width=\"3\" height=\"1\"><tileset firstgid=\"5\"/><layer width=\"3\" height=\"1\">";
  WriteFile("five.tmx", head + "<data encoding=\"csv\">0,5,7</data></layer></map>");
  ASSERT_EQ(Run({"five.tmx", "five.csv"}), 0) << err_.str();
  EXPECT_EQ(ReadFile("five.csv"), "0,1,3\r\n");
  WriteFile("below.tmx", head + "<data encoding=\"csv\">0,4,5</data></layer></map>");
  EXPECT_EQ(Run({"below.tmx", "below.csv"}), 1);
  EXPECT_EQ(err_.str(), "tilka-convert: below.tmx: cell 1 holds 4, below the tileset's first 5\n");
  EXPECT_FALSE(fs::exists(dir_ / "below.csv"));
}

TEST_F(ConvertTest, BdfGlyphsOfTheWidestRowsAreCut) {
  // 60 pixels take 16 hex digits a row.
  WriteFile("wide.bdf",
            "STARTFONT 2.1\nFONTBOUNDINGBOX 60 8 0 0\nSTARTCHAR A\nENCODING 65\nBBX 60 1 0 7\nBITMAP\n"
            "C1FFFFFFFFFFFFF0\nENDCHAR\nENDFONT\n");
  ASSERT_EQ(Run({"wide.bdf", "wide.qbf"}), 0) << err_.str();
  EXPECT_NE(err_.str().find("1 glyphs cut to 8x8"), std::string::npos);
  EXPECT_EQ(std::uint8_t(ReadFile("wide.qbf")[(65 - 32) * 8]), 0x83);  // C1: columns 0, 1 and 7
}

TEST_F(ConvertTest, GridsBecomeNumberedTilesInNameOrder) {
  const TileImage grid = Pattern(48, 32, 3);
  WriteFile("grid.png", IndexedPng(grid));
  ASSERT_EQ(Run({"grid.png", "out/g.til", "--tile", "16x16"}), 1);  // no such directory: nothing written
  EXPECT_FALSE(fs::exists(dir_ / "out"));
  fs::create_directories(dir_ / "g2.til");  // one of the six cannot be written: none is
  ASSERT_EQ(Run({"grid.png", "g.til", "--tile", "16x16"}), 1);
  EXPECT_EQ(err_.str(), "tilka-convert: g2.til: cannot be written: is a directory\n");
  EXPECT_FALSE(fs::exists(dir_ / "g0.til"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);  // grid.png, g2.til
  fs::remove(dir_ / "g2.til");
  ASSERT_EQ(Run({"grid.png", "g.til", "--tile", "16x16"}), 0) << err_.str();
  for (int i = 0; i < 6; ++i) {
    const auto read = formats::ReadPictureImage(ReadFile("g" + std::to_string(i) + ".til"));
    ASSERT_EQ(read.error, formats::TileError::None);
    EXPECT_EQ(read.image.At(0, 0), grid.At(i % 3 * 16, i / 3 * 16)) << i;
  }
  // Seventy images are numbered 00..69, so their names sort in grid order.
  WriteFile("sheet.png", IndexedPng(Pattern(40, 28)));
  ASSERT_EQ(Run({"sheet.png", "s.til", "--tile", "4x4"}), 0) << err_.str();
  EXPECT_TRUE(fs::exists(dir_ / "s00.til"));
  EXPECT_TRUE(fs::exists(dir_ / "s69.til"));
}

// An output that is a symbolic link is written through it: the link stays and the file
// it names gets the new bytes; an output that cannot be written says why.
TEST_F(ConvertTest, OutputsAreWrittenThroughLinksAndRefusalsSayWhy) {
  const TileImage tile = Pattern(8, 8);
  WriteFile("t.png", IndexedPng(tile));
  fs::create_directories(dir_ / "project");
  WriteFile("project/t.til", "old");
  fs::create_symlink("project/t.til", dir_ / "t.til");
  fs::create_symlink("../project/new.til", dir_ / "project" / "next.til");  // a link to no file yet
  ASSERT_EQ(Run({"t.png", "t.til"}), 0) << err_.str();
  ASSERT_EQ(Run({"t.png", "project/next.til"}), 0) << err_.str();
  for (const char* name : {"t.til", "project/next.til"}) EXPECT_TRUE(fs::is_symlink(dir_ / name)) << name;
  for (const char* name : {"project/t.til", "project/new.til"}) {
    const auto read = formats::ReadPictureImage(ReadFile(name));
    ASSERT_EQ(read.error, formats::TileError::None) << name;
    EXPECT_EQ(read.image.pixels, tile.pixels) << name;
  }

  fs::create_directories(dir_ / "folder.til");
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
  fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  for (const auto& c : cases) {
    if (c.out.starts_with("locked") && ::geteuid() == 0) continue;  // root writes anywhere
    EXPECT_EQ(Run({"t.png", c.out}), 1);
    EXPECT_EQ(err_.str(), "tilka-convert: " + c.out + ": cannot be written: " + c.says + "\n");
  }
  fs::permissions(dir_ / "locked", fs::perms::owner_all);
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.til"));
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

TEST_F(ConvertTest, MapTilesFollowTheMapEditorsChoice) {
  MakeTileDir(3);
  WriteFile("art/BGTILE.TIL", formats::FormatTileFile(Pattern(16, 16)));  // the wallpaper: left out
  WriteFile("art/wide.til", formats::FormatTileFile(Pattern(32, 8)));     // same length, wrong shape
  WriteFile("art/small.til", formats::FormatTileFile(Pattern(8, 8)) + std::string(273 - 81, '\0'));
  WriteFile("art/Big.TIL", formats::FormatTileFile(Pattern(16, 16, 9)));  // upper case, sorted as "big.til"
  WriteFile("art/note.txt", "not a tile");
  const auto set = convert::ReadMapTiles("MapMaker.inf");
  ASSERT_EQ(set.tiles.size(), 5u);
  EXPECT_EQ(set.tiles[0].pixels, Pattern(16, 16, 9).pixels);  // big, small, ta, tb, tc
  EXPECT_EQ(set.tiles[1].At(7, 7), Pattern(8, 8).At(7, 7));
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
  WriteFile("two-sets.tmx", tmxHead + tileset + tileset + layer + "</map>");
  WriteFile("base64.tmx",
            tmxHead + tileset +
                "<layer width=\"2\" height=\"1\"><data encoding=\"base64\">AQ==</data></layer></map>");
  WriteFile(
      "xmldata.tmx",
      tmxHead + tileset + "<layer width=\"2\" height=\"1\"><data><tile gid=\"1\"/></data></layer></map>");
  WriteFile("objects.tmx", tmxHead + tileset + layer + "<objectgroup/></map>");
  WriteFile("flipped.tmx",
            tmxHead + tileset +
                "<layer width=\"2\" height=\"1\"><data encoding=\"csv\">2147483649,1</data></layer></map>");
  WriteFile("short.tmx", tmxHead + tileset +
                             "<layer width=\"2\" height=\"1\"><data encoding=\"csv\">1</data></layer></map>");
  WriteFile("broken.tmx", tmxHead + tileset + "<layer");
  WriteFile("ragged.csv", "1,2,3\r\n4,5\r\n");
  WriteFile("big.png", IndexedPng(Pattern(100, 61)));
  WriteFile("wide.png", IndexedPng(Pattern(61, 10)));
  WriteFile("tiny.png", IndexedPng(Pattern(1, 5)));
  WriteFile("cut.png", IndexedPng(Pattern(8, 8)).substr(0, 60));
  WriteFile("odd.png", IndexedPng(Pattern(20, 20)));
  TileImage four = Pattern(4, 4);
  for (auto& p : four.pixels) p %= 16;
  WriteFile("sixteen.png", IndexedPng(four, 16));
  WriteFile("offpalette.png", RgbaPng(1, 1, {1, 2, 3, 255}));
  WriteFile("short.qbf", std::string(700, 'x'));
  WriteFile("bad.gpl", "GIMP Palette\n1 2\n");
  WriteFile("bad.jasc", "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n");
  WriteFile("bad.hex", "12345g\n");
  WriteFile("bad.bdf", "STARTFONT 2.1\nSTARTCHAR A\nENCODING 65\nBBX 8 8 0 0\nBITMAP\nZZ\nENDCHAR\n");
  WriteFile("bad.til", std::string("\xFD\0\0\0\0\xFF\0", 7));
  WriteFile("ask.inf", "!");
  WriteFile("nodir.inf", formats::FormatSettings({"gone", 16, "*.til"}));
  WriteFile("out.map", "old");

  struct Case {
    std::vector<std::string> args;
    std::string file, says;
  } cases[] = {
      {{"two-layers.tmx", "out.map"}, "two-layers.tmx", "several layers"},
      {{"two-sets.tmx", "out.map"}, "two-sets.tmx", "several tilesets"},
      {{"base64.tmx", "out.map"}, "base64.tmx", "encoded as base64"},
      {{"xmldata.tmx", "out.map"}, "xmldata.tmx", "encoded as XML"},
      {{"objects.tmx", "out.map"}, "objects.tmx", "<objectgroup>"},
      {{"flipped.tmx", "out.map"}, "flipped.tmx", "flipped tiles"},
      {{"short.tmx", "out.map"}, "short.tmx", "1 cells for a map of 2x1"},
      {{"broken.tmx", "out.map"}, "broken.tmx", "line 2:"},
      {{"ragged.csv", "out.map"}, "ragged.csv", "row 2 holds 2 cells"},
      {{"big.png", "out.til"}, "big.png", "100x61 is too large"},
      {{"wide.png", "out.til"}, "wide.png", "61x10 is outside"},
      {{"tiny.png", "out.til"}, "tiny.png", "1x5 is outside"},
      {{"cut.png", "out.til"}, "cut.png", "damaged PNG"},
      {{"odd.png", "out.til", "--tile", "16x16"}, "odd.png", "not a whole number of 16x16"},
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
    EXPECT_NE(Run(c.args), 0) << c.says;
    const std::string err = err_.str();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("tilka-convert: " + c.file), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  EXPECT_EQ(ReadFile("out.map"), "old");
  for (const char* name :
       {"out.til", "out.pal", "out.png", "out.bdf", "out.qbf", "out.tmx", "out.gpl", "out.sht"})
    EXPECT_FALSE(fs::exists(dir_ / name)) << name;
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
  const std::map<std::string, std::string> target = {{".til", "o.png"}, {".sht", "o.png"}, {".png", "o.til"},
                                                     {".pal", "o.gpl"}, {".gpl", "o.pal"}, {".hex", "o.pal"},
                                                     {".map", "o.tmx"}, {".tmx", "o.map"}, {".csv", "o.map"},
                                                     {".qbf", "o.bdf"}, {".bdf", "o.qbf"}};
  std::mt19937 random(11);
  for (const auto& [name, bytes] : samples) {
    const std::string out = target.at(fs::path(name).extension().string());
    for (int trial = 0; trial < 40; ++trial) {
      std::string damaged = bytes;
      if (trial % 2) {
        damaged.resize(random() % (bytes.size() + 1));
      } else {
        for (int k = 0; k < 3; ++k) damaged[random() % damaged.size()] = char(random());
      }
      WriteFile(name, damaged);
      const int status = Run({name, out, "--settings", "MapMaker.inf"});
      EXPECT_TRUE(status == 0 || status == 1) << name;
      if (status == 1) {
        EXPECT_NE(err_.str().find(name), std::string::npos) << err_.str();
      }
    }
  }
}

// --- the program itself ------------------------------------------------------------------

struct ProgramRun {
  int status;
  std::string err;
};

ProgramRun RunProgram(const std::string& args) {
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
  EXPECT_EQ(ReadFile("b.til"), ReadFile("a.til"));

  WriteFile("b.til", "old");
  WriteFile("bad.png", "\x89PNG\r\n\x1A\n broken");
  run = RunProgram("bad.png b.til");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tilka-convert: bad.png: damaged PNG image\n");
  EXPECT_EQ(ReadFile("b.til"), "old");

  run = RunProgram("a.til");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

}  // namespace
}  // namespace tilka::test
