// safewrite.h -- writing a file so that a failure leaves the old one as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tilka::files {

// Writes `bytes` to a new file beside `fileName` and renames it over the target, so the
// target is either the old file or the complete new one. False, with the target
// untouched and nothing left behind, when the name is empty or a directory, the target
// exists but may not be written, or the new file cannot be written in full. A new file
// keeps the target's permission bits. Knows no screen: callers report the failure.
bool WriteFileReplacing(const std::string& fileName, std::string_view bytes);

// The same for bytes made piece by piece, so that no more than a piece is held at once:
// `fill` hands each piece to `put` (false once a write has failed) and returns false to
// give the write up, which leaves the target as it was.
using PutBytes = std::function<bool(std::string_view)>;
bool WriteFileReplacingWith(const std::string& fileName,
                            const std::function<bool(const PutBytes& put)>& fill);

// Several files, all or none: each is written in full beside its target first, and only
// then are they renamed over their targets. The number written: files.size() on success,
// else the index of the first that could not be written (with none of them changed,
// unless a rename itself fails part way).
struct FileBytes {
  std::string name;
  std::string_view bytes;
};
std::size_t WriteFilesReplacing(std::span<const FileBytes> files);

}  // namespace tilka::files
