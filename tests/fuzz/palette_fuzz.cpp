// palette_fuzz.cpp -- any bytes as a palette file: the picture-save, word and text forms.
#include <cstdint>

#include "files/palette.h"
#include "shell/fade.h"
#include "shell/screen/screen.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilka;
  fuzz::FreshSuite();
  for (auto& e : shell::PalArray) e.fill(0);
  files::LoadPalette(fuzz::InputFile(data, size));
  for (const screen::Rgb& e : screen::Dac())
    fuzz::Check(e.r >= 0 && e.r <= 63 && e.g >= 0 && e.g <= 63 && e.b >= 0 && e.b <= 63,
                "DAC entries are 6-bit");
  for (const auto& e : shell::PalArray)
    for (std::int16_t v : e) fuzz::Check(v >= 0 && v <= 63, "PalArray components are 0..63");
  return 0;
}
