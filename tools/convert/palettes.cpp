// palettes.cpp -- palettes to and from the suite's forms.
#include "tools/convert/palettes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "formats/textnumbers.h"
#include "tools/convert/tiles.h"

namespace tilka::convert {

namespace {

using Colour8 = formats::Rgb8;

// Only the writer depends on this size: ReadSwatch takes an indexed PNG's palette straight from
// its entries, not from the squares.
constexpr int kSwatchCell = 8;  // each colour a square of 8 x 8 pixels, 16 to a row

// Splits at CR, LF or CR LF. The lines are views into the caller's text, which must outlive them.
// Blank lines are kept, so that index + 1 is the line number RefuseLine reports: "a\r\n\r\nb"
// gives "a", "" and "b". A line end at the very end adds no further empty line.
std::vector<std::string_view> Lines(std::string_view text) {
  text = WithoutBom(text);
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    // The last line has no line end; without this stop the position arithmetic below would run on
    // npos.
    if (end == std::string_view::npos) break;
    // CR LF goes as one line end; taken singly it would add an empty line after each line and put
    // the line numbers out.
    text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
  }
  return lines;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Takes the zero-based index of a line and reports it counted from 1.
[[noreturn]] void RefuseLine(const std::string& name, std::size_t line, const std::string& what) {
  Refuse(name, "line " + std::to_string(line + 1) + ": " + what);
}

// Three decimal components 0..255 separated by blanks at the start of line i; the rest
// (a colour's name) is left. A number out of range is refused, not clipped.
bool ThreeNumbers(const std::string& name, std::size_t i, std::string_view line, Colour8& rgb) {
  // Components are stored as they are read, so after a false return rgb may be half filled; both
  // callers refuse the file then.
  for (auto& v : rgb) {
    line = Trim(line);
    long n = -1;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), n);
    // from_chars takes a minus sign, so "-5" arrives here as a number and gets the range message,
    // while "x" falls through to the plain false below. On overflow `end` still stands after the
    // last digit, so the message shows the whole number.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && (n < 0 || n > 255)))
      RefuseLine(name, i, std::string(line.substr(0, std::size_t(end - line.data()))) + " is outside 0..255");
    if (ec != std::errc()) return false;
    v = std::uint8_t(n);
    line.remove_prefix(std::size_t(end - line.data()));
  }
  // The third number must end at a blank or the line's end: "255 0 0 Red" passes, "255 0 0Red"
  // does not.
  return line.empty() || line.front() == ' ' || line.front() == '\t';
}

// The suite's text form holds 6-bit values: a number outside 0..63 is refused with its
// line rather than clipped or masked by the display.
void CheckTextPalette(const std::string& name, std::string_view text) {
  // Only looks and refuses; the values themselves are parsed later by ParsePaletteFile. Fields
  // that are no numbers are passed over here.
  const auto lines = Lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    while (!line.empty()) {
      const std::size_t start = line.find_first_not_of(" \t,");
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
      // find_first_of gives npos for the last field of a line, which the minimum turns into the
      // rest of the line.
      const std::size_t len = std::min(line.find_first_of(" \t,"), line.size());
      const std::string_view field = line.substr(0, len);
      // Read and rounded as the palette reader does, so that what it would clip is refused.
      const auto v = formats::FieldNumber(field);
      // The test is on the rounded value: 63.4 rounds to 63 and passes, 63.6 rounds to 64 and is
      // refused, -0.4 rounds to zero and passes.
      if (v && (std::nearbyint(*v) < 0 || std::nearbyint(*v) > 63))
        RefuseLine(name, i, std::string(field) + " is outside 0..63, the range of a 6-bit colour component");
      line.remove_prefix(len);
    }
  }
}

// The word form's values too are 6-bit: one outside 0..63 is refused with its colour,
// not clipped, as in the text form.
void CheckWordPalette(const std::string& name, std::string_view bytes) {
  // Indexes bytes up to 1,535 without a length check, so it may be called only once PaletteFormOf
  // has said Words, as ReadPalette does.
  constexpr const char* kComponents[] = {"red", "green", "blue"};
  for (std::size_t c = 0; c < 256; ++c)
    for (std::size_t k = 0; k < 3; ++k) {
      // Two bytes a component, three components a colour: green (1) of colour 2 starts at byte (2
      // * 3 + 1) * 2 = 14.
      const std::size_t at = (c * 3 + k) * 2;
      // Low byte first, and signed: the bytes FF FF become -1 and are reported as that, not as
      // 65535.
      const auto word = std::int16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
      if (word < 0 || word > 63)
        Refuse(name, "colour " + std::to_string(c) + ", " + kComponents[k] + ": " + std::to_string(word) +
                         " is outside 0..63 (a file of 1,536 bytes is read as the suite's word form, three "
                         "16-bit words of 0..63 a colour)");
    }
}

