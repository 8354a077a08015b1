// fontfile.cpp -- reading the interface font.
#include "files/fontfile.h"

#include "formats/textnumbers.h"
#include "shell/messages.h"

namespace tilka::files {

formats::FontData UiFont{};
formats::FontData EditFont{};

void LoadUiFont(const std::string& fileName) {
  const auto file = formats::ReadWholeFile(fileName);
  const auto font = file ? formats::FontFromFile(*file) : std::nullopt;
  if (!font) {
    // A missing or short font: the box for the code in force (fatal at start-up); the
    // font already loaded stays, so the screen stays legible.
    shell::ShowError();
    return;
  }
  UiFont = *font;
}

void LoadEditFont(const std::string& fileName) {
  const auto file = formats::ReadWholeFile(fileName);
  const auto font = file ? formats::FontFromFile(*file) : std::nullopt;
  if (!font) {
    // Not a whole font: the font being edited stays as it was.
    shell::ShowError();
    return;
  }
  EditFont = *font;
}

}  // namespace tilka::files
