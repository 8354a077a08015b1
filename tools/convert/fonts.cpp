// fonts.cpp -- the 732-byte font to and from BDF and PNG sheets.
#include "tools/convert/fonts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "formats/pngbytes.h"
#include "tools/convert/tiles.h"

namespace tilka::convert {

namespace {

// The sheet is 16 x 6 cells of 8 pixels, 128 x 48 in all, with code 32 at the top left. Code c
// sits in column (c - 32) % 16 and row (c - 32) / 16: code 65 gives 33, so column 1, row 2, with
// its first pixel at (8, 16).
constexpr int kCell = 8;
constexpr int kSheetColumns = 16;
constexpr int kSheetRows = 6;  // codes 32..127, of which 124..127 stay empty

// Row r of code c, or nothing for the rows the font does not hold (123's rows 4..7).
std::uint8_t* Row(FontBytes& font, int code, int r) {
  // Each code takes eight bytes from code 32 on, so code 65 holds bytes 264..271. Code 123 starts
  // at byte 728, and its rows 4..7 would be bytes 732..735, past the end of the array.
  const std::size_t at = std::size_t(code - kFontFirst) * 8 + std::size_t(r);
  return at < font.size() ? &font[at] : nullptr;
}
// The reading twin of Row gives 0 for rows the font does not hold, so the writers can go through
// eight rows of each code, 123 included, without a case of their own.
std::uint8_t RowOf(const FontBytes& font, int code, int r) {
  const std::size_t at = std::size_t(code - kFontFirst) * 8 + std::size_t(r);
  return at < font.size() ? font[at] : 0;
}

// Bit 0 leftmost in the font, the high bit leftmost in BDF.
std::uint8_t Mirrored(std::uint8_t b) {
  // Bit i moves to bit 7 - i: 0x01 becomes 0x80 and 0x06 becomes 0x60. Mirroring twice gives the
  // byte back.
  std::uint8_t m = 0;
  for (int i = 0; i < 8; ++i)
    if (b & (1 << i)) m = std::uint8_t(m | (0x80 >> i));
  return m;
}

// The words are views into the caller's line and die when that line is changed, so ReadBdf splits
// again after each getline and copies out the numbers it keeps.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  while (true) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    // For the last word of a line `end` is npos: substr then takes the rest, and the loop must
    // stop before remove_prefix, which may not go past the view's size.
    const std::size_t end = line.find_first_of(" \t");
    words.push_back(line.substr(0, end));
    if (end == std::string_view::npos) break;
    line.remove_prefix(end);
  }
  return words;
}

// The whole word must be used up: "12x" is refused, and so is "+5", since from_chars takes no plus
// sign. After a refusal v may still hold the digits that were read, so callers use it only on
// success.
bool Integer(std::string_view word, long& v, int base = 10) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v, base);
  return ec == std::errc() && end == word.data() + word.size();
}

// The widest and tallest glyph read: rows of 60 pixels fit the 16 hex digits taken.
constexpr long kMaxGlyphSide = 60;

