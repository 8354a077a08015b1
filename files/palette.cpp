// palette.cpp -- loading the three palette file forms and the text writer.
#include "files/palette.h"

#include "files/savefile.h"
#include "formats/fileread.h"
#include "formats/palettebytes.h"
#include "shell/fade.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/screen/screen.h"

namespace tilka::files {

void LoadPalette(const std::string& fileName) {
  if (shell::MenuState == 1) return;
  // Only the picture form may be longer than the bytes read: it uses no more of them.
  const formats::FileRead file = formats::ReadFilePrefix(fileName, formats::kPaletteFileLimit);
  if (file.error != formats::ReadError::None ||
      (file.more && formats::PaletteFormOf(file.bytes) != formats::PaletteForm::Picture)) {
    shell::ShowError();
    return;
  }
  const formats::PaletteRead read = formats::ParsePaletteFile(file.bytes, {});
  // The colours read before a fault are in force; the picture form leaves PalArray.
  const bool record = read.form != formats::PaletteForm::Picture;
  const bool any =
      read.error != formats::PaletteError::Empty && read.error != formats::PaletteError::NotPicture;
  for (int i = any ? read.lowestSet : 256; i < 256; ++i) {
    const auto& c = read.colours[std::size_t(i)];
    screen::SetDacColour(i, c[0], c[1], c[2]);
    if (record) shell::PalArray[std::size_t(i)] = {c[0], c[1], c[2]};
  }
  if (read.error != formats::PaletteError::None) shell::ShowError();
}

bool WritePaletteText(const std::string& fileName) {
  formats::PaletteColours dac{};
  for (int i = 0; i < 256; ++i) {
    const screen::Rgb e = screen::GetDacColour(i);
    dac[std::size_t(i)] = {std::uint8_t(e.r), std::uint8_t(e.g), std::uint8_t(e.b)};
  }
  return SaveFile(fileName, Saved::Palette, formats::FormatPaletteText(dac));
}

}  // namespace tilka::files
