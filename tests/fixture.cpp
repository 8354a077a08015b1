// fixture.cpp -- common set-up for direct tests of the suite's routines.
#include "tests/fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/suite.h"
#include "browser/browser.h"
#include "files/fontfile.h"
#include "files/palette.h"
#include "shell/entry.h"
#include "shell/fade.h"
#include "shell/homedir.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/text.h"

namespace tilka::test {

// Puts the shared globals back to known values, then moves the process into an empty scratch
// directory. The globals outlive a test, so state added to the suite's routines needs a reset here
// too, or results would depend on the order of the tests.
void SuiteTest::SetUp() {
  screen::backend::ResetServices();
  shell::UiFont.fill(0);
  shell::EditFont.fill(0);
  for (auto& e : shell::PalArray) e.fill(0);
  shell::StashBuffer.assign(1, 0);
  shell::MenuState = 0;
  shell::LastError.clear();
  shell::EntryMode.clear();
  shell::MenuInit();
  app::ResetStartValues();
  // Cleared after ResetStartValues, so whatever name that call may leave is dropped.
  shell::ChosenFile.clear();
  // Taken before the change of directory below, as TearDown has to return there.
  oldDir_ = std::filesystem::current_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and the test's full name keep runs going on at the same time out of each
  // other's files.
  dir_ = std::filesystem::temp_directory_path() / ("tilka-test-" + std::to_string(::getpid()) + "-" +
                                                   std::string(info->test_suite_name()) + "-" + info->name());
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  std::filesystem::current_path(dir_);
  shell::HomeDir = dir_.string();
}

void SuiteTest::TearDown() {
  // Leaves the scratch directory before deleting it, so the process is not left with a current
  // directory that is gone.
  std::filesystem::current_path(oldDir_);
  std::filesystem::remove_all(dir_);
}

// Both corners are included: (0, 0, 319, 199) gives 64000 values.
std::vector<std::uint8_t> SuiteTest::Pixels(int x1, int y1, int x2, int y2) {
  std::vector<std::uint8_t> out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out.push_back(static_cast<std::uint8_t>(screen::GetPixel(x, y)));
  return out;
}

void SuiteTest::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(dir_ / name, std::ios::binary);
  out << bytes;
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string SuiteTest::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void UseBlockFont() {
  // 0x1F lights columns 0 to 4, and each glyph's eighth row is left blank, so there are gaps
  // between letters and lines.
  for (std::size_t i = 0; i < formats::kFontBytes; ++i) shell::UiFont[i] = (i % 8 < 7) ? 0x1F : 0;
}

// A font whose glyphs spell their own codes: row 0 holds bits 0..5 of the code, row 1
// bit 6 and row 2 a mark in column 0, so drawn text can be read back off the screen.
void UseCodeFont() {
  shell::UiFont.fill(0);
  // Code 123 starts at byte 728 and its third row is byte 730, still inside the 732 bytes of the
  // font.
  for (int c = 32; c <= 123; ++c) {
    const auto at = static_cast<std::size_t>(c - 32) * 8;
    shell::UiFont[at] = static_cast<std::uint8_t>(c & 63);
    shell::UiFont[at + 1] = static_cast<std::uint8_t>((c >> 6) & 1);
    shell::UiFont[at + 2] = 1;
  }
}

void UseCodeFontIn(const std::filesystem::path& home) {
  // Has to come before the write, which copies UiFont; the font also stays set in the calling
  // process.
  UseCodeFont();
  WriteBytes(home / "tilka.qbf", std::string(shell::UiFont.begin(), shell::UiFont.end()));
}

std::string ReadCodeText(const std::vector<std::uint8_t>& frame, int x, int y, int ink, int rise) {
  const auto at = [&](int px, int py) { return frame.at(static_cast<std::size_t>(py * 320 + px)); };
  std::string text;
  // The mark in row 2 tells a drawn character from background, so a space is read too and the text
  // ends at the first cell without it. With ink 10 and rise 1 the three rows are looked for in
  // colours 10, 11 and 12.
  for (; x + 5 < 320 && at(x, y + 2) == ink + 2 * rise; x += 6) {
    int code = at(x, y + 1) == ink + rise ? 64 : 0;
    // For "A", code 65, row 1 has already given 64 and column 0 adds 1.
    for (int b = 0; b < 6; ++b)
      if (at(x + b, y) == ink) code |= 1 << b;
    text.push_back(static_cast<char>(code));
  }
  return text;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::set<std::string> Names(const std::filesystem::path& dir, const std::string& prefix) {
  namespace fs = std::filesystem;
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = prefix + e.path().filename().string();
    names.insert(name);
    // symlink_status looks at the link itself, so a linked directory is not entered and a link to
    // a parent cannot cause endless recursion.
    if (fs::is_directory(fs::symlink_status(e.path()))) names.merge(Names(e.path(), name + "/"));
  }
  return names;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

Frame Pixels(const ReplayResult& r, const std::string& name) {
  const auto& d = r.dumps.at(name);
  // A dump carries the palette after its pixels; cutting it off lets screens be compared whatever
  // the state of a fade. An unknown dump name throws in the line above.
  return Frame(d.begin(), d.begin() + screen::kPixels);
}

std::string Keys(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "key " + key + "\n";
  return s;
}

std::string TypeInBrowser(const std::string& name) {
  // The short hold makes the press a quick click. The closing "hold 200" keeps that setting from
  // carrying over to later clicks in the script.
  return "hold 20\nclick 100 55\nwait 200\ntype " + name + "\nkey Enter\nwait 200\nhold 200\n";
}

std::string ChooseInBrowser(int row) {
  // Rows count from 0 and are 10 pixels apart, so row 2 is pressed at y = 93.
  return "hold 300\nclick 80 " + std::to_string(73 + 10 * row) + "\nwait 200\nhold 200\n";
}

}  // namespace tilka::test
