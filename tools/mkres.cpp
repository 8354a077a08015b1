// mkres.cpp -- builds the suite's data files from the readable sources in resources/.
//
// It writes the fonts, the palette, the pictures, the map editor's settings and the sample tiles
// and map, and the built-in character set and the palette as C++ source (the palette as
// suite_palette.cpp beside CHARSET_CPP).
//
// Usage: tilka-mkres RESOURCES_DIR OUT_DIR CHARSET_CPP
//
// Every source is a text file read line by line; ";" starts a comment that runs to the end of the
// line, and blank lines are ignored. A malformed source stops the tool with "file:line: message" on
// stderr and exit status 1. All binary output is written byte by byte, little-endian.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/picturebytes.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// ---------------------------------------------------------------------------------------------
// Reading sources

// A fault in a source or output file, already worded as "file:line: message".
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Line {
  int number;
  std::string text;
};

// A source file as its meaningful lines: comments cut off, blanks trimmed, empty lines dropped.
class Source {
 public:
  explicit Source(const fs::path& path) : path_(path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError(path.string() + ": cannot be read");
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (auto semi = text.find(';'); semi != std::string::npos) text.erase(semi);
      auto first = text.find_first_not_of(" \t");
      if (first == std::string::npos) continue;
      auto last = text.find_last_not_of(" \t");
      lines_.push_back({number, text.substr(first, last - first + 1)});
    }
    endLine_ = number + 1;
  }

  bool AtEnd() const { return next_ >= lines_.size(); }
  const Line& Peek() const { return lines_[next_]; }
  const Line& Next() {
    if (AtEnd()) FailAtEnd("the file ends too early");
    return lines_[next_++];
  }

  [[noreturn]] void Fail(const Line& line, const std::string& message) const { Fail(line.number, message); }
  [[noreturn]] void Fail(int number, const std::string& message) const {
    throw ToolError(path_.string() + ":" + std::to_string(number) + ": " + message);
  }
  [[noreturn]] void FailAtEnd(const std::string& message) const { Fail(endLine_, message); }

 private:
  fs::path path_;
  std::vector<Line> lines_;
  std::size_t next_ = 0;
  int endLine_ = 1;
};

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool StartsWithWord(const std::string& text, std::string_view word) {
  return text.size() > word.size() && text.compare(0, word.size(), word) == 0 &&
         (text[word.size()] == ' ' || text[word.size()] == '\t');
}

int ParseInt(const Source& src, const Line& line, std::string_view token, int lo, int hi,
             std::string_view what) {
  int value = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (ec != std::errc() || end != token.data() + token.size())
    src.Fail(line, std::string(what) + " \"" + std::string(token) + "\" is not a whole number");
  if (value < lo || value > hi)
    src.Fail(line, std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(lo) +
                       ".." + std::to_string(hi));
  return value;
}

// ---------------------------------------------------------------------------------------------
// Pictures drawn as text art with a legend of "colour C N" lines

constexpr int kTransparent = -1;  // an icon pixel that lets the button face show

using Legend = std::map<char, int>;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<int> pixels;  // row by row; palette indexes, or kTransparent
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Reads "colour C N [name]" into the legend; N may be "clear" where the caller allows transparent
// pixels.
void ReadLegendEntry(const Source& src, const Line& line, Legend& legend, bool allowClear,
                     int maxColour = 255) {
  auto words = Words(line.text);
  if (words.size() < 3 || words[1].size() != 1)
    src.Fail(line, "expected \"colour C N\" with a single character C");
  char c = words[1][0];
  if (legend.count(c)) src.Fail(line, std::string("character '") + c + "' is given twice");
  if (words[2] == "clear") {
    if (!allowClear) src.Fail(line, "clear pixels are not allowed here");
    legend[c] = kTransparent;
  } else {
    legend[c] = ParseInt(src, line, words[2], 0, maxColour, "colour");
  }
}

// Reads `height` rows of exactly `width` legend characters.
Picture ReadRows(Source& src, int width, int height, const Legend& legend) {
  Picture pic{width, height, {}};
  for (int y = 0; y < height; ++y) {
    const Line& line = src.Next();
    if (static_cast<int>(line.text.size()) != width)
      src.Fail(line, "art row has " + std::to_string(line.text.size()) + " characters, expected " +
                         std::to_string(width));
    for (char c : line.text) {
      auto it = legend.find(c);
      if (it == legend.end()) src.Fail(line, std::string("character '") + c + "' is not in the legend");
      pic.pixels.push_back(it->second);
    }
  }
  return pic;
}

