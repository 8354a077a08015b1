// text.h -- captions in the suite's 8 x 8 bitmap font, centred or in colour gradients.
#pragma once

#include <string>
#include <string_view>

#include "formats/fontbytes.h"

namespace tilka::shell {

// The interface font, read from "tilka.qbf" by LoadUiFont.
extern formats::FontData UiFont;
// The font the font editor shows and changes; DrawText draws in it after "|".
extern formats::FontData EditFont;

// When "FontPre", DrawText draws "|", "+" and "-" as plain glyphs instead of reading
// them as prefixes. Set by callers just before a text field; TextEntry empties it.
extern std::string EntryMode;

// Draws set glyph bits only. x = -1 centres the line on 150 - L x 5.5 / 2. Prefixes:
// "|" draws with EditFont; then "+" (gradient upwards) or "-" (downwards), both from
// colour - 8. "~" shows as a double quote. Advance 6 pixels a character.
void DrawText(std::string_view text, int x, int y, int colour);

// The x at which DrawText starts a centred line of this length.
int CentredX(std::size_t length);

// A number as the suite's number-to-text conversion writes it: a leading blank for
// values of 0 and above, a minus sign otherwise.
std::string NumberText(long value);

// `s` with its letters in upper case, as key and command comparisons take them.
std::string Upper(std::string s);

// `text` as it fits in `chars` characters (at least 4): a longer one keeps its end,
// after "...", so that a path or name never runs past its panel.
std::string FittedEnd(const std::string& text, std::size_t chars);

}  // namespace tilka::shell
