// safewrite.h -- writing a file so that a failure leaves the old one as it was.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tilka::formats {

// Writes `bytes` to a new file beside `fileName` and renames it over the target, so the
// target is either the old file or the complete new one. False, with the target
// untouched and nothing left behind, when the name is empty or a directory, the target
// exists but may not be written, or the new file cannot be written in full. A new file
// keeps the target's permission bits. Knows no screen: callers report the failure.
bool WriteFileReplacing(const std::string& fileName, std::string_view bytes);

// Several files, all or none: each is written in full beside its target first, and only
// then are they renamed over their targets. The number written: files.size() on success,
// else the index of the first that could not be written (with none of them changed,
// unless a rename itself fails part way).
struct FileBytes {
  std::string name;
  std::string_view bytes;
};
std::size_t WriteFilesReplacing(std::span<const FileBytes> files);

}  // namespace tilka::formats