// A whole art file: legend lines first, then the rows, then nothing else.
Picture ReadArtFile(const fs::path& path, int width, int height, int maxColour = 255) {
  Source src(path);
  Legend legend;
  while (!src.AtEnd() && StartsWithWord(src.Peek().text, "colour"))
    ReadLegendEntry(src, src.Next(), legend, false, maxColour);
  Picture pic = ReadRows(src, width, height, legend);
  if (!src.AtEnd()) src.Fail(src.Peek(), "unexpected line after the picture");
  return pic;
}

// ---------------------------------------------------------------------------------------------
// Binary layouts

void PutWord(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A picture-save file: the mark 0xFD, segment, offset and length words, then the data.
Bytes PictureSaveFile(std::uint16_t segment, const Bytes& data) {
  if (data.size() > tilka::formats::kPictureMaxData) throw ToolError("picture data too long");
  const std::string bytes = tilka::formats::PictureFileBytes(std::string(data.begin(), data.end()), segment);
  return Bytes(bytes.begin(), bytes.end());
}

// An image block: width x 8, height, then the pixels row by row, padded with zeros to `size` bytes.
Bytes ImageBlock(const Picture& pic, std::size_t size) {
  Bytes out;
  PutWord(out, static_cast<std::uint16_t>(pic.width * 8));
  PutWord(out, static_cast<std::uint16_t>(pic.height));
  for (int p : pic.pixels) out.push_back(static_cast<std::uint8_t>(p));
  if (out.size() > size) throw ToolError("image block does not fit its file");
  out.resize(size, 0);
  return out;
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw ToolError(path.string() + ": cannot be written");
}

void WriteText(const fs::path& path, const std::string& text) {
  WriteFile(path, Bytes(text.begin(), text.end()));
}

// ---------------------------------------------------------------------------------------------
// Font: "code N [c]" followed by 8 rows of 8 characters, '#' set and '.' clear, column 0 leftmost.

constexpr int kFirstCode = 32;
constexpr int kLastCode = 127;  // the built-in character set goes this far; 127 may be left out
using Glyph = std::array<std::uint8_t, 8>;
using Font = std::map<int, Glyph>;

Font ReadFont(const fs::path& path) {
  Source src(path);
  Font font;
  std::map<int, int> firstLine;
  while (!src.AtEnd()) {
    const Line& head = src.Next();
    auto words = Words(head.text);
    if (words.size() < 2 || words.size() > 3 || words[0] != "code") src.Fail(head, "expected \"code N\"");
    int code = ParseInt(src, head, words[1], kFirstCode, kLastCode, "character code");
    if (words.size() == 3 && !(words[2].size() == 1 && words[2][0] == static_cast<char>(code)))
      src.Fail(head, "the label \"" + words[2] + "\" does not match code " + words[1]);
    if (firstLine.count(code))
      src.Fail(head, "code " + std::to_string(code) + " is already drawn at line " +
                         std::to_string(firstLine[code]));
    firstLine[code] = head.number;
    Glyph glyph{};
    for (auto& row : glyph) {
      const Line& line = src.Next();
      if (line.text.size() != 8 || line.text.find_first_not_of("#.") != std::string::npos)
        src.Fail(line, "glyph row must be 8 characters of '#' and '.'");
      for (int b = 0; b < 8; ++b)
        if (line.text[static_cast<std::size_t>(b)] == '#') row = static_cast<std::uint8_t>(row | (1u << b));
    }
    font[code] = glyph;
  }
  for (int code = kFirstCode; code < kLastCode; ++code)
    if (!font.count(code)) src.FailAtEnd("no glyph for code " + std::to_string(code));
  font.try_emplace(kLastCode);  // blank when not drawn
  return font;
}

// The 732-byte font file: codes 32..122 whole, then rows 0..3 of code 123.
Bytes FontFile(const Font& font) {
  Bytes out;
  for (int code = kFirstCode; code <= 123; ++code) {
    const Glyph& g = font.at(code);
    out.insert(out.end(), g.begin(), code == 123 ? g.begin() + 4 : g.end());
  }
  return out;
}

// The sample font: the same glyphs with every stroke doubled one column to the right.
Font BoldFont(const Font& font) {
  Font bold = font;
  for (auto& [code, glyph] : bold)
    for (auto& row : glyph) row = static_cast<std::uint8_t>(row | (row << 1));
  return bold;
}

std::string CharsetSource(const Font& font) {
  std::ostringstream out;
  out << "// charset.cpp -- generated by tilka-mkres from resources/font.txt; do not edit.\n"
      << "#include \"shell/screen/charset.h\"\n\nnamespace tilka::screen {\n\n"
      << "const std::array<std::uint8_t, 96 * 8> kBuiltinCharset = {\n";
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    out << "    ";
    for (std::uint8_t row : font.at(code)) out << static_cast<int>(row) << ", ";
    out << "// " << code << "\n";
  }
  out << "};\n\n}  // namespace tilka::screen\n";
  return out.str();
}

