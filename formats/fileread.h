// fileread.h -- reading the suite's files with a bound: only regular files (after
// following links) are opened, a pipe or device never makes a read wait, and no read
// takes more memory than the format can use, whatever the file's size.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tilka::formats {

// The piece in which files are copied.
constexpr std::size_t kCopyPiece = 64 * 1024;

enum class ReadError {
  None,
  Missing,     // no such file
  Unopenable,  // a file that may not be opened (no permission, too many open files)
  NotRegular,  // a directory, pipe, device or socket
  Unreadable,  // the read itself failed
  TooLarge,    // more bytes than the format can hold
};

// A regular file open for reading. The file is opened without waiting (a named pipe
// would otherwise block the open) and checked on the open descriptor, so what is read
// is the file that was checked.
class RegularFile {
 public:
  explicit RegularFile(const std::string& fileName);
  // The file `name` of an open directory, itself not a link (the file a save replaces).
  RegularFile(int dir, const std::string& name);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  ReadError error() const { return error_; }
  // Up to `most` further bytes (fewer only at the end of the file); nothing when the
  // read fails or the file was not opened.
  std::optional<std::string> Read(std::size_t most);

 private:
  void Open(int dir, const std::string& fileName, int nofollow);
  int fd_ = -1;
  ReadError error_ = ReadError::None;
};

struct FileRead {
  ReadError error = ReadError::None;
  std::string bytes;
  bool more = false;  // the file holds bytes beyond those read
};

// At most `limit` bytes from the start of a regular file; `more` tells whether it holds
// further bytes, which are never read.
FileRead ReadFilePrefix(const std::string& fileName, std::size_t limit);

// The whole of a regular file of at most `limit` bytes; TooLarge (and no bytes) for a
// longer one.
FileRead ReadFileAtMost(const std::string& fileName, std::size_t limit);

// Reads a whole file, without a bound (for the programs beside the suite); nothing when
// it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& fileName);

}  // namespace tilka::formats
