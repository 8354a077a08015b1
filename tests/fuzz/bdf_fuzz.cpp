// bdf_fuzz.cpp -- any bytes as a BDF font, read by the converter into the suite's font.
#include <cstdint>

#include "tests/fuzz/convert_input.h"
#include "tools/convert/fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilka;
  convert::Result result;
  convert::Options options;
  options.crop = size % 2 == 1;  // tall fonts cut as well as refused
  fuzz::ReadOrRefuse(
      [&] { convert::ReadFont("in.bdf", fuzz::Bytes(data, size), convert::Kind::Bdf, options, result); });
  return 0;
}