// ---------------------------------------------------------------------------------------------
// Palette: "N r,g,b" for one entry, "N-M r,g,b r,g,b" for a ramp from N's colour to M's. Any words
// after the colours name the entry for the reader.

using Rgb = std::array<int, 3>;

Rgb ParseRgb(const Source& src, const Line& line, const std::string& token) {
  Rgb rgb{};
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    std::size_t comma = token.find(',', start);
    if ((i < 2) != (comma != std::string::npos)) src.Fail(line, "colour \"" + token + "\" is not r,g,b");
    std::string_view part(token.data() + start, (i < 2 ? comma : token.size()) - start);
    rgb[static_cast<std::size_t>(i)] = ParseInt(src, line, part, 0, 63, "colour component");
    start = comma + 1;
  }
  return rgb;
}

std::array<Rgb, 256> ReadPalette(const fs::path& path) {
  Source src(path);
  std::array<std::optional<Rgb>, 256> entries;
  std::array<int, 256> definedAt{};
  while (!src.AtEnd()) {
    const Line& line = src.Next();
    auto words = Words(line.text);
    std::string range = words[0];
    auto dash = range.find('-');
    int first = ParseInt(src, line, std::string_view(range).substr(0, dash), 0, 255, "colour index");
    int last = dash == std::string::npos
                   ? first
                   : ParseInt(src, line, std::string_view(range).substr(dash + 1), 0, 255, "colour index");
    if (last < first) src.Fail(line, "the range " + range + " runs backwards");
    std::size_t colours = first == last ? 1 : 2;
    if (words.size() < 1 + colours)
      src.Fail(line, "expected " + std::to_string(colours) + " r,g,b colour(s)");
    Rgb from = ParseRgb(src, line, words[1]);
    Rgb to = colours == 2 ? ParseRgb(src, line, words[2]) : from;
    for (int i = first; i <= last; ++i) {
      auto k = static_cast<std::size_t>(i);
      if (entries[k])
        src.Fail(line,
                 "colour " + std::to_string(i) + " is already set at line " + std::to_string(definedAt[k]));
      Rgb rgb{};
      for (std::size_t c = 0; c < 3; ++c) {
        // Linear steps, rounded half up (the components are never negative).
        int span = last - first;
        rgb[c] =
            span == 0 ? from[c] : (from[c] * 2 * (last - i) + to[c] * 2 * (i - first) + span) / (2 * span);
      }
      entries[k] = rgb;
      definedAt[k] = line.number;
    }
  }
  std::array<Rgb, 256> palette{};
  for (std::size_t i = 0; i < 256; ++i) {
    if (!entries[i]) src.FailAtEnd("colour " + std::to_string(i) + " is not set");
    palette[i] = *entries[i];
  }
  return palette;
}

// The text form: colour 255 first, "r,g,b" CR LF.
std::string PaletteText(const std::array<Rgb, 256>& palette) {
  std::string out;
  for (int i = 255; i >= 0; --i) {
    const Rgb& c = palette[static_cast<std::size_t>(i)];
    out += std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "\r\n";
  }
  return out;
}

