// fontfile.cpp -- reading the interface font.
#include "files/fontfile.h"

#include "formats/fileread.h"
#include "shell/messages.h"
#include "shell/text.h"

namespace tilka::files {

namespace {

// The first 732 bytes of a regular file, all that a font file holds; nothing after them
// is read.
std::optional<formats::FontData> ReadFont(const std::string& fileName) {
  const formats::FileRead file = formats::ReadFilePrefix(fileName, formats::kFontBytes);
  return file.error == formats::ReadError::None ? formats::FontFromFile(file.bytes) : std::nullopt;
}

}  // namespace

void LoadUiFont(const std::string& fileName) {
  const auto font = ReadFont(fileName);
  if (!font) {
    // A missing or short font: the box for the code in force (fatal at start-up); the
    // font already loaded stays, so the screen stays legible.
    shell::ShowError();
    return;
  }
  shell::UiFont = *font;
}

void LoadEditFont(const std::string& fileName) {
  const auto font = ReadFont(fileName);
  if (!font) {
    // Not a whole font: the font being edited stays as it was.
    shell::ShowError();
    return;
  }
  shell::EditFont = *font;
}

}  // namespace tilka::files
