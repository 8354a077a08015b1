// safewrite.cpp -- write beside the target, flush, then rename over it; through symbolic
// links, beside the file they lead to, found once and held by its open directory.
#include "formats/safewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <new>
#include <utility>
#include <vector>

namespace tilka::formats {

namespace fs = std::filesystem;

namespace {

// Links followed before a chain counts as a loop (the system's own limit for a path).
constexpr int kMostLinks = 40;
// The longest name of one directory entry where the file system does not say.
constexpr long kLongestName = 255;
// Attempts at a temporary name before giving up (another program racing for the same).
constexpr int kTempAttempts = 100;

// The write's own reasons, beside the system's error numbers.
enum class Refusal { NoName = 1, NotAFile, ForeignLink };

class RefusalCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "save"; }
  std::string message(int code) const override {
    switch (static_cast<Refusal>(code)) {
      case Refusal::NoName:
        return "no file name";
      case Refusal::NotAFile:
        return "not a regular file";
      case Refusal::ForeignLink:
        return "a link another user put in a shared folder";
    }
    return "refused";
  }
};

std::error_code Make(Refusal r) {
  static const RefusalCategory category;
  return {static_cast<int>(r), category};
}

std::error_code Errno() { return {errno, std::system_category()}; }

// A descriptor, closed when its owner goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  int get() const { return fd_; }
  // Closes it now; false (errno set) when the system reports a failure of the close.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_ = -1;
};

