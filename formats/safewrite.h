// safewrite.h -- writing a file so that a failure leaves the old one as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace tilka::formats {

// Writes `bytes` to a new file beside the target and renames it over the target, so the
// target is either the old file or the complete new one. A name that is a symbolic link
// (or a chain of them) is written through: the new file goes beside the file the link
// names and replaces that file, so the link stays a link; a link whose file does not
// exist makes that file when its directory does. The new file keeps the replaced file's
// permission bits (and its owner where the system allows). A file with other names
// (hard links) is replaced under this name only: its other names keep the old bytes.
// False, with the target untouched and nothing left behind, when the name is empty or a
// directory, the target exists but may not be written, or the new file cannot be written
// in full; `why` (when given) then says why (see WriteFailureText). Knows no screen:
// callers report the failure.
bool WriteFileReplacing(const std::string& fileName, std::string_view bytes, std::error_code* why = nullptr);

// The same for a file made in pieces: `fill` is handed a sink that writes one piece to
// the new file (false when it could not) and returns false to give up, which leaves
// the target as it was. For large files that need not be held in memory whole.
using ByteSink = std::function<bool(std::string_view piece)>;
bool WriteFileReplacingWith(const std::string& fileName, const std::function<bool(const ByteSink&)>& fill,
                            std::error_code* why = nullptr);

// Several files, all or none: each is written in full beside its target first, and only
// then are they renamed over their targets. The number written: files.size() on success,
// else the index of the first that could not be written (with none of them changed,
// unless a rename itself fails part way), and `why` says why.
struct FileBytes {
  std::string name;
  std::string_view bytes;
};
std::size_t WriteFilesReplacing(std::span<const FileBytes> files, std::error_code* why = nullptr);

// Asked once the files are renamed into place, where a program keeps its files in a store
// of its own (the web page's browser storage): false when they could not be kept there,
// and the targets are then back as they were, so the write fails ("disk full"). None here.
extern bool (*KeepWrittenFiles)();

// The file a write of `fileName` replaces: the name itself, or the file its symbolic
// links lead to (a relative link read from the link's own directory). Empty, with `why`
// set, for a loop or chain of links too long to follow.
std::string FileBehindLinks(const std::string& fileName, std::error_code& why);

// A few words for a failed write's reason, for messages: "no such directory",
// "permission denied", "is a directory", "not a regular file", "disk full", ...
std::string WriteFailureText(const std::error_code& why);

}  // namespace tilka::formats
