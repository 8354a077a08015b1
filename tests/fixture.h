// fixture.h -- common set-up for tests that call the suite's routines directly on the
// headless services.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "shell/screen/backend.h"
#include "shell/screen/replay.h"
#include "shell/screen/screen.h"

namespace tilka::test {

using Frame = std::vector<std::uint8_t>;
using screen::replay::ReplayResult;

// Fresh services and shared state before each test; a scratch directory as the
// current directory, removed afterwards.
class SuiteTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every pixel of a rectangle, row by row.
  static std::vector<std::uint8_t> Pixels(int x1, int y1, int x2, int y2);
  // Writes bytes to a file in the scratch directory.
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;

  std::filesystem::path dir_;
  std::filesystem::path oldDir_;
};

// A font in which every glyph of codes 32..123 is a solid 5 x 7 block (columns 0..4,
// rows 0..6), so drawn text can be located exactly.
void UseBlockFont();
// A font whose glyphs spell their own codes (row 0 bits 0..5 of the code, row 1 bit 6,
// row 2 a mark in column 0), so drawn text can be read back off the screen.
void UseCodeFont();
// UseCodeFont, and that font written as the interface font (tilka.qbf) of a home, so
// that the suite started there draws its captions in it.
void UseCodeFontIn(const std::filesystem::path& home);
// The text drawn at (x, y) of a 320 x 200 frame in the code font, its top row in colour
// ink and each row below it `rise` higher (a gradient).
std::string ReadCodeText(const std::vector<std::uint8_t>& frame, int x, int y, int ink, int rise = 0);

// Lets a run write at most `bytes` bytes into any file, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

// Every byte of a file ("" when it cannot be read).
std::string FileText(const std::filesystem::path& path);
// Writes bytes as the whole of a file.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// Every name under a directory, relative to it ("sub/file"); a link is listed by its own
// name and not followed.
std::set<std::string> Names(const std::filesystem::path& dir, const std::string& prefix = "");

// The screen of a run's dump line: its 320 x 200 pixels, row by row.
Frame Pixels(const ReplayResult& r, const std::string& name);
// The colour of pixel (x, y) of a screen.
inline int At(const Frame& f, int x, int y) { return f.at(static_cast<std::size_t>(y * 320 + x)); }

// Replay lines for a key pressed n times.
std::string Keys(const std::string& key, int n);
// Replay lines for the file browser: a quick click in its name field and a name typed
// into it; a held press on file row k, which chooses that file.
std::string TypeInBrowser(const std::string& name);
std::string ChooseInBrowser(int row);

}  // namespace tilka::test
