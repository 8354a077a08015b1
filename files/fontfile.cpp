// fontfile.cpp -- reading the interface font.
#include "files/fontfile.h"

#include <algorithm>

#include "formats/fileread.h"
#include "shell/messages.h"

namespace tilka::files {

FontData UiFont{};
FontData EditFont{};

void LoadUiFont(const std::string& fileName) {
  const FileRead file = ReadFilePrefix(fileName, kFontBytes);
  if (file.error != ReadError::None || file.bytes.size() < kFontBytes) {
    // A missing or short font: the box for the code in force (fatal at start-up); the
    // font already loaded stays, so the screen stays legible.
    shell::ShowError();
    return;
  }
  std::copy_n(file.bytes.begin(), kFontBytes, UiFont.begin());
}

void LoadEditFont(const std::string& fileName) {
  const FileRead file = ReadFilePrefix(fileName, kFontBytes);
  if (file.error != ReadError::None || file.bytes.size() < kFontBytes) {
    // Not a whole font: the font being edited stays as it was.
    shell::ShowError();
    return;
  }
  std::copy_n(file.bytes.begin(), kFontBytes, EditFont.begin());
}

}  // namespace tilka::files