// The common end of the readers of 8-bit kinds: they return as many colours as they found, and the
// count is judged here. Too many are refused rather than cut off; too few are filled up. With 16
// colours the note says that 16..255 are black.
formats::PaletteColours SixBitColours(const std::string& name, const std::vector<Colour8>& colours,
                                      Result& result) {
  if (colours.empty()) Refuse(name, "holds no colours");
  if (colours.size() > 256)
    Refuse(name, "holds " + std::to_string(colours.size()) + " colours, more than 256");
  // Zeroed at the start, which is what makes the colours a short file lacks black.
  formats::PaletteColours out{};
  for (std::size_t i = 0; i < colours.size(); ++i)
    for (std::size_t k = 0; k < 3; ++k) out[i][k] = SixBit(colours[i][k]);
  if (colours.size() < 256)
    result.notes.push_back(name + ": holds " + std::to_string(colours.size()) + " colours; colours " +
                           std::to_string(colours.size()) + "..255 are black");
  return out;
}

std::vector<Colour8> ReadGpl(const std::string& name, const std::vector<std::string_view>& lines) {
  // Only the first 12 characters are compared, so whatever follows the mark on that line is
  // accepted.
  if (lines.empty() || lines[0].substr(0, 12) != "GIMP Palette") Refuse(name, "not a GIMP palette");
  std::vector<Colour8> colours;
  bool alpha = false;  // "Channels: RGBA": four numbers a colour, the alpha left out
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    if (line.starts_with("Channels:")) {
      const std::string_view channels = Trim(line.substr(9));
      if (channels != "RGB" && channels != "RGBA")
        RefuseLine(name, i, "channels \"" + std::string(channels) + "\" (RGB and RGBA are read)");
      // Holds for the colour lines after this one; those before it were read as three numbers.
      alpha = channels == "RGBA";
      continue;
    }
    if (line.empty() || line.front() == '#' || line.starts_with("Name:") || line.starts_with("Columns:"))
      continue;
    Colour8 rgb{};
    if (!ThreeNumbers(name, i, line, rgb)) RefuseLine(name, i, "not three numbers 0..255");
    if (alpha) {
      // The fourth number follows the three; ThreeNumbers leaves it with the name.
      std::string_view rest = line;
      // Steps over the three numbers already read. In "10 20 30 255 Red" the rest becomes "20 30
      // 255 Red", then "30 255 Red", then "255 Red", whose number is the alpha. With a number
      // missing, the rest is empty or a name, and the line is refused.
      for (int k = 0; k < 3; ++k) {
        rest = Trim(rest);
        rest.remove_prefix(std::min(rest.size(), rest.find_first_of(" \t")));
      }
      rest = Trim(rest);
      long a = -1;
      const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), a);
      if (ec != std::errc() || a < 0 || a > 255) RefuseLine(name, i, "not four numbers 0..255 (RGBA)");
    }
    colours.push_back(rgb);
  }
  return colours;
}

// The count stands on the third line and the colours start on the fourth. The second line is not
// looked at, so its content never causes a refusal.
std::vector<Colour8> ReadJasc(const std::string& name, const std::vector<std::string_view>& lines) {
  if (lines.size() < 3 || Trim(lines[0]) != "JASC-PAL") Refuse(name, "not a JASC palette");
  int count = -1;
  const std::string_view c = Trim(lines[2]);
  const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), count);
  // The count must fill its whole line: "256x" parses as 256 but leaves `end` short of the line's
  // end.
  if (ec != std::errc() || end != c.data() + c.size() || count < 1)
    RefuseLine(name, 2, "not a count of colours");
  if (count > 256) Refuse(name, "holds " + std::to_string(count) + " colours, more than 256");
  std::vector<Colour8> colours;
  // Stops at the stated count, so lines after the last colour are ignored. A blank line before
  // that is refused, as it holds no three numbers.
  for (std::size_t i = 3; i < lines.size() && colours.size() < std::size_t(count); ++i) {
    Colour8 rgb{};
    if (!ThreeNumbers(name, i, lines[i], rgb)) RefuseLine(name, i, "not three numbers 0..255");
    colours.push_back(rgb);
  }
  if (colours.size() < std::size_t(count))
    Refuse(name,
           "ends after " + std::to_string(colours.size()) + " of its " + std::to_string(count) + " colours");
  return colours;
}

// Sets no limit on the number of colours; SixBitColours refuses an empty list and one above 256.
std::vector<Colour8> ReadHex(const std::string& name, const std::vector<std::string_view>& lines) {
  std::vector<Colour8> colours;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    if (line.empty()) continue;
    const auto colour = HexColour(line);
    if (!colour) RefuseLine(name, i, "not six hex digits");
    colours.push_back(*colour);
  }
  return colours;
}

