// listing.h -- reading a directory for the file browser: wildcard masks, name order and
// the shortened names that the lists show.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tilka::formats {

// True when name matches mask: "*" stands for any run of characters, "?" for one;
// letters match without regard to case.
bool MaskMatches(std::string_view mask, std::string_view name);

// Name order of the lists: without regard to case, names that differ only in case in
// byte order.
bool NameLess(std::string_view a, std::string_view b);

// One scan of a directory: its regular files that match the mask and its directories,
// each in name order, by their real names. Hidden names (those starting with ".") are
// left out. error is set, and both lists are empty, when the directory cannot be read.
struct Listing {
  std::vector<std::string> files;
  std::vector<std::string> dirs;
  std::error_code error;
};
Listing ScanDirectory(const std::filesystem::path& dir, std::string_view mask);

// Called with the directory before each scan, to bring it up to date first (the web
// page's folder of the disk, mirrored in its home); none by default.
extern void (*BeforeScanning)(const std::filesystem::path& dir);

// The file a name typed for `dir` means: the name itself when anything of that name is
// there; otherwise the one regular file whose name differs from it only in case, when
// there is exactly one; otherwise the name as typed (a new file).
std::string TypedFileName(const std::filesystem::path& dir, const std::string& typed);

// The forms the lists show: a file name longer than 12 characters becomes its first 6,
// "~1." and its last 3; a directory name longer than 18 its first 16 and "~1".
std::string ShortFileName(const std::string& name);
std::string ShortDirName(const std::string& name);

}  // namespace tilka::formats
