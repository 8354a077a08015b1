// safewrite.h -- writing a file so that a failure, a crash or a power cut leaves the old
// one as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace tilka::formats {

// The file a write replaces, found once: its directory, held open, and its name there,
// which is not a link. A write of a found target goes into that directory under that
// name, whatever the links it was found through lead to by then.
class WriteTarget {
 public:
  // Follows the links of `fileName` (a chain of them; a relative link read from the
  // link's own directory) to the file they lead to, which need not exist yet. Nothing,
  // with `why` set, for an empty name, a directory that is not there, a loop or a chain
  // of links too long to follow, or a link in a sticky folder that everyone may write
  // (such as /tmp) owned by neither the user nor the folder's owner: as the system does
  // for such folders, that link is not followed.
  static std::optional<WriteTarget> Find(const std::string& fileName, std::error_code& why);

  int dir() const;                                   // the directory, open
  const std::string& name() const { return name_; }  // the file's name in it

 private:
  struct Dir;
  WriteTarget(std::shared_ptr<const Dir> dir, std::string name)
      : dir_(std::move(dir)), name_(std::move(name)) {}
  std::shared_ptr<const Dir> dir_;
  std::string name_;
  friend struct WriteTargetAccess;
};

// Writes `bytes` to a new file beside the target, flushes it to the disk, renames it over
// the target and flushes the directory, so the target is either the old file or the
// complete new one, also after a crash. A name that is a symbolic link (or a chain of
// them) is written through, as WriteTarget::Find finds its file: the new file replaces
// that file, so the link stays a link; a link whose file does not exist makes that file
// when its directory does. The new file keeps the replaced file's permission bits (and
// its owner where the system allows). A file with other names (hard links) is replaced
// under this name only: its other names keep the old bytes. Any name the system allows
// may be written. False, with the target untouched and nothing left behind (no file, no
// open descriptor), when the name is empty or a directory, its file cannot be found, the
// target exists but may not be written, or the new file cannot be written in full; `why`
// (when given) then says why (see WriteFailureText). Knows no screen: callers report the
// failure.
bool WriteFileReplacing(const std::string& fileName, std::string_view bytes, std::error_code* why = nullptr);
bool WriteFileReplacing(const WriteTarget& target, std::string_view bytes, std::error_code* why = nullptr);

// The same for a file made in pieces: `fill` is handed a sink that writes one piece to
// the new file (false when it could not) and returns false to give up, which leaves
// the target as it was. For large files that need not be held in memory whole. A fill
// that runs out of memory (std::bad_alloc) fails the write ("out of memory"); any other
// exception leaves it, after the new file is removed.
using ByteSink = std::function<bool(std::string_view piece)>;
bool WriteFileReplacingWith(const std::string& fileName, const std::function<bool(const ByteSink&)>& fill,
                            std::error_code* why = nullptr);
bool WriteFileReplacingWith(const WriteTarget& target, const std::function<bool(const ByteSink&)>& fill,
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

// How a new file, and then its directory, are flushed to the disk: fsync. Where a file
// system has no flush (it says so, or keeps its files in memory) the flush does nothing.
extern int (*FlushToDisk)(int fd);

// Called between finding the target of a single file's write and writing it (after the
// checks of a caller that found it): none here; tests change links in between.
extern void (*WriteOfFoundTargetBegins)();

// A few words for a failed write's reason, for messages: "no such directory",
// "permission denied", "is a directory", "not a regular file", "disk full", ...
std::string WriteFailureText(const std::error_code& why);

}  // namespace tilka::formats
