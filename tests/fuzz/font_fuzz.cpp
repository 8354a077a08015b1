// font_fuzz.cpp -- any bytes as a font file for the font editor.
#include <algorithm>
#include <cstdint>

#include "files/fontfile.h"
#include "shell/menus.h"
#include "shell/text.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilka;
  fuzz::FreshSuite();
  shell::EditFont.fill(0xA5);
  files::LoadEditFont(fuzz::InputFile(data, size));
  if (size >= formats::kFontBytes) {
    fuzz::Check(std::equal(shell::EditFont.begin(), shell::EditFont.end(), data),
                "a whole font is read as it stands");
    fuzz::Check(shell::MenuState == 0, "a whole font is no error");
  } else {
    fuzz::Check(
        std::all_of(shell::EditFont.begin(), shell::EditFont.end(), [](std::uint8_t b) { return b == 0xA5; }),
        "a short font leaves the edited one as it was");
    fuzz::Check(shell::MenuState == 1, "a short font shows the error box");
  }
  return 0;
}