// Reads the font line by line in two states: between glyphs a line is a keyword, inside a BITMAP
// it is a row of hex digits until ENDCHAR. ENCODING and BBX set the code and box that the
// following rows are placed by, so they have to be known when BITMAP comes.
FontBytes ReadBdf(const std::string& name, const std::string& text, const Options& options, Result& result) {
  std::istringstream in(std::string(WithoutBom(text)));
  std::string line;
  std::size_t lineNumber = 0;
  auto refuse = [&](const std::string& what) {
    Refuse(name, "line " + std::to_string(lineNumber) + ": " + what);
  };
  if (!std::getline(in, line) || !line.starts_with("STARTFONT")) Refuse(name, "not a BDF font");
  ++lineNumber;
  FontBytes font{};
  // -1 marks an ascent or descent the file has not given; the first BITMAP then derives it from
  // the bounding box, whose own defaults are 8 rows from offset 0.
  long ascent = -1, descent = -1, boxHeight = 8, boxY = 0;
  long bottom = -1;                  // the cell row of the font's lowest row, fixed at the first glyph
  std::map<long, std::size_t> seen;  // code -> the line of its ENCODING
  long code = -1, w = 0, h = 0, xoff = 0, yoff = 0;
  bool inBitmap = false;
  int row = 0;
  int outside = 0, cut = 0, glyphs = 0;
  bool cutHere = false;
  while (std::getline(in, line)) {
    ++lineNumber;
    // getline leaves the carriage return of a CR LF line in place; it would become part of the
    // last word and make Integer fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto words = Words(line);
    if (words.empty()) continue;
    const std::string_view key = words[0];
    long a = 0, b = 0, c = 0, d = 0;
    // This state is tested before the keywords because inside a bitmap a word is data, whatever it
    // spells.
    if (inBitmap) {
      if (key == "ENDCHAR") {
        inBitmap = false;
        // Rows of a glyph that is left out are passed by uncounted, so `row` stays 0 for it;
        // without the range test such a glyph would be refused as too short.
        if (row < h && code >= kFontFirst && code <= kFontLast)
          refuse("the glyph has fewer rows than its BBX");
        if (cutHere) ++cut;
        continue;
      }
      // A glyph left out is passed by, whatever its size.
      if (code < kFontFirst || code > kFontLast) continue;
      // Up to 16 hex digits: a row of the widest glyph taken, 60 pixels, in whole bytes.
      std::uint64_t bits = 0;
      const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), bits, 16);
      // The length is tested as well as the parse, since leading zeros let more than 16 digits fit
      // the 64-bit value. With 16 digits at most, bitsWide is at most 64 and the shifts below stay
      // within the value.
      if (key.size() > 16 || ec != std::errc() || end != key.data() + key.size())
        refuse("a bitmap row that is not hex digits");
      if (row >= h) refuse("the glyph has more rows than its BBX");
      // The glyph's lowest row lies yoff above the baseline. With bottom 7 and descent 2, six rows
      // at offset 0 start at 7 - 2 - 6 + 1 = 0 and fill rows 0..5; six rows at offset -2 fill rows
      // 2..7.
      if (code >= kFontFirst && code <= kFontLast) {
        // The font's descent ends at the cell's bottom row; its baseline lies above that.
        const long y = bottom - descent - (yoff + h) + 1 + row;
        const long bitsWide = long(key.size()) * 4;
        // BDF rows are padded on the right to whole bytes, so x counts from the highest bit
        // written: for "A0" x = 0 tests bit 7 and x = 2 bit 5. Padding beyond w is not looked at,
        // and digits missing on the right count as blank.
        for (long x = 0; x < w && x < bitsWide; ++x) {
          if (!(bits >> (bitsWide - 1 - x) & 1)) continue;
          const long col = xoff + x;
          std::uint8_t* target =
              (y >= 0 && y < 8 && col >= 0 && col < 8) ? Row(font, int(code), int(y)) : nullptr;
          // Only set pixels reach this point, so a large box whose overhang is blank does not
          // count as cut.
          if (target)
            *target = std::uint8_t(*target | (1 << col));
          else
            cutHere = true;
        }
      }
      ++row;
      continue;
    }
    if (key == "FONT_ASCENT" && words.size() > 1 && Integer(words[1], a)) {
      ascent = a;
    } else if (key == "FONT_DESCENT" && words.size() > 1 && Integer(words[1], a)) {
      descent = a;
    } else if (key == "FONTBOUNDINGBOX" && words.size() == 5 && Integer(words[2], b) &&
               Integer(words[4], d)) {
      boxHeight = b;
      boxY = d;
    } else if (key == "STARTCHAR") {
      // A glyph without an ENCODING keeps code -1 and is left out, instead of taking over the code
      // and box of the glyph before it.
      code = -1;
      w = h = xoff = yoff = 0;
      cutHere = false;
    } else if (key == "ENCODING") {
      if (words.size() < 2 || !Integer(words[1], code)) refuse("ENCODING without a number");
      // Only the codes kept must be unique; the others are left out whatever they hold.
      if (code >= kFontFirst && code <= kFontLast) {
        const auto [at, fresh] = seen.emplace(code, lineNumber);
        if (!fresh)
          refuse("code " + std::to_string(code) + " has a glyph already (line " + std::to_string(at->second) +
                 "); a font holds one glyph a code");
      }
    } else if (key == "BBX") {
      if (words.size() != 5 || !Integer(words[1], a) || !Integer(words[2], b) || !Integer(words[3], c) ||
          !Integer(words[4], d) || a < 0 || b < 0)
        refuse("BBX is not a width, a height and two offsets");
      const bool kept = code >= kFontFirst && code <= kFontLast;
      if (kept && (a > kMaxGlyphSide || b > kMaxGlyphSide))
        refuse("the glyph of code " + std::to_string(code) + " is " + std::to_string(a) + "x" +
               std::to_string(b) + " pixels; glyphs of up to " + std::to_string(kMaxGlyphSide) + "x" +
               std::to_string(kMaxGlyphSide) + " are read (and cut to the suite's 8x8 cells)");
      w = a, h = b, xoff = c, yoff = d;
    } else if (key == "BITMAP") {
      // The vertical placing is settled once, at the first BITMAP, when the header's properties
      // have been read; `bottom` turning from -1 to 7 marks it done.
      if (bottom < 0) {
        // A bounding box of height 10 at offset -2 gives ascent 8 and descent 2, ten rows in all.
        // With --crop the cell ends at the descent, so the two topmost rows fall on y = -2 and -1
        // and are cut.
        if (ascent < 0) ascent = boxHeight + boxY;
        if (descent < 0) descent = std::max(0L, -boxY);
        const long height = ascent + descent;
        if (height > 8 && !options.crop)
          Refuse(name, "a font " + std::to_string(height) + " rows high (ascent " + std::to_string(ascent) +
                           ", descent " + std::to_string(descent) +
                           "); the suite's font has 8 rows: --crop keeps the 8 that end at the bottom of "
                           "its descent");
        bottom = 7;
      }
      inBitmap = true;
      row = 0;
      ++glyphs;
      if (code < kFontFirst || code > kFontLast) ++outside;
    } else if (key == "ENDFONT") {
      break;
    }
  }
  if (inBitmap) Refuse(name, "ends inside a glyph");
  // Glyphs left out are counted here too: a font with none of the codes 32..123 is not refused but
  // gives a blank font and the note below.
  if (glyphs == 0) Refuse(name, "holds no glyphs");
  if (outside > 0)
    result.notes.push_back(name + ": " + std::to_string(outside) +
                           " characters outside codes 32..123 left out");
  if (cut > 0)
    result.notes.push_back(name + ": " + std::to_string(cut) +
                           " glyphs cut to 8x8 (pixels outside the cell or rows 4..7 of code 123 left out)");
  return font;
}

