// fileread.cpp -- opening only regular files, without waiting, and reading them up to a
// bound.
#include "formats/fileread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <new>
#include <sstream>

namespace tilka::formats {

namespace {
// Bytes asked of the system per read call.
constexpr std::size_t kPiece = kCopyPiece;
}  // namespace

RegularFile::RegularFile(const std::string& fileName) { Open(AT_FDCWD, fileName, 0); }

RegularFile::RegularFile(int dir, const std::string& name) { Open(dir, name, O_NOFOLLOW); }

void RegularFile::Open(int dir, const std::string& fileName, int nofollow) {
  if (fileName.empty()) {
    error_ = ReadError::Missing;
    return;
  }
  // A device is never opened (opening one may have effects of its own); the name is
  // then opened non-blocking, so that a pipe with no writer returns at once, and the
  // type checked again on the descriptor, which is what is read.
  struct stat named {};
  if (::fstatat(dir, fileName.c_str(), &named, nofollow ? AT_SYMLINK_NOFOLLOW : 0) == 0 &&
      !S_ISREG(named.st_mode)) {
    error_ = ReadError::NotRegular;
    return;
  }
  do {
    fd_ = ::openat(dir, fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | nofollow);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    error_ = errno == ENXIO                        ? ReadError::NotRegular
             : errno == ENOENT || errno == ENOTDIR ? ReadError::Missing
                                                   : ReadError::Unopenable;
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    error_ = ReadError::Unreadable;
  } else if (!S_ISREG(st.st_mode)) {
    error_ = ReadError::NotRegular;
  }
  if (error_ != ReadError::None) {
    ::close(fd_);
    fd_ = -1;
  }
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> RegularFile::Read(std::size_t most) {
  if (fd_ < 0) return std::nullopt;
  std::string out;
  while (out.size() < most) {
    const std::size_t want = std::min(kPiece, most - out.size());
    const std::size_t at = out.size();
    out.resize(at + want);
    const ssize_t n = ::read(fd_, out.data() + at, want);
    if (n < 0 && errno == EINTR) {
      out.resize(at);
      continue;
    }
    if (n < 0) {
      error_ = ReadError::Unreadable;
      return std::nullopt;
    }
    out.resize(at + static_cast<std::size_t>(n));
    if (n == 0) break;
  }
  return out;
}

FileRead ReadFilePrefix(const std::string& fileName, std::size_t limit) {
  FileRead r;
  try {
    RegularFile file(fileName);
    if (file.error() != ReadError::None) {
      r.error = file.error();
      return r;
    }
    auto bytes = file.Read(limit);
    auto next = bytes ? file.Read(1) : std::nullopt;
    if (!bytes || !next) {
      r.error = ReadError::Unreadable;
      return r;
    }
    r.bytes = std::move(*bytes);
    r.more = !next->empty();
  } catch (const std::bad_alloc&) {
    r = FileRead{.error = ReadError::TooLarge, .bytes = {}, .more = false};
  }
  return r;
}

FileRead ReadFileAtMost(const std::string& fileName, std::size_t limit) {
  FileRead r = ReadFilePrefix(fileName, limit);
  if (r.more) r = FileRead{.error = ReadError::TooLarge, .bytes = {}, .more = true};
  return r;
}

std::optional<std::string> ReadWholeFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace tilka::formats
