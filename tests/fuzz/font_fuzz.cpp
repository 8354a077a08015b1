// font_fuzz.cpp -- any bytes as a font file: a file's first 732 bytes are the font as
// they stand, and a font saved over a file keeps the file's later bytes. Replaying the
// corpus also loads each input from a file into the font editor, with the error box.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "files/fontfile.h"
#include "formats/fontbytes.h"
#include "shell/menus.h"
#include "shell/text.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using namespace tilka;

void BytesIn(std::string_view bytes) {
  const auto font = formats::FontFromFile(bytes);
  fuzz::Check(font.has_value() == (bytes.size() >= formats::kFontBytes), "only a short file holds no font");
  if (font)
    fuzz::Check(std::string_view(reinterpret_cast<const char*>(font->data()), font->size()) ==
                    bytes.substr(0, formats::kFontBytes),
                "a whole font is read as it stands");
  formats::FontData edited{};
  edited.fill(0x5A);
  const std::string saved = formats::FontFileBytes(edited, bytes);
  fuzz::Check(saved.size() == std::max(bytes.size(), formats::kFontBytes), "a save keeps the file's length");
  fuzz::Check(formats::FontFromFile(saved) == edited, "a saved font reads back the same");
  fuzz::Check(saved.size() == formats::kFontBytes ||
                  std::string_view(saved).substr(formats::kFontBytes) == bytes.substr(formats::kFontBytes),
              "a save keeps the bytes after the font");
}

void ThroughTheLoader(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshSuite();
  shell::EditFont.fill(0xA5);
  files::LoadEditFont(fuzz::InputFile(data, size));
  if (size >= formats::kFontBytes) {
    fuzz::Check(std::equal(shell::EditFont.begin(), shell::EditFont.end(), data),
                "a whole font is loaded as it stands");
    fuzz::Check(shell::MenuState == 0, "a whole font is no error");
  } else {
    fuzz::Check(
        std::all_of(shell::EditFont.begin(), shell::EditFont.end(), [](std::uint8_t b) { return b == 0xA5; }),
        "a short font leaves the edited one as it was");
    fuzz::Check(shell::MenuState == 1, "a short font shows the error box");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  BytesIn(std::string_view(reinterpret_cast<const char*>(data), size));
  if (fuzz::ThroughFiles()) ThroughTheLoader(data, size);
  return 0;
}
