// fontfile.cpp -- reading the interface font.
#include "files/fontfile.h"

#include <algorithm>

#include "files/textnumbers.h"
#include "shell/messages.h"

namespace tilka::files {

FontData UiFont{};
FontData EditFont{};

void LoadUiFont(const std::string& fileName) {
  auto file = ReadWholeFile(fileName);
  if (!file || file->size() < kFontBytes) {
    // A missing or short font: the box for the code in force (fatal at start-up); the
    // font already loaded stays, so the screen stays legible.
    shell::ShowError();
    return;
  }
  std::copy_n(file->begin(), kFontBytes, UiFont.begin());
}

}  // namespace tilka::files
