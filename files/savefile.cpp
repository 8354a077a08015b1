// savefile.cpp -- the saves' common road and the guard over the suite's own files.
#include "files/savefile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <system_error>

#include "formats/fontbytes.h"
#include "formats/palettebytes.h"
#include "formats/picturebytes.h"
#include "formats/safewrite.h"
#include "formats/settingsfile.h"
#include "shell/homedir.h"
#include "shell/messages.h"

namespace tilka::files {

namespace {

constexpr std::array<const char*, 6> kSuiteFiles = {"tilka.pal",  "tilka.qbf",  "tilka.gfx",
                                                    "bgtile.til", "palbar.til", "mapmaker.inf"};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// A picture-save file whose data begin with the block header of a w x h picture and
// hold all of its pixels.
bool PictureOfSize(std::string_view bytes, int w, int h) {
  const auto n = formats::PictureLength(bytes);
  const std::size_t block = 4 + std::size_t(w) * std::size_t(h);
  const std::size_t at = formats::kPictureHeader;
  if (!n || *n < block || bytes.size() < at + block) return false;
  const auto word = [&](std::size_t k) {
    return std::uint8_t(bytes[at + k]) | std::uint8_t(bytes[at + k + 1]) << 8;
  };
  return word(0) == w * 8 && word(2) == h;
}

// The picture of the palette editor's button strip.
constexpr int kPaletteBarWidth = 8, kPaletteBarHeight = 27;

bool Accepted(const std::string& suiteFile, Saved kind, std::string_view bytes) {
  if (suiteFile == "tilka.pal")
    return kind == Saved::Palette && bytes.size() <= formats::kPaletteFileLimit &&
           formats::ParsePaletteFile(bytes, {}).error == formats::PaletteError::None;
  if (suiteFile == "tilka.qbf") return kind == Saved::Font && bytes.size() >= formats::kFontBytes;
  if (suiteFile == "bgtile.til") return kind == Saved::Picture && PictureOfSize(bytes, 15, 15);
  if (suiteFile == "palbar.til")
    return kind == Saved::Picture && PictureOfSize(bytes, kPaletteBarWidth, kPaletteBarHeight);
  if (suiteFile == "mapmaker.inf")
    return kind == Saved::Settings && formats::ParseSettings(bytes).has_value();
  return false;  // "tilka.gfx": the button pictures are the suite's own
}

// The rows of "tilka.gfx" that the button pictures are cut from.
constexpr std::size_t kButtonRowsBytes = 35 * 320;

// A write that failed for want of room says so in the box, unless the fatal code holds.
bool Written(bool ok, const std::error_code& why) {
  const bool errnoKind =
      why.category() == std::generic_category() || why.category() == std::system_category();
  const bool full = errnoKind && (why.value() == ENOSPC || why.value() == EDQUOT || why.value() == EFBIG);
  if (!ok && full && shell::LastError != "LostFile") shell::LastError = "DiskFull";
  return ok;
}

}  // namespace

bool SuiteTakes(const std::string& suiteFile, std::string_view bytes) {
  if (suiteFile == "tilka.gfx") {
    const auto data = formats::PictureData(bytes, formats::kPictureMaxData);
    return data && data->size() >= kButtonRowsBytes;
  }
  if (suiteFile == "tilka.pal") return Accepted(suiteFile, Saved::Palette, bytes);
  if (suiteFile == "tilka.qbf") return Accepted(suiteFile, Saved::Font, bytes);
  if (suiteFile == "mapmaker.inf") return Accepted(suiteFile, Saved::Settings, bytes);
  return Accepted(suiteFile, Saved::Picture, bytes);
}

std::optional<std::string> SuiteFileOf(const formats::WriteTarget& target) {
  if (shell::HomeDir.empty()) return std::nullopt;
  const std::string name = Lower(target.name());
  if (std::find(kSuiteFiles.begin(), kSuiteFiles.end(), name) == kSuiteFiles.end()) return std::nullopt;
  // The directory the write goes into, held open, is the home itself.
  struct stat dir {
  }, home{};
  if (::fstat(target.dir(), &dir) != 0 || ::stat(shell::HomeDir.c_str(), &home) != 0) return std::nullopt;
  if (dir.st_dev != home.st_dev || dir.st_ino != home.st_ino) return std::nullopt;
  return name;
}

std::optional<std::string> SuiteFileAt(const std::string& fileName) {
  std::error_code ec;
  const auto target = formats::WriteTarget::Find(fileName, ec);
  return target ? SuiteFileOf(*target) : std::nullopt;
}

bool MayReplace(const std::string& fileName, Saved kind, std::string_view bytes) {
  const auto suiteFile = SuiteFileAt(fileName);
  return !suiteFile || Accepted(*suiteFile, kind, bytes);
}

bool SaveFile(const std::string& fileName, Saved kind, std::string_view bytes) {
  return SaveFile(fileName, kind, bytes,
                  [bytes](const formats::WriteTarget&, const formats::ByteSink& put) { return put(bytes); });
}

// The file is found once: the guard looks at the file the write then replaces.
bool SaveFile(const std::string& fileName, Saved kind, std::string_view head, const SaveFill& fill) {
  std::error_code ec;
  const auto target = formats::WriteTarget::Find(fileName, ec);
  if (!target) return false;
  const auto suiteFile = SuiteFileOf(*target);
  if (suiteFile && !Accepted(*suiteFile, kind, head)) return false;
  std::error_code why;
  return Written(formats::WriteFileReplacingWith(
                     *target, [&](const formats::ByteSink& put) { return fill(*target, put); }, &why),
                 why);
}

}  // namespace tilka::files
