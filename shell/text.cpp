// text.cpp -- drawing captions in the interface font, pixel by pixel.
#include "shell/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "shell/screen/screen.h"

namespace tilka::shell {

// Turns captions into pixels from glyphs of eight row bytes, with a few string helpers alongside.
// DrawText reads the shared fonts and EntryMode afresh on each call. It fixes the position first,
// then takes off prefixes, then plots the characters left to right.
formats::FontData UiFont{};
formats::FontData EditFont{};
std::string EntryMode;

int CentredX(std::size_t length) {
  // Real arithmetic, rounded to the nearest integer with ties to the even neighbour.
  return static_cast<int>(std::nearbyint(150.0 - static_cast<double>(length) * 5.5 / 2.0));
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// A longer text needs chars of at least 3, as chars - 3 is unsigned; 10 keeps the last 7
// characters.
std::string FittedEnd(const std::string& text, std::size_t chars) {
  if (text.size() <= chars) return text;
  return "..." + text.substr(text.size() - (chars - 3));
}

std::string NumberText(long value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

void DrawText(std::string_view text, int x, int y, int colour) {
  const formats::FontData* font = &UiFont;
  enum class Shade { None, Up, Down } shade = Shade::None;
  // Prefixes still count here: 23 characters give 86.75, so x becomes 87.
  if (x == -1) x = CentredX(text.size());
  if (EntryMode != "FontPre") {
    if (!text.empty() && text.front() == '|') {
      font = &EditFont;
      text.remove_prefix(1);
    }
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
      shade = text.front() == '+' ? Shade::Up : Shade::Down;
      // With colour 241, "+" runs from 240 in the top row down to 233, "-" from 233 to 240.
      colour -= 8;
      text.remove_prefix(1);
    }
  }
  for (char ch : text) {
    int code = static_cast<unsigned char>(ch);
    if (code == 126) code = 34;  // "~" stands for the double quote
    for (int r = 0; r < 8; ++r) {
      // "A" (65) starts at byte 264; codes outside the table draw nothing but still advance x.
      long offset = long(code - 32) * 8 + r;
      if (offset < 0 || offset >= long(formats::kFontBytes)) continue;
      std::uint8_t bits = (*font)[static_cast<std::size_t>(offset)];
      if (bits == 0) continue;
      int c = colour + (shade == Shade::Up ? 7 - r : shade == Shade::Down ? r : 0);
      for (int b = 0; b < 8; ++b)
        if (bits & (1u << b)) screen::PutPixel(x + b, y + r, c);
    }
    x += 6;
  }
}

}  // namespace tilka::shell
