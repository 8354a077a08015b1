// palettebytes.cpp -- reading and writing the palette file forms as bytes.
#include "formats/palettebytes.h"

#include <algorithm>
#include <cmath>

#include "formats/picturebytes.h"
#include "formats/textnumbers.h"

namespace tilka::formats {

namespace {

// Turns palette bytes into 256 colours and back. Reading first settles the form from the bytes,
// starts from the caller's base colours and overwrites those the file supplies; the word and text
// forms pass through one rounding and clipping helper, while the picture form is masked. Writing
// has one function per form, and the picture header is left to the picture-save code that also
// reads its length.
constexpr std::size_t kWordFormBytes = 1536;
constexpr std::size_t kPictureBuffer = 1026;

std::uint8_t Clipped(double v) { return static_cast<std::uint8_t>(std::clamp(std::nearbyint(v), 0.0, 63.0)); }

}  // namespace

const char* PaletteErrorText(PaletteError error) {
  switch (error) {
    case PaletteError::None:
      return "";
    case PaletteError::Empty:
      return "empty file";
    case PaletteError::NotPicture:
      return "picture-save header cut short";
    case PaletteError::EndsEarly:
      return "ends inside a colour";
    case PaletteError::NotANumber:
      return "a field that is not a number";
  }
  return "";
}

PaletteForm PaletteFormOf(std::string_view bytes) {
  // Without the cast a signed char would hold 0xFD as -3 and never equal the mark.
  if (!bytes.empty() && static_cast<std::uint8_t>(bytes[0]) == kPictureMark) return PaletteForm::Picture;
  if (bytes.size() == kWordFormBytes) return PaletteForm::Words;
  return PaletteForm::Text;
}

PaletteRead ParsePaletteFile(std::string_view bytes, const PaletteColours& base) {
  PaletteRead r;
  r.colours = base;
  r.form = PaletteFormOf(bytes);
  if (bytes.empty()) {
    r.error = PaletteError::Empty;
    return r;
  }
  switch (r.form) {
    case PaletteForm::Picture: {
      // The data land at the start of a zero-filled buffer; bytes the file lacks stay 0.
      std::array<std::uint8_t, kPictureBuffer> buffer{};
      const auto n = PictureLength(bytes);
      if (!n) {
        r.error = PaletteError::NotPicture;
        return r;
      }
      // The subtraction cannot wrap, as PictureLength has already required a whole header.
      const std::size_t count = std::min({*n, buffer.size(), bytes.size() - kPictureHeader});
      for (std::size_t k = 0; k < count; ++k)
        buffer[k] = static_cast<std::uint8_t>(bytes[kPictureHeader + k]);
      for (std::size_t c = 0; c < 256; ++c)
        for (std::size_t k = 0; k < 3; ++k) r.colours[c][k] = buffer[4 * c + k] & 63;
      break;
    }
    case PaletteForm::Words:
      for (std::size_t c = 0; c < 256; ++c)
        for (std::size_t k = 0; k < 3; ++k) {
          const std::size_t at = (c * 3 + k) * 2;
          // Low byte first and signed: FF FF is -1, which clips to 0.
          const auto word = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
          r.colours[c][k] = Clipped(word);
        }
      break;
    case PaletteForm::Text: {
      NumberReader numbers{bytes};
      int i = 256;
      while (!numbers.AtEnd() && i > 0) {
        // A triple is gathered here first, so one that breaks off never changes a colour.
        std::array<std::uint8_t, 3> rgb{};
        for (auto& v : rgb) {
          if (numbers.AtEnd()) {
            r.error = PaletteError::EndsEarly;
            // After two whole triples i is 254, the last colour stored.
            r.lowestSet = i;
            return r;
          }
          const auto n = numbers.Next();
          if (!n) {
            r.error = PaletteError::NotANumber;
            r.lowestSet = i;
            return r;
          }
          v = Clipped(*n);
        }
        --i;
        r.colours[std::size_t(i)] = rgb;
      }
      r.lowestSet = i;
      break;
    }
  }
  return r;
}

std::string FormatPaletteText(const PaletteColours& colours) {
  std::string out;
  out.reserve(256 * 11);
  for (int i = 255; i >= 0; --i) {
    const auto& c = colours[std::size_t(i)];
    out += std::to_string(c[0]) + ',' + std::to_string(c[1]) + ',' + std::to_string(c[2]) + "\r\n";
  }
  return out;
}

std::string FormatPaletteWords(const PaletteColours& colours) {
  std::string out;
  out.reserve(kWordFormBytes);
  for (const auto& c : colours)
    for (const std::uint8_t v : c) {
      // Low byte first, with the high byte 0, as ParsePaletteFile reads them.
      out.push_back(static_cast<char>(v));
      out.push_back('\0');
    }
  return out;
}

std::string FormatPalettePicture(const PaletteColours& colours) {
  std::string data;
  data.reserve(1024);
  for (const auto& c : colours) {
    for (const std::uint8_t v : c) data.push_back(static_cast<char>(v));
    // Pads each colour to the 4-byte step of the reader.
    data.push_back('\0');
  }
  return PictureFileBytes(data);
}

}  // namespace tilka::formats