// The palette as C++ source, for programs that draw through it without the suite's files.
std::string PaletteSource(const std::array<Rgb, 256>& palette) {
  std::ostringstream out;
  out << "// suite_palette.cpp -- generated by tilka-mkres from resources/palette.txt; do not edit.\n"
      << "#include \"formats/palettebytes.h\"\n\nnamespace tilka::formats {\n\n"
      << "const std::array<std::array<std::uint8_t, 3>, 256> kSuitePalette = {{\n";
  for (std::size_t i = 0; i < palette.size(); ++i)
    out << "    {" << palette[i][0] << ", " << palette[i][1] << ", " << palette[i][2] << "},  // " << i
        << "\n";
  out << "}};\n\n}  // namespace tilka::formats\n";
  return out.str();
}

// ---------------------------------------------------------------------------------------------
// Button pictures: the tile editor's icon sheet, 320 x 35 pixels.
//
//   picture K X Y W H at SX SY   picture K fills the sheet rectangle at (X, Y), W x H; the editor
//                                shows it with its top-left at (SX, SY)
//   button ICON X1 Y1 X2 Y2      a button of the picture above, by its screen rectangle
//   icon NAME W H                followed by H rows of W legend characters
//   colour C N                   the legend, shared by all icons ("clear" lets the face show)

constexpr int kSheetWidth = 320;
constexpr int kSheetHeight = 35;
constexpr int kFace = 24;
constexpr int kLightEdge = 27;
constexpr int kDarkEdge = 21;

struct Button {
  int line;
  std::string icon;
  int x1, y1, x2, y2;  // screen rectangle
};

struct SheetPicture {
  int line;
  int x, y, width, height;  // on the sheet
  int screenX, screenY;
  std::vector<Button> buttons;
};

struct Icon {
  int line;
  Picture art;
};

