// safewrite.cpp -- write beside the target, then rename over it.
#include "files/safewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace tilka::files {

namespace fs = std::filesystem;

namespace {

// Writes the bytes `fill` puts in full to a new file beside the target, with the
// permission bits the target will keep; its name, or nothing (and no file left) when
// that cannot be done.
std::optional<std::string> WriteBeside(const std::string& fileName,
                                       const std::function<bool(const PutBytes& put)>& fill) {
  if (fileName.empty()) return std::nullopt;
  std::error_code ec;
  const fs::path target(fileName);
  const auto status = fs::status(target, ec);
  mode_t mode;
  if (!fs::exists(status)) {
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  } else {
    if (!fs::is_regular_file(status)) return std::nullopt;
    // A file the user made read-only stays as it is.
    if (::access(fileName.c_str(), W_OK) != 0) return std::nullopt;
    mode = static_cast<mode_t>(status.permissions()) & 07777;
  }
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string pattern = (dir / ("." + target.filename().string() + ".tilka-XXXXXX")).string();
  std::string tempName = pattern;
  const int fd = ::mkstemp(tempName.data());
  if (fd < 0) return std::nullopt;
  bool ok = true;
  const PutBytes put = [&](std::string_view bytes) {
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        ok = false;
      else
        done += static_cast<std::size_t>(n);
    }
    return ok;
  };
  if (!fill(put)) ok = false;
  if (ok && ::fchmod(fd, mode) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(tempName.c_str());
    return std::nullopt;
  }
  return tempName;
}

// A file to be written: its name and what puts its bytes.
struct FileFill {
  const std::string& name;
  std::function<bool(const PutBytes& put)> fill;
};

// Writes every file beside its target, then renames them over their targets: the
// number written, as WriteFilesReplacing says.
std::size_t ReplaceAll(std::span<const FileFill> files) {
  std::vector<std::string> written;
  for (const FileFill& f : files) {
    auto temp = WriteBeside(f.name, f.fill);
    if (!temp) {
      for (const std::string& t : written) ::unlink(t.c_str());
      return written.size();
    }
    written.push_back(std::move(*temp));
  }
  for (std::size_t i = 0; i < files.size(); ++i)
    if (std::rename(written[i].c_str(), files[i].name.c_str()) != 0) {
      for (std::size_t k = i; k < files.size(); ++k) ::unlink(written[k].c_str());
      return i;
    }
  return files.size();
}

}  // namespace

bool WriteFileReplacing(const std::string& fileName, std::string_view bytes) {
  const FileBytes file{fileName, bytes};
  return WriteFilesReplacing(std::span(&file, 1)) == 1;
}

bool WriteFileReplacingWith(const std::string& fileName,
                            const std::function<bool(const PutBytes& put)>& fill) {
  const FileFill file{fileName, fill};
  return ReplaceAll(std::span(&file, 1)) == 1;
}

std::size_t WriteFilesReplacing(std::span<const FileBytes> files) {
  std::vector<FileFill> fills;
  fills.reserve(files.size());
  for (const FileBytes& f : files)
    fills.push_back({f.name, [&f](const PutBytes& put) { return put(f.bytes); }});
  return ReplaceAll(fills);
}

}  // namespace tilka::files
