// layerdata_fuzz.cpp -- any bytes as the packed data of another tool's map layer: base64
// text, or zlib, gzip or zstd data (the first byte chooses), unpacked within a limit.
#include <cstdint>

#include "tests/fuzz/convert_input.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/convert/packed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilka;
  if (size == 0) return 0;
  const std::string bytes = fuzz::Bytes(data + 1, size - 1);
  constexpr std::size_t kLimit = 1 << 16;
  switch (data[0] % 4) {
    case 0: {
      const auto decoded = convert::Base64Decode(bytes);
      fuzz::Check(!decoded || decoded->size() <= bytes.size(), "base64 gives fewer bytes than its text");
      break;
    }
    default: {
      const auto packing = data[0] % 4 == 1   ? convert::Packing::Zlib
                           : data[0] % 4 == 2 ? convert::Packing::Gzip
                                              : convert::Packing::Zstd;
      const convert::Unpacked u = convert::Unpack(bytes, packing, kLimit);
      fuzz::Check(u.bytes.size() <= kLimit, "unpacked data stay within the limit");
      fuzz::Check(u.error.empty() || u.bytes.empty(), "a failure gives no bytes");
      break;
    }
  }
  return 0;
}
