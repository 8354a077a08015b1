// fonts.cpp -- the 732-byte font to and from BDF and PNG sheets.
#include "tools/convert/fonts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "formats/pngbytes.h"
#include "tools/convert/tiles.h"

namespace tilka::convert {

namespace {

constexpr int kCell = 8;
constexpr int kSheetColumns = 16;
constexpr int kSheetRows = 6;  // codes 32..127, of which 124..127 stay empty

// Row r of code c, or nothing for the rows the font does not hold (123's rows 4..7).
std::uint8_t* Row(FontBytes& font, int code, int r) {
  const std::size_t at = std::size_t(code - kFontFirst) * 8 + std::size_t(r);
  return at < font.size() ? &font[at] : nullptr;
}
std::uint8_t RowOf(const FontBytes& font, int code, int r) {
  const std::size_t at = std::size_t(code - kFontFirst) * 8 + std::size_t(r);
  return at < font.size() ? font[at] : 0;
}

// Bit 0 leftmost in the font, the high bit leftmost in BDF.
std::uint8_t Mirrored(std::uint8_t b) {
  std::uint8_t m = 0;
  for (int i = 0; i < 8; ++i)
    if (b & (1 << i)) m = std::uint8_t(m | (0x80 >> i));
  return m;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  while (true) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const std::size_t end = line.find_first_of(" \t");
    words.push_back(line.substr(0, end));
    if (end == std::string_view::npos) break;
    line.remove_prefix(end);
  }
  return words;
}

bool Integer(std::string_view word, long& v, int base = 10) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v, base);
  return ec == std::errc() && end == word.data() + word.size();
}

FontBytes ReadBdf(const std::string& name, const std::string& text, Result& result) {
  std::istringstream in(text);
  std::string line;
  std::size_t lineNumber = 0;
  auto refuse = [&](const std::string& what) {
    Refuse(name, "line " + std::to_string(lineNumber) + ": " + what);
  };
  if (!std::getline(in, line) || !line.starts_with("STARTFONT")) Refuse(name, "not a BDF font");
  ++lineNumber;
  FontBytes font{};
  long ascent = -1, boxHeight = 8, boxY = 0;
  long code = -1, w = 0, h = 0, xoff = 0, yoff = 0;
  bool inBitmap = false;
  int row = 0;
  int outside = 0, cut = 0, glyphs = 0;
  bool cutHere = false;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto words = Words(line);
    if (words.empty()) continue;
    const std::string_view key = words[0];
    long a = 0, b = 0, c = 0, d = 0;
    if (inBitmap) {
      if (key == "ENDCHAR") {
        inBitmap = false;
        if (row < h) refuse("the glyph has fewer rows than its BBX");
        if (cutHere) ++cut;
        continue;
      }
      // Up to 16 hex digits: a row of the widest glyph taken, 60 pixels, in whole bytes.
      std::uint64_t bits = 0;
      const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), bits, 16);
      if (key.size() > 16 || ec != std::errc() || end != key.data() + key.size())
        refuse("a bitmap row that is not hex digits");
      if (row >= h) refuse("the glyph has more rows than its BBX");
      if (code >= kFontFirst && code <= kFontLast) {
        const long baseline = ascent >= 0 ? ascent : boxHeight + boxY;
        const long y = baseline - (yoff + h) + row;
        const long bitsWide = long(key.size()) * 4;
        for (long x = 0; x < w && x < bitsWide; ++x) {
          if (!(bits >> (bitsWide - 1 - x) & 1)) continue;
          const long col = xoff + x;
          std::uint8_t* target =
              (y >= 0 && y < 8 && col >= 0 && col < 8) ? Row(font, int(code), int(y)) : nullptr;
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
    } else if (key == "FONTBOUNDINGBOX" && words.size() == 5 && Integer(words[2], b) &&
               Integer(words[4], d)) {
      boxHeight = b;
      boxY = d;
    } else if (key == "STARTCHAR") {
      code = -1;
      w = h = xoff = yoff = 0;
      cutHere = false;
    } else if (key == "ENCODING") {
      if (words.size() < 2 || !Integer(words[1], code)) refuse("ENCODING without a number");
    } else if (key == "BBX") {
      if (words.size() != 5 || !Integer(words[1], a) || !Integer(words[2], b) || !Integer(words[3], c) ||
          !Integer(words[4], d) || a < 0 || b < 0 || a > 60 || b > 60)
        refuse("BBX is not a width, a height and two offsets");
      w = a, h = b, xoff = c, yoff = d;
    } else if (key == "BITMAP") {
      inBitmap = true;
      row = 0;
      ++glyphs;
      if (code < kFontFirst || code > kFontLast) ++outside;
    } else if (key == "ENDFONT") {
      break;
    }
  }
  if (inBitmap) Refuse(name, "ends inside a glyph");
  if (glyphs == 0) Refuse(name, "holds no glyphs");
  if (outside > 0)
    result.notes.push_back(name + ": " + std::to_string(outside) +
                           " characters outside codes 32..123 left out");
  if (cut > 0)
    result.notes.push_back(name + ": " + std::to_string(cut) +
                           " glyphs cut to 8x8 (pixels outside the cell or rows 4..7 of code 123 left out)");
  return font;
}

FontBytes ReadSheet(const std::string& name, const std::string& bytes) {
  const formats::PngPicture png = DecodeOrRefuse(name, bytes, std::size_t(1) << 20);
  if (png.width != kSheetColumns * kCell || png.height != kSheetRows * kCell)
    Refuse(name, "a font sheet is 128x48 (16x6 glyphs of 8x8), not " + std::to_string(png.width) + "x" +
                     std::to_string(png.height));
  FontBytes font{};
  for (int code = kFontFirst; code <= kFontLast; ++code)
    for (int r = 0; r < 8; ++r) {
      std::uint8_t* target = Row(font, code, r);
      if (!target) continue;
      for (int col = 0; col < 8; ++col) {
        const std::size_t x = std::size_t((code - kFontFirst) % kSheetColumns * kCell + col);
        const std::size_t y = std::size_t((code - kFontFirst) / kSheetColumns * kCell + r);
        const std::size_t i = y * std::size_t(png.width) + x;
        bool ink = false;
        if (png.indexed) {
          ink = png.pixels[i] != 0;
        } else {
          const std::uint8_t* p = &png.pixels[i * 4];
          ink = p[3] >= 128 && (p[0] + p[1] + p[2]) >= 3 * 128;
        }
        if (ink) *target = std::uint8_t(*target | (1 << col));
      }
    }
  return font;
}

}  // namespace

FontBytes ReadFont(const std::string& name, const std::string& bytes, Kind from, Result& result) {
  if (from == Kind::Bdf) return ReadBdf(name, bytes, result);
  if (from == Kind::Png) return ReadSheet(name, bytes);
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
    const std::string family = std::filesystem::path(outName).stem().string();
    bdf << "STARTFONT 2.1\nFONT -tilka-" << family << "-medium-r-normal--8-80-75-75-c-60-iso10646-1\n"
        << "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\n"
        << "ENDPROPERTIES\nCHARS " << (kFontLast - kFontFirst + 1) << "\n";
    char hex[4];
    for (int code = kFontFirst; code <= kFontLast; ++code) {
      // The suite draws a character every 6 pixels.
      bdf << "STARTCHAR U+" << std::uppercase << std::hex << code << std::dec << "\nENCODING " << code
          << "\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 8 8 0 0\nBITMAP\n";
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