// A pixel of a sheet as a colour to tell ink from background: transparent pixels are one
// colour whatever their RGB.
std::uint32_t SheetColour(const formats::PngPicture& png, std::size_t i) {
  // The value 1 << 24 lies above every 24-bit colour, so a transparent pixel never equals an
  // opaque one, black included. An index without an alpha entry is opaque, and one beyond the
  // palette counts as black.
  if (png.indexed) {
    const std::uint8_t index = png.pixels[i];
    if (index < png.alpha.size() && png.alpha[index] < 128) return 1u << 24;
    if (index < png.palette.size()) {
      const auto& c = png.palette[index];
      return std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2];
    }
    return 0;
  }
  const std::uint8_t* p = &png.pixels[i * 4];
  if (p[3] < 128) return 1u << 24;
  return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

FontBytes ReadSheet(const std::string& name, const std::string& bytes, const Options& options) {
  const formats::PngPicture png = DecodeOrRefuse(name, bytes, std::size_t(1) << 20);
  if (png.width != kSheetColumns * kCell || png.height != kSheetRows * kCell)
    Refuse(name, "a font sheet is 128x48 (16x6 glyphs of 8x8), not " + std::to_string(png.width) + "x" +
                     std::to_string(png.height));
  // The background: the colour of the sheet's corners when they agree, else the colour of
  // most pixels; every other colour is ink, whether light on dark or dark on light.
  const std::size_t w = std::size_t(png.width), h = std::size_t(png.height);
  // The corners lie in the cells of codes 32, 47, 112 and 127. A glyph that inks its own corner
  // makes them disagree, and then the pixels are counted instead.
  const std::uint32_t corners[] = {SheetColour(png, 0), SheetColour(png, w - 1),
                                   SheetColour(png, (h - 1) * w), SheetColour(png, h * w - 1)};
  std::uint32_t background = corners[0];
  if (std::count(std::begin(corners), std::end(corners), corners[0]) != 4) {
    std::map<std::uint32_t, std::size_t> counts;
    for (std::size_t i = 0; i < w * h; ++i) ++counts[SheetColour(png, i)];
    // On a tie max_element keeps the first entry, which in this ordered map is the lowest colour
    // value.
    background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                   return a.second < b.second;
                 })->first;
  }
  FontBytes font{};
  for (int code = kFontFirst; code <= kFontLast; ++code)
    for (int r = 0; r < 8; ++r) {
      std::uint8_t* target = Row(font, code, r);
      // Code 123's rows 4..7 have no byte to go to; ink there, like ink in the cells of 124..127,
      // is dropped without a note.
      if (!target) continue;
      for (int col = 0; col < 8; ++col) {
        const std::size_t x = std::size_t((code - kFontFirst) % kSheetColumns * kCell + col);
        const std::size_t y = std::size_t((code - kFontFirst) / kSheetColumns * kCell + r);
        // The second != works as an exclusive or: with --invert the pixels of the background's
        // colour become the ink and the others the paper.
        const bool ink = (SheetColour(png, y * w + x) != background) != options.invert;
        if (ink) *target = std::uint8_t(*target | (1 << col));
      }
    }
  return font;
}

