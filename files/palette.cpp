// palette.cpp -- PalArray, loading the three palette file forms and the text writer.
#include "files/palette.h"

#include "formats/palettebytes.h"
#include "formats/safewrite.h"
#include "formats/textnumbers.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/screen/screen.h"

namespace tilka::files {

std::array<std::array<std::int16_t, 3>, 256> PalArray{};

void LoadPalette(const std::string& fileName) {
  if (shell::MenuState == 1) return;
  const auto file = formats::ReadWholeFile(fileName);
  if (!file) {
    shell::ShowError();
    return;
  }
  const formats::PaletteRead read = formats::ParsePaletteFile(*file, {});
  // The colours read before a fault are in force; the picture form leaves PalArray.
  const bool record = read.form != formats::PaletteForm::Picture;
  const bool any =
      read.error != formats::PaletteError::Empty && read.error != formats::PaletteError::NotPicture;
  for (int i = any ? read.lowestSet : 256; i < 256; ++i) {
    const auto& c = read.colours[std::size_t(i)];
    screen::SetDacColour(i, c[0], c[1], c[2]);
    if (record) PalArray[std::size_t(i)] = {c[0], c[1], c[2]};
  }
  if (read.error != formats::PaletteError::None) shell::ShowError();
}

bool WritePaletteText(const std::string& fileName) {
  formats::PaletteColours dac{};
  for (int i = 0; i < 256; ++i) {
    const screen::Rgb e = screen::GetDacColour(i);
    dac[std::size_t(i)] = {std::uint8_t(e.r), std::uint8_t(e.g), std::uint8_t(e.b)};
  }
  return formats::WriteFileReplacing(fileName, formats::FormatPaletteText(dac));
}

}  // namespace tilka::files
