// palette_fuzz.cpp -- any bytes as a palette file: the picture-save, word and text forms,
// read from bytes; what is read must be 6-bit colours that the binary forms give back
// unchanged. Replaying the corpus also loads each input from a file onto the
// DAC and PalArray, as the editors do.
#include <cstdint>
#include <string_view>

#include "files/palette.h"
#include "formats/palettebytes.h"
#include "shell/fade.h"
#include "shell/screen/screen.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using namespace tilka;

bool SixBit(const formats::PaletteColours& colours) {
  for (const auto& c : colours)
    for (std::uint8_t v : c)
      if (v > 63) return false;
  return true;
}

void BytesIn(std::string_view bytes) {
  formats::PaletteColours base{};
  for (std::size_t i = 0; i < base.size(); ++i)
    base[i] = {std::uint8_t(i % 64), std::uint8_t(63 - i % 64), std::uint8_t(i / 4)};
  const formats::PaletteRead read = formats::ParsePaletteFile(bytes, base);
  fuzz::Check(read.form == formats::PaletteFormOf(bytes), "the form is the one the bytes show");
  fuzz::Check(SixBit(read.colours), "colours read are 6-bit");
  fuzz::Check(read.lowestSet >= 0 && read.lowestSet <= 256, "the lowest colour set is a colour or none");
  fuzz::Check(read.form == formats::PaletteForm::Text || read.lowestSet == 0,
              "the binary forms set every colour");
  for (int i = 0; i < read.lowestSet; ++i)
    fuzz::Check(read.colours[std::size_t(i)] == base[std::size_t(i)], "colours not set keep the base");
  // The binary forms hold any colours read. (The text form's digits for every 6-bit value
  // are the unit tests' to check; writing and reading it again would cut the speed to a third.)
  if (read.error != formats::PaletteError::None) return;
  for (const std::string& again :
       {formats::FormatPaletteWords(read.colours), formats::FormatPalettePicture(read.colours)}) {
    const formats::PaletteRead back = formats::ParsePaletteFile(again, {});
    fuzz::Check(
        back.error == formats::PaletteError::None && back.lowestSet == 0 && back.colours == read.colours,
        "a palette written in a binary form reads back the same");
  }
}

void ThroughTheLoader(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshSuite();
  for (auto& e : shell::PalArray) e.fill(0);
  files::LoadPalette(fuzz::InputFile(data, size));
  for (const screen::Rgb& e : screen::Dac())
    fuzz::Check(e.r >= 0 && e.r <= 63 && e.g >= 0 && e.g <= 63 && e.b >= 0 && e.b <= 63,
                "DAC entries are 6-bit");
  for (const auto& e : shell::PalArray)
    for (std::int16_t v : e) fuzz::Check(v >= 0 && v <= 63, "PalArray components are 0..63");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  BytesIn(std::string_view(reinterpret_cast<const char*>(data), size));
  if (fuzz::ThroughFiles()) ThroughTheLoader(data, size);
  return 0;
}
