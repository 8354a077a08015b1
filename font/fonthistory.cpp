// fonthistory.cpp -- the font's bytes as the states of its history.
#include "font/fonthistory.h"

#include <algorithm>
#include <vector>

#include "font/glyphgrid.h"
#include "shell/text.h"

namespace tilka::font {

// Feeds copies of the whole shell::EditFont to one shared history and puts them back from it. A
// step records the live font first, then asks for the neighbouring state; a null answer leaves
// font and screen alone.
shell::History FontHistory;

namespace {

constexpr int kFirstCode = 32;
constexpr int kGlyphBytes = 8;

// Puts a recorded font in force and shows the glyph that the step changed.
void ShowFontState(const std::vector<std::uint8_t>& s) {
  const formats::FontData before = shell::EditFont;
  std::copy_n(s.begin(), std::min(s.size(), before.size()), shell::EditFont.begin());
  // Compares the glyph's eight bytes before and after the step. Code 123 would need bytes 728..735
  // of 732, so the bounds test counts it as unchanged.
  const auto glyphChanged = [&](int code) {
    const std::size_t at = std::size_t((code - kFirstCode) * kGlyphBytes);
    return at + kGlyphBytes <= before.size() &&
           !std::equal(before.begin() + std::ptrdiff_t(at), before.begin() + std::ptrdiff_t(at + kGlyphBytes),
                       shell::EditFont.begin() + std::ptrdiff_t(at));
  };
  int code = GlyphCode;
  if (!glyphChanged(code)) {
    const auto [b, e] = std::mismatch(before.begin(), before.end(), shell::EditFont.begin());
    // The first differing byte names the glyph: byte 270 gives 32 + 270 / 8 = 65, "A". With no
    // difference the shown code stays.
    if (b != before.end()) code = kFirstCode + int(b - before.begin()) / kGlyphBytes;
  }
  ShowGlyph(code);
  MoveGlyphCursor(GlyphCol, GlyphRow);
}

}  // namespace

void StartFontHistory() { FontHistory.Start(shell::EditFont); }

void RecordFont() { FontHistory.Record(shell::EditFont); }

void StepFontBack() {
  RecordFont();
  if (const auto* s = FontHistory.Back()) ShowFontState(*s);
}

void StepFontForward() {
  RecordFont();
  if (const auto* s = FontHistory.Forward()) ShowFontState(*s);
}

}  // namespace tilka::font