Bytes IconSheet(const fs::path& path) {
  Source src(path);
  Legend legend;
  std::map<int, SheetPicture> pictures;
  std::map<std::string, Icon> icons;
  SheetPicture* current = nullptr;
  while (!src.AtEnd()) {
    const Line& line = src.Next();
    auto words = Words(line.text);
    if (words[0] == "colour") {
      ReadLegendEntry(src, line, legend, true);
    } else if (words[0] == "picture") {
      if (words.size() != 9 || words[6] != "at") src.Fail(line, "expected \"picture K X Y W H at SX SY\"");
      int k = ParseInt(src, line, words[1], 1, 8, "picture number");
      if (pictures.count(k)) src.Fail(line, "picture " + words[1] + " is given twice");
      SheetPicture pic{line.number,
                       ParseInt(src, line, words[2], 0, kSheetWidth - 1, "x"),
                       ParseInt(src, line, words[3], 0, kSheetHeight - 1, "y"),
                       ParseInt(src, line, words[4], 1, kSheetWidth, "width"),
                       ParseInt(src, line, words[5], 1, kSheetHeight, "height"),
                       ParseInt(src, line, words[7], 0, 319, "screen x"),
                       ParseInt(src, line, words[8], 0, 199, "screen y"),
                       {}};
      if (pic.x + pic.width > kSheetWidth || pic.y + pic.height > kSheetHeight)
        src.Fail(line, "the picture leaves the 320 x 35 sheet");
      current = &(pictures[k] = pic);
    } else if (words[0] == "button") {
      if (!current) src.Fail(line, "a button needs a picture line above it");
      if (words.size() != 6) src.Fail(line, "expected \"button ICON X1 Y1 X2 Y2\"");
      Button b{line.number,
               words[1],
               ParseInt(src, line, words[2], 0, 319, "x1"),
               ParseInt(src, line, words[3], 0, 199, "y1"),
               ParseInt(src, line, words[4], 0, 319, "x2"),
               ParseInt(src, line, words[5], 0, 199, "y2")};
      if (b.x1 < current->screenX || b.y1 < current->screenY || b.x2 >= current->screenX + current->width ||
          b.y2 >= current->screenY + current->height || b.x2 - b.x1 < 2 || b.y2 - b.y1 < 2)
        src.Fail(line, "the button does not lie inside its picture");
      current->buttons.push_back(b);
    } else if (words[0] == "icon") {
      if (words.size() != 4) src.Fail(line, "expected \"icon NAME W H\"");
      if (icons.count(words[1])) src.Fail(line, "icon " + words[1] + " is drawn twice");
      int w = ParseInt(src, line, words[2], 1, 64, "icon width");
      int h = ParseInt(src, line, words[3], 1, 64, "icon height");
      icons[words[1]] = Icon{line.number, ReadRows(src, w, h, legend)};
    } else {
      src.Fail(line, "unknown line \"" + words[0] + "\"");
    }
  }
  for (int k = 1; k <= 8; ++k)
    if (!pictures.count(k)) src.FailAtEnd("picture " + std::to_string(k) + " is missing");

  std::vector<int> sheet(kSheetWidth * kSheetHeight, 0);
  std::vector<int> owner(kSheetWidth * kSheetHeight, 0);  // line that drew each pixel, to catch overlaps
  std::map<std::string, int> used;
  auto index = [](int x, int y) { return static_cast<std::size_t>(y * kSheetWidth + x); };
  for (const auto& [k, pic] : pictures) {
    for (const Button& b : pic.buttons) {
      auto icon = icons.find(b.icon);
      if (icon == icons.end()) src.Fail(b.line, "no icon named " + b.icon);
      used[b.icon]++;
      // Sheet rectangle of the button, drawn as a raised panel: face, light top and left edges,
      // dark right and bottom edges (the dark edges own the two far corners).
      int x1 = b.x1 - pic.screenX + pic.x, y1 = b.y1 - pic.screenY + pic.y;
      int x2 = b.x2 - pic.screenX + pic.x, y2 = b.y2 - pic.screenY + pic.y;
      for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
          if (owner[index(x, y)])
            src.Fail(b.line, "the button overlaps the one at line " + std::to_string(owner[index(x, y)]));
          owner[index(x, y)] = b.line;
          int colour = kFace;
          if (x == x2 || y == y2)
            colour = kDarkEdge;
          else if (x == x1 || y == y1)
            colour = kLightEdge;
          sheet[index(x, y)] = colour;
        }
      const Picture& art = icon->second.art;
      int innerW = x2 - x1 - 1, innerH = y2 - y1 - 1;
      if (art.width > innerW || art.height > innerH)
        src.Fail(b.line, "icon " + b.icon + " is larger than the button's inside (" + std::to_string(innerW) +
                             " x " + std::to_string(innerH) + ")");
      int left = x1 + 1 + (innerW - art.width) / 2, top = y1 + 1 + (innerH - art.height) / 2;
      for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x)
          if (art.At(x, y) != kTransparent) sheet[index(left + x, top + y)] = art.At(x, y);
    }
    for (int y = pic.y; y < pic.y + pic.height; ++y)
      for (int x = pic.x; x < pic.x + pic.width; ++x)
        if (!owner[index(x, y)])
          src.Fail(pic.line, "the buttons leave the pixel (" + std::to_string(x - pic.x + pic.screenX) +
                                 ", " + std::to_string(y - pic.y + pic.screenY) +
                                 ") of this picture uncovered");
  }
  for (const auto& [name, icon] : icons)
    if (!used.count(name)) src.Fail(icon.line, "icon " + name + " is not used by any button");
  Bytes out;
  for (int p : sheet) out.push_back(static_cast<std::uint8_t>(p));
  return out;
}

// ---------------------------------------------------------------------------------------------
// Sample tiles and map

