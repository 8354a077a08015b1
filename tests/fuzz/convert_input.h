// convert_input.h -- what the converter's fuzz targets share: a read that may refuse the
// input (its ordinary way out) but must not fail otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "tools/convert/convert.h"

namespace tilka::fuzz {

// Runs `read`; a Refusal is a clean answer. Any other exception escapes as a crash.
template <typename Read>
bool ReadOrRefuse(Read read) {
  try {
    read();
    return true;
  } catch (const convert::Refusal&) {
    return false;
  }
}

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace tilka::fuzz