// Opens a directory to work in. Read access lets it be flushed; a directory the user may
// search and write but not list is still held, without the flush.
Fd OpenDir(int at, const std::string& path) {
  int fd = ::openat(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#ifdef O_PATH
  if (fd < 0 && errno == EACCES) fd = ::openat(at, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
  return Fd(fd);
}

// The system's rule for links in shared folders: in a sticky folder that everyone may
// write, a link is followed only when its owner is the user or the folder's owner.
bool MayFollow(const struct stat& link, int dir) {
  struct stat d {};
  if (::fstat(dir, &d) != 0) return false;
  const bool shared = (d.st_mode & S_ISVTX) && (d.st_mode & S_IWOTH);
  return !shared || link.st_uid == ::geteuid() || link.st_uid == d.st_uid;
}

std::string ReadLink(int dir, const std::string& name, std::error_code& why) {
  std::string held(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(dir, name.c_str(), held.data(), held.size());
    if (n < 0) {
      why = Errno();
      return {};
    }
    if (static_cast<std::size_t>(n) < held.size()) {
      held.resize(static_cast<std::size_t>(n));
      return held;
    }
    held.resize(held.size() * 2);
  }
}

// Flushes, where the file system has a flush: one that has none says so (EINVAL, or no
// support), and a directory held without read access cannot be flushed (EBADF).
bool Flushed(int fd) {
  if (FlushToDisk(fd) == 0) return true;
  return errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EBADF;
}

std::uint64_t TempSeed() {
  static std::uint64_t counter = 0;
  const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t x = now ^ (std::uint64_t(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ull);
  // splitmix64's finish: every bit of the inputs moves every bit of the name.
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// A temporary name beside `name`: "." + name + ".tilka-" and six letters, the name cut
// (at a character's start) so that the whole fits the directory's longest name.
std::string TempName(const std::string& name, long longest) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::string tail = ".tilka-";
  std::uint64_t seed = TempSeed();
  std::string letters;
  for (int i = 0; i < 6; ++i, seed /= 62) letters += kLetters[seed % 62];
  const long room = longest - 1 - long(tail.size() + letters.size());
  std::size_t keep = room > 0 ? std::min(name.size(), std::size_t(room)) : 0;
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return "." + name.substr(0, keep) + tail + letters;
}

// The replaced file's owner and group where the system allows it (root may give both, a
// user a group of their own); a new file of the user's own otherwise.
void KeepOwner(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

}  // namespace

// An open directory, shared by the targets found in it.
struct WriteTarget::Dir {
  Fd fd;
  dev_t dev = 0;
  ino_t ino = 0;
};

int WriteTarget::dir() const { return dir_->fd.get(); }

// What the writer needs of a target beyond its name: its directory's identity, and one
// open descriptor for targets in the same directory.
struct WriteTargetAccess {
  static bool SameDir(const WriteTarget& a, const WriteTarget& b) {
    return a.dir_->dev == b.dir_->dev && a.dir_->ino == b.dir_->ino;
  }
  static void ShareDir(WriteTarget& a, const WriteTarget& b) { a.dir_ = b.dir_; }
};

std::optional<WriteTarget> WriteTarget::Find(const std::string& fileName, std::error_code& why) {
  if (fileName.empty()) {
    why = Make(Refusal::NoName);
    return std::nullopt;
  }
  fs::path path(fileName);
  int at = AT_FDCWD;  // where a relative path is read from
  std::shared_ptr<Dir> dir;
  for (int links = 0;; ++links) {
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") {
      why = std::make_error_code(std::errc::is_a_directory);
      return std::nullopt;
    }
    auto next = std::make_shared<Dir>();
    next->fd = OpenDir(at, path.has_parent_path() ? path.parent_path().string() : ".");
    struct stat st {};
    if (next->fd.get() < 0 || ::fstat(next->fd.get(), &st) != 0) {
      why = Errno();
      return std::nullopt;
    }
    next->dev = st.st_dev;
    next->ino = st.st_ino;
    dir = std::move(next);
    // Not there (a new file, or the file a dangling link names), or not a link: found.
    if (::fstatat(dir->fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) {
        why = Errno();
        return std::nullopt;
      }
      return WriteTarget(std::move(dir), name);
    }
    if (!S_ISLNK(st.st_mode)) return WriteTarget(std::move(dir), name);
    if (links == kMostLinks) {
      why = std::make_error_code(std::errc::too_many_symbolic_link_levels);
      return std::nullopt;
    }
    if (!MayFollow(st, dir->fd.get())) {
      why = Make(Refusal::ForeignLink);
      return std::nullopt;
    }
    const std::string held = ReadLink(dir->fd.get(), name, why);
    if (held.empty()) {
      if (!why) why = std::make_error_code(std::errc::no_such_file_or_directory);
      return std::nullopt;
    }
    path = held;
    at = dir->fd.get();  // a relative link is read from the link's own directory
  }
}

namespace {

// The temporary file of one target: removed, and its descriptor closed, on every way out
// unless it was renamed into place.
class TempFile {
 public:
  TempFile(WriteTarget target, Fd fd, std::string name)
      : target_(std::move(target)), fd_(std::move(fd)), name_(std::move(name)) {}
  ~TempFile() {
    if (!name_.empty()) ::unlinkat(target_.dir(), name_.c_str(), 0);
  }
  TempFile(TempFile&& o) noexcept
      : target_(std::move(o.target_)), fd_(std::move(o.fd_)), name_(std::exchange(o.name_, {})) {}
  TempFile& operator=(TempFile&&) = delete;

  const WriteTarget& target() const { return target_; }
  int fd() const { return fd_.get(); }
  bool Close() { return fd_.Close(); }
  // Renames the file over its target; false (errno set) when it could not be.
  bool Rename() {
    if (::renameat(target_.dir(), name_.c_str(), target_.dir(), target_.name().c_str()) != 0) return false;
    name_.clear();
    return true;
  }

 private:
  WriteTarget target_;
  Fd fd_;
  std::string name_;
};

// Makes a new file beside the target, under a name of its own that no other file has.
std::optional<TempFile> MakeTemp(const WriteTarget& target, std::error_code& why) {
  const long said = ::fpathconf(target.dir(), _PC_NAME_MAX);
  long longest = said > 0 ? said : kLongestName;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    std::string name = TempName(target.name(), longest);
    const int fd =
        ::openat(target.dir(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return TempFile(target, Fd(fd), std::move(name));
    if (errno == ENAMETOOLONG && longest > 14) {
      longest = 14;  // a file system with shorter names than it says: the name alone
      continue;
    }
    if (errno != EEXIST) break;
  }
  why = Errno();
  return std::nullopt;
}

// Writes a new file beside the target, through `fill`, with the permission bits the
// replaced file has, flushed to the disk; nothing (and no file left) when that cannot be
// done.
std::optional<TempFile> WriteBeside(const WriteTarget& target,
                                    const std::function<bool(const ByteSink&)>& fill, std::error_code& why) {
  const int dir = target.dir();
  const char* name = target.name().c_str();
  struct stat old {};
  const bool exists = ::fstatat(dir, name, &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) {
    why = Errno();
    return std::nullopt;
  }
  mode_t mode;
  if (!exists) {
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  } else {
    if (S_ISDIR(old.st_mode)) {
      why = std::make_error_code(std::errc::is_a_directory);
      return std::nullopt;
    }
    // A link put in place of the file since it was found is not written over either.
    if (!S_ISREG(old.st_mode)) {
      why = Make(Refusal::NotAFile);
      return std::nullopt;
    }
    // A file the user made read-only stays as it is.
    if (::faccessat(dir, name, W_OK, 0) != 0) {
      why = Errno();
      return std::nullopt;
    }
    mode = old.st_mode & 07777;
  }
  auto temp = MakeTemp(target, why);
  if (!temp) return std::nullopt;
  const int fd = temp->fd();
  bool ok = true;
  const ByteSink sink = [&](std::string_view piece) {
    std::size_t done = 0;
    while (ok && done < piece.size()) {
      const ssize_t n = ::write(fd, piece.data() + done, piece.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = Errno();
        ok = false;
      } else if (n == 0) {
        why = std::make_error_code(std::errc::no_space_on_device);
        ok = false;
      } else {
        done += static_cast<std::size_t>(n);
      }
    }
    return ok;
  };
  try {
    if (!fill(sink) && ok) {
      ok = false;
      why = std::make_error_code(std::errc::operation_canceled);
    }
  } catch (const std::bad_alloc&) {
    why = std::make_error_code(std::errc::not_enough_memory);
    return std::nullopt;
  }
  if (!ok) return std::nullopt;
  // The replaced file's owner, then its permission bits, which a change of owner clears.
  if (exists) KeepOwner(fd, old);
  if (::fchmod(fd, mode) != 0 || !Flushed(fd) || !temp->Close()) {
    why = Errno();
    return std::nullopt;
  }
  return temp;
}

}  // namespace

std::string WriteFailureText(const std::error_code& why) {
  if (why.category() == std::system_category() || why.category() == std::generic_category()) {
    switch (why.value()) {
      case ENOENT:
        return "no such directory";
      case ENOTDIR:
        return "a part of the path is not a directory";
      case EACCES:
      case EPERM:
        return "permission denied";
      case EROFS:
        return "read-only file system";
      case EISDIR:
        return "is a directory";
      case ELOOP:
        return "too many levels of symbolic links";
      case ENOSPC:
      case EDQUOT:
      case EFBIG:
        return "disk full";
      case ENAMETOOLONG:
        return "name too long";
      case ENOMEM:
        return "out of memory";
      case EIO:
        return "input/output error";
      default:
        break;
    }
  }
  return why.message();
}

bool (*KeepWrittenFiles)() = nullptr;
int (*FlushToDisk)(int fd) = ::fsync;
void (*WriteOfFoundTargetBegins)() = nullptr;

namespace {

// The directories of the files just renamed into place are flushed, once each, so that
// the renames last. A directory that cannot be flushed leaves the new files in place:
// they are the files under those names now, whole.
void FlushDirs(const std::vector<const WriteTarget*>& targets) {
  for (std::size_t i = 0; i < targets.size(); ++i) {
    bool flushed = false;
    for (std::size_t k = 0; k < i && !flushed; ++k)
      flushed = WriteTargetAccess::SameDir(*targets[k], *targets[i]);
    if (!flushed) (void)Flushed(targets[i]->dir());
  }
}

// The files renamed into place, flushed and kept where the program keeps them.
bool Kept(const std::vector<const WriteTarget*>& targets, std::error_code* why) {
  FlushDirs(targets);
  if (!KeepWrittenFiles || KeepWrittenFiles()) return true;
  if (why) *why = std::make_error_code(std::errc::no_space_on_device);
  return false;
}

}  // namespace

bool WriteFileReplacing(const std::string& fileName, std::string_view bytes, std::error_code* why) {
  const FileBytes file{fileName, bytes};
  return WriteFilesReplacing(std::span(&file, 1), why) == 1;
}

bool WriteFileReplacing(const WriteTarget& target, std::string_view bytes, std::error_code* why) {
  return WriteFileReplacingWith(
      target, [bytes](const ByteSink& put) { return put(bytes); }, why);
}

bool WriteFileReplacingWith(const std::string& fileName, const std::function<bool(const ByteSink&)>& fill,
                            std::error_code* why) {
  std::error_code ec;
  const auto target = WriteTarget::Find(fileName, ec);
  if (!target) {
    if (why) *why = ec;
    return false;
  }
  return WriteFileReplacingWith(*target, fill, why);
}

bool WriteFileReplacingWith(const WriteTarget& target, const std::function<bool(const ByteSink&)>& fill,
                            std::error_code* why) {
  if (WriteOfFoundTargetBegins) WriteOfFoundTargetBegins();
  std::error_code ec;
  auto temp = WriteBeside(target, fill, ec);
  if (temp && temp->Rename()) return Kept({&target}, why);
  if (temp) ec = Errno();
  if (why) *why = ec;
  return false;
}

std::size_t WriteFilesReplacing(std::span<const FileBytes> files, std::error_code* why) {
  std::error_code ec;
  std::vector<TempFile> written;
  written.reserve(files.size());
  const auto fail = [&](std::size_t at) {
    if (why) *why = ec;
    return at;  // the temporary files not renamed go with `written`
  };
  for (const FileBytes& f : files) {
    auto target = WriteTarget::Find(f.name, ec);
    if (!target) return fail(written.size());
    // Many files in one directory hold one descriptor of it.
    for (const TempFile& t : written)
      if (WriteTargetAccess::SameDir(t.target(), *target)) {
        WriteTargetAccess::ShareDir(*target, t.target());
        break;
      }
    auto temp = WriteBeside(
        *target, [&](const ByteSink& put) { return put(f.bytes); }, ec);
    if (!temp) return fail(written.size());
    written.push_back(std::move(*temp));
  }
  std::vector<const WriteTarget*> targets;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (!written[i].Rename()) {
      ec = Errno();
      FlushDirs(targets);
      return fail(i);
    }
    targets.push_back(&written[i].target());
  }
  return Kept(targets, why) ? files.size() : 0;
}

}  // namespace tilka::formats
