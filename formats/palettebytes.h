// palettebytes.h -- the three palette file forms as bytes, with no screen: reading them
// into 256 colours of 6-bit red, green and blue, and writing each form.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tilka::formats {

// Red, green, blue of each colour, 0..63, index [colour][component].
using PaletteColours = std::array<std::array<std::uint8_t, 3>, 256>;

// The suite's own palette, the colours of "tilka.pal" (built from resources/palette.txt).
extern const PaletteColours kSuitePalette;

// The most bytes of a palette file the loader reads: the picture form needs 1,031, the
// word form is 1,536 bytes, and a text form of 256 triples is a few kilobytes even with
// generous spacing. A longer text form is refused.
constexpr std::size_t kPaletteFileLimit = 64 * 1024;

// The forms, told apart in this order: first byte 0xFD, exactly 1,536 bytes, else text.
enum class PaletteForm { Picture, Words, Text };
PaletteForm PaletteFormOf(std::string_view bytes);

enum class PaletteError {
  None,
  Empty,       // no bytes at all
  NotPicture,  // the picture-save mark without a whole header
  EndsEarly,   // the text ends inside a triple
  NotANumber,  // a text field that is not a number
};

struct PaletteRead {
  PaletteForm form = PaletteForm::Text;
  PaletteColours colours{};
  // The lowest colour the file set: 0 for the picture and word forms; for the text form
  // 256 less the number of triples read (colours below it keep the base).
  int lowestSet = 0;
  PaletteError error = PaletteError::None;
};
// A short description for messages outside the suite ("ends inside a colour", ...).
const char* PaletteErrorText(PaletteError error);

// Reads a palette file over `base` as the suite's loader does: the picture form takes 4
// bytes a colour (the missing ones 0, components kept to their low 6 bits, as the display
// does); the word form three words a colour, clipped to 0..63; the text form triples for
// colours 255, 254, ... as far as they go, rounded and clipped to 0..63, numbers after
// the 256th triple unread. On an error `colours` holds what was read before it.
PaletteRead ParsePaletteFile(std::string_view bytes, const PaletteColours& base);

// The text form the suite saves: colour 255 first, "r,g,b" and CR LF a line.
std::string FormatPaletteText(const PaletteColours& colours);
// The word form: 1,536 bytes, colour 0 first, red, green, blue as 16-bit words.
std::string FormatPaletteWords(const PaletteColours& colours);
// The picture-save form: n = 1,024, red, green, blue and a zero byte a colour.
std::string FormatPalettePicture(const PaletteColours& colours);

}  // namespace tilka::formats
