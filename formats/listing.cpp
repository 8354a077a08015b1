// listing.cpp -- one direct scan of a directory for the file browser, wildcard masks
// and the shortened names of the lists.
#include "formats/listing.h"

#include <algorithm>

namespace tilka::formats {

namespace fs = std::filesystem;

namespace {

// Reads a directory into sorted file and folder lists, matches a typed name to what is on disk,
// and shortens names for display. Mask tests, sorting and the typed-name lookup share one case
// folding that touches only A-Z, so other bytes compare as they are, whatever the locale. The
// directory calls report through error codes, so an unreadable directory does not throw.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool MaskMatches(std::string_view mask, std::string_view name) {
  // Greedy matching with one backtrack point: the last "*" seen and where its run ends.
  std::size_t m = 0, n = 0;
  std::size_t starAt = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starAt = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(name[n]))) {
      ++m;
      ++n;
    } else if (starAt != std::string_view::npos) {
      // Lets the last "*" swallow one more character and retries the mask after it. For "*ab" on
      // "aab", "b" fails against the second "a", so matching restarts there and succeeds.
      m = starAt + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // Only trailing stars may remain: "a*" takes "a", "a?" does not.
  return m == mask.size();
}

bool NameLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = Lower(a[i]), y = Lower(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Names equal but for case fall back to their raw bytes, so "A.pal" and "a.pal" keep a fixed
  // order in the unstable sort.
  return a < b;
}

std::string TypedFileName(const fs::path& dir, const std::string& typed) {
  std::error_code ec;
  // An exact spelling wins over any other case. The link itself is checked, so even a broken link
  // counts as present.
  if (typed.empty() || typed.find('/') != std::string::npos ||
      fs::exists(fs::symlink_status(dir / typed, ec)))
    return typed;
  const auto sameIgnoringCase = [&typed](const std::string& name) {
    return name.size() == typed.size() && std::equal(name.begin(), name.end(), typed.begin(),
                                                     [](char a, char b) { return Lower(a) == Lower(b); });
  };
  std::string found;
  int count = 0;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (!sameIgnoringCase(name) || !it->is_regular_file(typeError)) continue;
    found = name;
    // Two candidates, such as "Map.til" and "MAP.til" for "map.til", are ambiguous, so the typed
    // name stands.
    if (++count > 1) return typed;
  }
  return count == 1 ? found : typed;
}

void (*BeforeScanning)(const fs::path& dir) = nullptr;

Listing ScanDirectory(const fs::path& dir, std::string_view mask) {
  if (BeforeScanning) BeforeScanning(dir);
  Listing listing;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::string name = entry.path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    // Links are followed; an entry whose kind cannot be told (a broken link, a loop of
    // links) is in neither list.
    std::error_code kindError;
    if (entry.is_directory(kindError)) {
      listing.dirs.push_back(std::move(name));
    } else if (entry.is_regular_file(kindError)) {
      // The mask filters files only; folders are listed whatever it says.
      if (MaskMatches(mask, name)) listing.files.push_back(std::move(name));
    }
  }
  if (ec) {
    // A scan that fails part way drops the entries gathered so far, so an error never comes with a
    // partial list.
    listing = Listing{};
    listing.error = ec;
    return listing;
  }
  std::sort(listing.files.begin(), listing.files.end(), NameLess);
  std::sort(listing.dirs.begin(), listing.dirs.end(), NameLess);
  return listing;
}

std::string ShortFileName(const std::string& name) {
  if (name.size() <= 12) return name;
  // Six characters, "~1." and the last three make 12: "background.pal" becomes "backgr~1.pal".
  // Different names can shorten alike.
  return name.substr(0, 6) + "~1." + name.substr(name.size() - 3);
}

std::string ShortDirName(const std::string& name) {
  if (name.size() <= 18) return name;
  return name.substr(0, 16) + "~1";
}

}  // namespace tilka::formats