// A BDF family name of printable ASCII without the characters an XLFD name gives a
// meaning ('-', '?', '*', ',', '"'); "Tilka" when nothing is left.
std::string FamilyName(const std::string& outName) {
  // Takes the output's name without directory and extension, so "out/my-font.bdf" gives "myfont".
  // Bytes outside printable ASCII go one by one, so a UTF-8 letter leaves nothing behind.
  std::string family;
  for (unsigned char c : std::filesystem::path(outName).stem().string())
    if (c >= 0x20 && c < 0x7F && std::string_view("-?*,\"").find(char(c)) == std::string_view::npos)
      family += char(c);
  const std::size_t start = family.find_first_not_of(' ');
  if (start == std::string::npos) return "Tilka";
  family = family.substr(start, family.find_last_not_of(' ') - start + 1);
  return family;
}

}  // namespace

FontBytes ReadFont(const std::string& name, const std::string& bytes, Kind from, const Options& options,
                   Result& result) {
  if (from == Kind::Bdf) return ReadBdf(name, bytes, options, result);
  if (from == Kind::Png) return ReadSheet(name, bytes, options);
  // A longer file is accepted and its further bytes are ignored; a shorter one must be refused
  // before copy_n reads past its end.
  if (bytes.size() < kFontBytes)
    Refuse(name, "a font is 732 bytes; this file holds " + std::to_string(bytes.size()));
  FontBytes font{};
  std::copy_n(bytes.begin(), kFontBytes, font.begin());
  return font;
}

void WriteFont(const FontBytes& font, const std::string& outName, Kind to, Result& result) {
  std::string out;
  if (to == Kind::Bdf) {
    std::ostringstream bdf;
    // Monospaced: every glyph advances 6 pixels, as the suite draws them, while its
    // 8 x 8 box may reach into the next cell.
    const std::string family = FamilyName(outName);
    // Ascent 8, descent 0 and a BBX of 8 8 0 0 for each glyph make ReadBdf place row r at 7 - 0 -
    // 8 + 1 + r = r, so a written font reads back with the same rows.
    bdf << "STARTFONT 2.1\nFONT -Tilka-" << family << "-Medium-R-Normal--8-80-75-75-M-60-ISO10646-1\n"
        << "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 16\nFOUNDRY \"Tilka\"\nFAMILY_NAME \""
        << family
        << "\"\nWEIGHT_NAME \"Medium\"\nSLANT \"R\"\nSETWIDTH_NAME \"Normal\"\nADD_STYLE_NAME \"\"\n"
        << "PIXEL_SIZE 8\nPOINT_SIZE 80\nRESOLUTION_X 75\nRESOLUTION_Y 75\nSPACING \"M\"\nAVERAGE_WIDTH 60\n"
        << "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nFONT_ASCENT 8\nFONT_DESCENT 0\n"
        << "ENDPROPERTIES\nCHARS " << (kFontLast - kFontFirst + 1) << "\n";
    char hex[4];
    for (int code = kFontFirst; code <= kFontLast; ++code) {
      // The suite draws a character every 6 pixels.
      bdf << "STARTCHAR U+" << std::uppercase << std::hex << code << std::dec << "\nENCODING " << code
          << "\nSWIDTH 720 0\nDWIDTH 6 0\nBBX 8 8 0 0\nBITMAP\n";
      // Eight rows are written for code 123 too, the last four as 00, because a glyph with fewer
      // rows than its BBX is malformed and ReadBdf would refuse it.
      for (int r = 0; r < 8; ++r) {
        std::snprintf(hex, sizeof hex, "%02X", Mirrored(RowOf(font, code, r)));
        bdf << hex << "\n";
      }
      bdf << "ENDCHAR\n";
    }
    bdf << "ENDFONT\n";
    out = bdf.str();
  } else if (to == Kind::Png) {
    formats::TileImage sheet{.width = kSheetColumns * kCell, .height = kSheetRows * kCell, .pixels = {}};
    // Index 0 is the black paper and 1 the white ink; the cells of codes 124..127 are not drawn
    // and stay paper.
    sheet.pixels.assign(std::size_t(sheet.width * sheet.height), 0);
    for (int code = kFontFirst; code <= kFontLast; ++code)
      for (int r = 0; r < 8; ++r)
        for (int col = 0; col < 8; ++col)
          if (RowOf(font, code, r) & (1 << col)) {
            const int x = (code - kFontFirst) % kSheetColumns * kCell + col;
            const int y = (code - kFontFirst) / kSheetColumns * kCell + r;
            sheet.pixels[std::size_t(y * sheet.width + x)] = 1;
          }
    const std::vector<formats::Rgb8> inkOnPaper = {{0, 0, 0}, {255, 255, 255}};
    out = formats::EncodeIndexedPng(sheet.pixels, sheet.width, sheet.height, inkOnPaper);
  } else {
    out.assign(font.begin(), font.end());
  }
  result.files.push_back({outName, std::move(out)});
}

}  // namespace tilka::convert
