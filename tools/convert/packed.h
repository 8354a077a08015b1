// packed.h -- the packings of another tool's files: base64 text, and zlib, gzip and zstd
// compression (on Debian's zlib and libzstd). Bytes in, bytes or a reason out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tilka::convert {

// The bytes of base64 text; blanks and line ends between the characters are skipped.
// Nothing when a character is not of the alphabet or the padding is wrong.
std::optional<std::string> Base64Decode(std::string_view text);

enum class Packing { Zlib, Gzip, Zstd };

// The unpacked bytes, at most `limit` of them; `error` says why not (damaged data, or
// more bytes than the limit, which stops a small file from filling the memory).
struct Unpacked {
  std::string bytes;
  std::string error;
};
Unpacked Unpack(std::string_view data, Packing packing, std::size_t limit);

// True when the bytes begin with the mark of gzip data.
bool IsGzip(std::string_view bytes);

}  // namespace tilka::convert
