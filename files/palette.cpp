// palette.cpp -- PalArray, the three palette file forms and the text writer.
#include "files/palette.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "files/picture.h"
#include "files/safewrite.h"
#include "files/textnumbers.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/screen/screen.h"

namespace tilka::files {

std::array<std::array<std::int16_t, 3>, 256> PalArray{};

namespace {

constexpr std::size_t kWordFormBytes = 1536;
constexpr std::size_t kPictureBuffer = 1026;

bool ErrorFlagSet() { return shell::MenuState == 1; }

// Components outside 0..63 are clipped to the range the DAC takes.
std::int16_t Component(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<std::int16_t>(std::clamp(std::nearbyint(v), 0.0, 63.0));
}

void LoadPictureForm(const std::string& file) {
  // The data land at the start of a zero-filled buffer; bytes the file lacks stay 0.
  std::array<std::uint8_t, kPictureBuffer> buffer{};
  const auto n = PictureLength(file);
  if (!n) {
    shell::ShowError();
    return;
  }
  const std::size_t count = std::min({*n, buffer.size(), file.size() - kPictureHeader});
  std::copy_n(file.begin() + kPictureHeader, count, buffer.begin());
  for (int c = 0; c < 256; ++c) {
    if (ErrorFlagSet()) return;
    screen::SetDacColour(c, buffer[4 * c], buffer[4 * c + 1], buffer[4 * c + 2]);
  }
}

void LoadWordForm(const std::string& file) {
  for (std::size_t i = 0; i < 256; ++i) {
    if (ErrorFlagSet()) return;
    for (std::size_t k = 0; k < 3; ++k) {
      std::size_t at = (i * 3 + k) * 2;
      auto word = static_cast<std::int16_t>(static_cast<std::uint8_t>(file[at]) |
                                            (static_cast<std::uint8_t>(file[at + 1]) << 8));
      PalArray[i][k] = Component(word);
    }
  }
  for (int i = 0; i < 256; ++i)
    screen::SetDacColour(i, PalArray[std::size_t(i)][0], PalArray[std::size_t(i)][1], PalArray[std::size_t(i)][2]);
}

void LoadTextForm(const std::string& file) {
  NumberReader numbers(file);
  int i = 256;
  while (!numbers.AtEnd() && i > 0) {
    if (ErrorFlagSet()) return;
    --i;
    std::array<std::int16_t, 3> rgb{};
    for (auto& v : rgb) {
      auto n = numbers.Next();
      if (!n) {
        // The file ends inside a triple, or a field is no number.
        shell::ShowError();
        return;
      }
      v = Component(*n);
    }
    screen::SetDacColour(i, rgb[0], rgb[1], rgb[2]);
    PalArray[std::size_t(i)] = rgb;
  }
}

}  // namespace

void LoadPalette(const std::string& fileName) {
  if (ErrorFlagSet()) return;
  auto file = ReadWholeFile(fileName);
  if (!file || file->empty()) {
    shell::ShowError();
    return;
  }
  if (static_cast<std::uint8_t>(file->front()) == kPictureMark)
    LoadPictureForm(*file);
  else if (file->size() == kWordFormBytes)
    LoadWordForm(*file);
  else
    LoadTextForm(*file);
}

bool WritePaletteText(const std::string& fileName) {
  std::ostringstream text;
  for (int i = 255; i >= 0; --i) {
    screen::Rgb e = screen::GetDacColour(i);
    text << e.r << ',' << e.g << ',' << e.b << "\r\n";
  }
  return WriteFileReplacing(fileName, text.str());
}

}  // namespace tilka::files