std::vector<Colour8> ReadSwatch(const std::string& name, const std::string& bytes) {
  const formats::PngPicture png = DecodeOrRefuse(name, bytes, std::size_t(1) << 24);
  // An indexed picture is taken by its palette alone, in palette order; where the colours lie in
  // the picture plays no part.
  if (png.indexed) {
    if (png.palette.size() != 256)
      Refuse(name, "an indexed PNG of " + std::to_string(png.palette.size()) + " colours (bit depth " +
                       std::to_string(png.bitDepth) + "); a swatch holds 256");
    return png.palette;
  }
  if (png.width % 16 != 0 || png.height % 16 != 0)
    Refuse(name, "a true-colour swatch is a grid of 16x16 colours; " + std::to_string(png.width) + "x" +
                     std::to_string(png.height) + " is not");
  std::vector<Colour8> colours;
  // Each colour is sampled at the middle of its cell, away from the edges. In a picture of 128x128
  // the cells are 8x8, and colour 17 (column 1, row 1) is read at x = 8 + 4 = 12, y = 12. At 16x16
  // a cell is one pixel and the half is 0.
  const int cw = png.width / 16, ch = png.height / 16;
  for (int i = 0; i < 256; ++i) {
    const int x = (i % 16) * cw + cw / 2, y = (i / 16) * ch + ch / 2;
    // Four bytes a pixel, of which the fourth is not used. The product is taken in size_t so that
    // a large picture cannot overflow an int.
    const std::uint8_t* p = &png.pixels[(std::size_t(y) * std::size_t(png.width) + std::size_t(x)) * 4];
    colours.push_back({p[0], p[1], p[2]});
  }
  return colours;
}

}  // namespace

formats::PaletteColours ReadPalette(const std::string& name, const std::string& bytes, Kind from,
                                    const formats::PaletteColours& base, Result& result) {
  switch (from) {
    case Kind::Palette:
    case Kind::PalWords:
    case Kind::PalPicture: {
      // The form is judged from the bytes, not from `from`, so the three kinds are interchangeable
      // here. The range checks come before parsing because the parser would clip what they refuse.
      const bool text = formats::PaletteFormOf(bytes) == formats::PaletteForm::Text;
      if (text) CheckTextPalette(name, bytes);
      if (formats::PaletteFormOf(bytes) == formats::PaletteForm::Words) CheckWordPalette(name, bytes);
      // The byte order mark is dropped from text only; in the binary forms the first bytes are
      // colour data.
      const auto r = formats::ParsePaletteFile(text ? std::string(WithoutBom(bytes)) : bytes, base);
      if (r.error != formats::PaletteError::None) Refuse(name, formats::PaletteErrorText(r.error));
      if (r.lowestSet > 0)
        result.notes.push_back(name + ": sets colours " + std::to_string(r.lowestSet) +
                               "..255 only; the others are the suite's own");
      return r.colours;
    }
    case Kind::Gpl:
      return SixBitColours(name, ReadGpl(name, Lines(bytes)), result);
    case Kind::Jasc:
      return SixBitColours(name, ReadJasc(name, Lines(bytes)), result);
    case Kind::Hex:
      return SixBitColours(name, ReadHex(name, Lines(bytes)), result);
    case Kind::Png:
      return SixBitColours(name, ReadSwatch(name, bytes), result);
    default:
      Refuse(name, "not a palette");
  }
}

void WritePalette(const formats::PaletteColours& colours, const std::string& outName, Kind to,
                  Result& result) {
  // The 8-bit colours serve the foreign kinds; the suite's own three forms are written from the
  // 6-bit values unchanged.
  const auto eight = EightBitPalette(colours);
  std::ostringstream out;
  char line[64];
  switch (to) {
    case Kind::Palette:
      out << formats::FormatPaletteText(colours);
      break;
    case Kind::PalWords:
      out << formats::FormatPaletteWords(colours);
      break;
    case Kind::PalPicture:
      out << formats::FormatPalettePicture(colours);
      break;
    case Kind::Gpl:
      out << "GIMP Palette\nName: " << std::filesystem::path(outName).stem().string() << "\nColumns: 16\n#\n";
      for (std::size_t i = 0; i < 256; ++i) {
        std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %zu\n", eight[i][0], eight[i][1], eight[i][2],
                      i);
        out << line;
      }
      break;
    case Kind::Jasc:
      out << "JASC-PAL\r\n0100\r\n256\r\n";
      // The conversion to int makes the stream print a number; a byte would come out as a
      // character.
      for (const auto& c : eight) out << int(c[0]) << ' ' << int(c[1]) << ' ' << int(c[2]) << "\r\n";
      break;
    case Kind::Hex:
      for (const auto& c : eight) {
        std::snprintf(line, sizeof line, "%02x%02x%02x\n", c[0], c[1], c[2]);
        out << line;
      }
      break;
    case Kind::Png: {
      std::vector<formats::TileImage> cells;
      // Cell i is filled with index i, so the picture shows every palette entry, in order.
      for (int i = 0; i < 256; ++i)
        cells.push_back({.width = kSwatchCell,
                         .height = kSwatchCell,
                         .pixels = std::vector<std::uint8_t>(kSwatchCell * kSwatchCell, std::uint8_t(i))});
      const formats::TileImage swatch = Grid(cells, 16);
      out << formats::EncodeIndexedPng(swatch.pixels, swatch.width, swatch.height, eight);
      break;
    }
    default:
      Refuse(outName, "not a palette kind");
  }
  // Reached only after a form was written: Refuse throws, so a wrong kind adds no file.
  result.files.push_back({outName, out.str()});
}

}  // namespace tilka::convert
