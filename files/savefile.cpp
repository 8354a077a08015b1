// savefile.cpp -- the saves' common road and the guard over the suite's own files.
#include "files/savefile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "files/fontfile.h"
#include "files/palettebytes.h"
#include "files/picturebytes.h"
#include "map/settingsfile.h"
#include "shell/startup.h"

namespace tilka::files {

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 6> kSuiteFiles = {"tilka.pal",  "tilka.qbf",  "tilka.gfx",
                                                    "bgtile.til", "palbar.til", "mapmaker.inf"};
// Links followed before a name is taken as it stands (as the system gives up too).
constexpr int kMostLinks = 40;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// A picture-save file whose data begin with the block header of a w x h picture and
// hold all of its pixels.
bool PictureOfSize(std::string_view bytes, int w, int h) {
  const auto n = PictureLength(bytes);
  const std::size_t block = 4 + std::size_t(w) * std::size_t(h);
  if (!n || *n < block || bytes.size() < kPictureHeader + block) return false;
  const auto word = [&](std::size_t k) {
    return std::uint8_t(bytes[kPictureHeader + k]) | std::uint8_t(bytes[kPictureHeader + k + 1]) << 8;
  };
  return word(0) == w * 8 && word(2) == h;
}

// The picture of the palette editor's button strip.
constexpr int kPaletteBarWidth = 8, kPaletteBarHeight = 27;

bool Accepted(const std::string& suiteFile, std::string_view bytes) {
  if (suiteFile == "tilka.pal")
    return bytes.size() <= kPaletteFileLimit && ParsePaletteFile(bytes, {}).error == PaletteError::None;
  if (suiteFile == "tilka.qbf") return bytes.size() >= kFontBytes;
  if (suiteFile == "bgtile.til") return PictureOfSize(bytes, 15, 15);
  if (suiteFile == "palbar.til") return PictureOfSize(bytes, kPaletteBarWidth, kPaletteBarHeight);
  if (suiteFile == "mapmaker.inf") return map::ParseSettings(bytes).has_value();
  return false;  // "tilka.gfx": the button pictures are the suite's own
}

}  // namespace

std::optional<std::string> SuiteFileAt(const std::string& fileName) {
  if (fileName.empty() || shell::HomeDir.empty()) return std::nullopt;
  std::error_code ec;
  fs::path p = fs::absolute(fileName, ec);
  if (ec) return std::nullopt;
  for (int k = 0; k < kMostLinks && fs::is_symlink(fs::symlink_status(p, ec)); ++k) {
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  const std::string name = Lower(p.filename().string());
  if (std::find(kSuiteFiles.begin(), kSuiteFiles.end(), name) == kSuiteFiles.end()) return std::nullopt;
  if (!fs::equivalent(p.parent_path(), shell::HomeDir, ec) || ec) return std::nullopt;
  return name;
}

bool MayReplace(const std::string& fileName, std::string_view bytes) {
  const auto suiteFile = SuiteFileAt(fileName);
  return !suiteFile || Accepted(*suiteFile, bytes);
}

bool SaveFile(const std::string& fileName, std::string_view bytes) {
  return MayReplace(fileName, bytes) && WriteFileReplacing(fileName, bytes);
}

bool SaveFile(const std::string& fileName, std::string_view head,
              const std::function<bool(const PutBytes& put)>& fill) {
  return MayReplace(fileName, head) && WriteFileReplacingWith(fileName, fill);
}

}  // namespace tilka::files
