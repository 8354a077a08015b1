// safewrite.cpp -- write beside the target, then rename over it.
#include "files/safewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tilka::files {

namespace fs = std::filesystem;

bool WriteFileReplacing(const std::string& fileName, std::string_view bytes) {
  if (fileName.empty()) return false;
  std::error_code ec;
  const fs::path target(fileName);
  const auto status = fs::status(target, ec);
  mode_t mode;
  if (!fs::exists(status)) {
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  } else {
    if (!fs::is_regular_file(status)) return false;
    // A file the user made read-only stays as it is.
    if (::access(fileName.c_str(), W_OK) != 0) return false;
    mode = static_cast<mode_t>(status.permissions()) & 07777;
  }
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string pattern = (dir / ("." + target.filename().string() + ".tilka-XXXXXX")).string();
  std::string tempName = pattern;
  const int fd = ::mkstemp(tempName.data());
  if (fd < 0) return false;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<std::size_t>(n);
  }
  if (ok && ::fchmod(fd, mode) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(tempName.c_str(), fileName.c_str()) != 0) ok = false;
  if (!ok) ::unlink(tempName.c_str());
  return ok;
}

}  // namespace tilka::files
