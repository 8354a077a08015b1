// palettes_fuzz.cpp -- any bytes as another tool's palette: GIMP, JASC or a hex list
// (the first byte chooses), read by the converter into 256 6-bit colours.
#include <cstdint>

#include "tests/fuzz/convert_input.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/convert/palettes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilka;
  if (size == 0) return 0;
  constexpr convert::Kind kKinds[] = {convert::Kind::Gpl, convert::Kind::Jasc, convert::Kind::Hex};
  const convert::Kind kind = kKinds[data[0] % 3];
  const std::string bytes = fuzz::Bytes(data + 1, size - 1);
  formats::PaletteColours base{};
  convert::Result result;
  fuzz::ReadOrRefuse([&] {
    const auto colours = convert::ReadPalette("in", bytes, kind, base, result);
    for (const auto& c : colours)
      for (const auto v : c) fuzz::Check(v <= 63, "colours read are 6-bit");
  });
  return 0;
}
