// safewrite.cpp -- write beside the target, then rename over it; through symbolic links,
// beside the file they lead to.
#include "formats/safewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

namespace tilka::formats {

namespace fs = std::filesystem;

namespace {

// Links followed before a chain counts as a loop (the system's own limit for a path).
constexpr int kMostLinks = 40;

// The write's own reasons, beside the system's error numbers.
enum class Refusal { NoName = 1, NotAFile };

class RefusalCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "save"; }
  std::string message(int code) const override {
    return code == static_cast<int>(Refusal::NoName) ? "no file name" : "not a regular file";
  }
};

std::error_code Make(Refusal r) {
  static const RefusalCategory category;
  return {static_cast<int>(r), category};
}

std::error_code Errno() { return {errno, std::system_category()}; }

// The temporary file of one target, written in full but not yet renamed.
struct Pending {
  std::string temp;
  std::string target;
};

// The replaced file's owner and group where the system allows it (root may give both, a
// user a group of their own); a new file of the user's own otherwise.
void KeepOwner(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

// Writes a new file beside the file behind `fileName`, through `fill`, with the
// permission bits the replaced file has; its names, or nothing (and no file left) when
// that cannot be done.
std::optional<Pending> WriteBeside(const std::string& fileName,
                                   const std::function<bool(const ByteSink&)>& fill, std::error_code& why) {
  if (fileName.empty()) {
    why = Make(Refusal::NoName);
    return std::nullopt;
  }
  const std::string targetName = FileBehindLinks(fileName, why);
  if (targetName.empty()) return std::nullopt;
  const fs::path target(targetName);
  struct stat old {};
  const bool exists = ::stat(targetName.c_str(), &old) == 0;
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
    if (!S_ISREG(old.st_mode)) {
      why = Make(Refusal::NotAFile);
      return std::nullopt;
    }
    // A file the user made read-only stays as it is.
    if (::access(targetName.c_str(), W_OK) != 0) {
      why = Errno();
      return std::nullopt;
    }
    mode = old.st_mode & 07777;
  }
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string tempName = (dir / ("." + target.filename().string() + ".tilka-XXXXXX")).string();
  const int fd = ::mkstemp(tempName.data());
  if (fd < 0) {
    why = Errno();
    return std::nullopt;
  }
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
  if (!fill(sink) && ok) {
    ok = false;
    why = std::make_error_code(std::errc::operation_canceled);
  }
  // The replaced file's owner, then its permission bits, which a change of owner clears.
  if (ok && exists) KeepOwner(fd, old);
  if (ok && ::fchmod(fd, mode) != 0) {
    why = Errno();
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    why = Errno();
    ok = false;
  }
  if (!ok) {
    ::unlink(tempName.c_str());
    return std::nullopt;
  }
  return Pending{tempName, targetName};
}

}  // namespace

std::string FileBehindLinks(const std::string& fileName, std::error_code& why) {
  fs::path path(fileName);
  for (int links = 0;; ++links) {
    struct stat st {};
    // Not there (a new file, or the file a dangling link names): this is the target.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path.string();
    if (links == kMostLinks) {
      why = std::make_error_code(std::errc::too_many_symbolic_link_levels);
      return {};
    }
    std::error_code ec;
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) {
      why = ec;
      return {};
    }
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
}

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
      default:
        break;
    }
  }
  return why.message();
}

bool (*KeepWrittenFiles)() = nullptr;

namespace {

// The files just renamed into place are kept where the program keeps them.
bool Kept(std::error_code* why) {
  if (!KeepWrittenFiles || KeepWrittenFiles()) return true;
  if (why) *why = std::make_error_code(std::errc::no_space_on_device);
  return false;
}

}  // namespace

bool WriteFileReplacing(const std::string& fileName, std::string_view bytes, std::error_code* why) {
  const FileBytes file{fileName, bytes};
  return WriteFilesReplacing(std::span(&file, 1), why) == 1;
}

bool WriteFileReplacingWith(const std::string& fileName, const std::function<bool(const ByteSink&)>& fill,
                            std::error_code* why) {
  std::error_code ec;
  const auto pending = WriteBeside(fileName, fill, ec);
  if (pending && std::rename(pending->temp.c_str(), pending->target.c_str()) == 0) return Kept(why);
  if (pending) {
    ec = Errno();
    ::unlink(pending->temp.c_str());
  }
  if (why) *why = ec;
  return false;
}

std::size_t WriteFilesReplacing(std::span<const FileBytes> files, std::error_code* why) {
  std::error_code ec;
  std::vector<Pending> written;
  for (const FileBytes& f : files) {
    auto pending = WriteBeside(
        f.name, [&](const ByteSink& put) { return put(f.bytes); }, ec);
    if (!pending) {
      for (const Pending& p : written) ::unlink(p.temp.c_str());
      if (why) *why = ec;
      return written.size();
    }
    written.push_back(std::move(*pending));
  }
  for (std::size_t i = 0; i < written.size(); ++i)
    if (std::rename(written[i].temp.c_str(), written[i].target.c_str()) != 0) {
      if (why) *why = Errno();
      for (std::size_t k = i; k < written.size(); ++k) ::unlink(written[k].temp.c_str());
      return i;
    }
  return Kept(why) ? files.size() : 0;
}

}  // namespace tilka::formats