constexpr int kTileSide = 16;
constexpr int kMeasureColour = 255;  // the tile loaders measure pictures by this colour

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Writes one ".til" per resources/tiles/*.txt; returns the tile file names in the map editor's
// numbering order (by name, ignoring case).
std::vector<std::string> WriteTiles(const fs::path& sourceDir, const fs::path& outDir) {
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(sourceDir))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") sources.push_back(entry.path());
  if (sources.empty()) throw ToolError(sourceDir.string() + ": holds no tile sources");
  fs::create_directories(outDir);
  std::vector<std::string> names;
  for (const fs::path& path : sources) {
    // Colour 255 is kept out: the loaders measure a tile by where that colour begins.
    Picture art = ReadArtFile(path, kTileSide, kTileSide, kMeasureColour - 1);
    std::string name = path.stem().string() + ".til";
    // A tile file: its image block followed by six zero bytes.
    WriteFile(outDir / name, PictureSaveFile(0, ImageBlock(art, kTileSide * kTileSide + 10)));
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return Lower(a) < Lower(b); });
  return names;
}

// A number as the suite writes it in text files: a blank or minus sign, the digits, a blank.
std::string MapNumber(int n) { return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " "; }

// The sample map: "tile C NAME" lines, then one row of letters per map row.
std::string SampleMap(const fs::path& path, const std::vector<std::string>& tileNames) {
  Source src(path);
  std::map<char, int> numbers;
  while (!src.AtEnd() && StartsWithWord(src.Peek().text, "tile")) {
    const Line& line = src.Next();
    auto words = Words(line.text);
    if (words.size() != 3 || words[1].size() != 1) src.Fail(line, "expected \"tile C NAME\"");
    auto it = std::find_if(tileNames.begin(), tileNames.end(),
                           [&](const std::string& n) { return Lower(n) == Lower(words[2]); });
    if (it == tileNames.end()) src.Fail(line, "no sample tile named " + words[2]);
    if (!numbers.emplace(words[1][0], static_cast<int>(it - tileNames.begin()) + 1).second)
      src.Fail(line, "letter " + words[1] + " is given twice");
  }
  std::vector<std::vector<int>> rows;
  while (!src.AtEnd()) {
    const Line& line = src.Next();
    if (!rows.empty() && line.text.size() != rows[0].size())
      src.Fail(line, "map rows must all be " + std::to_string(rows[0].size()) + " letters long");
    std::vector<int> row;
    for (char c : line.text) {
      auto it = numbers.find(c);
      if (it == numbers.end()) src.Fail(line, std::string("letter '") + c + "' names no tile");
      row.push_back(it->second);
    }
    rows.push_back(row);
  }
  if (rows.empty()) src.FailAtEnd("the map has no rows");
  const int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
  std::string head = MapNumber(width);
  head.resize((head.size() / 14 + 1) * 14, ' ');  // the next 14-column zone
  std::string out = head + MapNumber(height) + "\r\n";
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      out += MapNumber(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) + "\r\n";
  return out;
}

// ---------------------------------------------------------------------------------------------

void Generate(const fs::path& res, const fs::path& out, const fs::path& charsetCpp) {
  fs::create_directories(out);

  Font font = ReadFont(res / "font.txt");
  WriteFile(out / "tilka.qbf", FontFile(font));
  WriteFile(out / "sample.qbf", FontFile(BoldFont(font)));
  if (charsetCpp.has_parent_path()) fs::create_directories(charsetCpp.parent_path());
  WriteText(charsetCpp, CharsetSource(font));

  const std::array<Rgb, 256> palette = ReadPalette(res / "palette.txt");
  WriteText(out / "tilka.pal", PaletteText(palette));
  WriteText(charsetCpp.parent_path() / "suite_palette.cpp", PaletteSource(palette));

  // The wallpaper tile: 15 x 15, saved as the wallpaper chooser saves it (256 data bytes).
  WriteFile(out / "bgtile.til", PictureSaveFile(0, ImageBlock(ReadArtFile(res / "bgtile.txt", 15, 15), 256)));

  // The palette editor's button strip, 8 x 27: block only (4 + 216 bytes).
  WriteFile(out / "palbar.til", PictureSaveFile(0, ImageBlock(ReadArtFile(res / "palbar.txt", 8, 27), 220)));

  // The button sheet, saved as display memory (segment A000h) from its first row.
  WriteFile(out / "tilka.gfx", PictureSaveFile(0xA000, IconSheet(res / "buttons.txt")));

  WriteText(out / "MapMaker.inf", "\"tiles\",16,\"*.til\"\r\n");

  std::vector<std::string> tiles = WriteTiles(res / "tiles", out / "tiles");
  WriteText(out / "tiles" / "sample.map", SampleMap(res / "sample_map.txt", tiles));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tilka-mkres RESOURCES_DIR OUT_DIR CHARSET_CPP\n";
    return 2;
  }
  try {
    Generate(argv[1], argv[2], argv[3]);
  } catch (const ToolError& e) {
    std::cerr << "tilka-mkres: " << e.what() << "\n";
    return 1;
  } catch (const fs::filesystem_error& e) {
    std::cerr << "tilka-mkres: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
