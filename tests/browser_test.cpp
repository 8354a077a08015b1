// browser_test.cpp -- the file dialog driven by scripts: the lists and their order,
// scrolling, choosing, refusals, the mask field, directories, failures and the screen
// put back.
#include "browser/browser.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/suite.h"
#include "files/fontfile.h"
#include "formats/listing.h"
#include "shell/entry.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/replay.h"
#include "shell/screen/screen.h"
#include "shell/text.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

namespace fs = std::filesystem;
using screen::replay::RunReplay;

constexpr int kFileInk = 4, kDirInk = 239, kPathInk = 128, kMaskInk = 1;

std::vector<std::string> FileRows(const Frame& f) {
  std::vector<std::string> rows;
  for (int i = 1; i <= 7; ++i) rows.push_back(ReadCodeText(f, 62, 10 * i + 62, kFileInk));
  return rows;
}

std::vector<std::string> DirRows(const Frame& f) {
  std::vector<std::string> rows;
  for (int i = 1; i <= 9; ++i) rows.push_back(ReadCodeText(f, 162, 10 * i + 42, kDirInk));
  return rows;
}

std::string StatusLine(const Frame& f) { return ReadCodeText(f, 54, 149, kPathInk); }

// What the status line shows for a directory: its path, or the end of a long one.
std::string Shown(const fs::path& dir) {
  const std::string s = dir.string();
  return s.size() <= 35 ? s : "..." + s.substr(s.size() - 32);
}

// Script lines for presses: a quick click is sampled once; a held press also holds
// through the highlight, so it chooses or enters at once. The wait lets the dialog's
// next sample of the mouse come before the next line.
std::string Click(int x, int y, int hold) {
  return "hold " + std::to_string(hold) + "\nclick " + std::to_string(x) + " " + std::to_string(y) +
         "\nwait 200\n";
}
std::string Tap(int x, int y) { return Click(x, y, 20); }
std::string Press(int x, int y) { return Click(x, y, 300); }
std::string FileRow(int k) { return Press(80, 73 + 10 * k); }  // row k from 0
std::string DirRow(int k) { return Press(200, 53 + 10 * k); }

struct Outcome {
  ReplayResult r;
  bool closed = false;
  std::string chosen;  // ChosenFile when the dialog closed
  std::string mask;
  fs::path dir;    // the current directory when the dialog closed
  Frame before;    // the screen when the dialog opened
  Frame putAgain;  // the screen after putting the saved rectangle back once more
  Frame Dump(const std::string& name) const { return Pixels(r, name); }
};

class BrowserTest : public SuiteTest {
 protected:
  void SetUp() override {
    SuiteTest::SetUp();
    UseCodeFont();
    dir_ = fs::canonical(dir_);
  }

  void Touch(const fs::path& name) const { std::ofstream(dir_ / name) << "x"; }
  void MakeDir(const fs::path& name) const { fs::create_directories(dir_ / name); }

  // Opens the dialog with `mask` in `start` (the scratch directory when empty) over a
  // busy picture and runs the script; the run goes on reading input after the dialog
  // closed, until the script is done.
  Outcome Browse(const std::string& script, const std::string& mask = "*.til", const fs::path& start = {}) {
    Outcome o;
    o.mask = mask;
    o.r = RunReplay(script, start.empty() ? dir_ : start,
                    [&o] {
                      for (int y = 0; y < 200; ++y)
                        for (int x = 0; x < 320; ++x) screen::PutPixel(x, y, (x * 7 + y * 13) % 256);
                      o.before.assign(screen::Display().begin(), screen::Display().end());
                      browser::FileBrowser(o.mask);
                      o.closed = true;
                      o.chosen = shell::ChosenFile;
                      o.dir = fs::current_path();
                      shell::ScreenStash(50, 40, 0, 0, "put");
                      o.putAgain.assign(screen::Display().begin(), screen::Display().end());
                      for (;;) {
                        screen::MouseStatus();
                        screen::ReadKey();
                      }
                      return 0;
                    },
                    {.writeFiles = false});
    EXPECT_EQ(o.r.status, screen::replay::kDone) << o.r.message;
    return o;
  }

  // The dialog closed with the screen under it as it was, and still saved.
  static void ExpectRestored(const Outcome& o) {
    ASSERT_TRUE(o.closed);
    EXPECT_TRUE(Frame(o.r.screen.begin(), o.r.screen.end()) == o.before);
    EXPECT_TRUE(o.putAgain == o.before);
  }
};

TEST_F(BrowserTest, ListsMatchingFilesAndDirectoriesInNameOrder) {
  for (const char* f : {"b.TIL", "A.til", "c.pal", ".hidden.til", "bgtile.til", "x.til.bak", "til"}) Touch(f);
  for (const char* d : {"sub", "Zeta", ".git", "dir.til"}) MakeDir(d);
  fs::create_symlink("A.til", dir_ / "link.til");
  fs::create_symlink("nowhere.til", dir_ / "broken.til");
  fs::create_directory_symlink("sub", dir_ / "dlink");
  fs::create_symlink("loop", dir_ / "loop");
  const std::vector<std::string> dirs = {"..", "dir.til", "dlink", "sub", "Zeta", "", "", "", ""};
  struct Case {
    const char* mask;
    std::vector<std::string> files;
  } cases[] = {
      {"*.til", {"A.til", "b.TIL", "bgtile.til", "link.til", "", "", ""}},
      {"?.TiL", {"A.til", "b.TIL", "", "", "", "", ""}},
      {"*t*l*", {"A.til", "b.TIL", "bgtile.til", "link.til", "til", "x.til.bak", ""}},
      {"*.gfx", {"", "", "", "", "", "", ""}},  // the placeholder of an empty list is not shown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    const Outcome o = Browse("dump open\nkey Esc\n", c.mask);
    const Frame open = o.Dump("open");
    EXPECT_EQ(FileRows(open), c.files);
    EXPECT_EQ(DirRows(open), dirs);
    EXPECT_EQ(StatusLine(open), Shown(dir_));
    EXPECT_EQ(ReadCodeText(open, 61, 52, kMaskInk), c.mask);
    EXPECT_EQ(o.chosen, "Esc");
    EXPECT_EQ(o.mask, c.mask);
    ExpectRestored(o);
  }
}

TEST_F(BrowserTest, ScrollsByLinesAndPagesAndStopsAtTheEnds) {
  auto name = [](const char* stem, int k) {
    char s[32];
    std::snprintf(s, sizeof s, stem, k);
    return std::string(s);
  };
  for (int k = 1; k <= 20; ++k) Touch(name("f%02d.til", k)), MakeDir(name("d%02d", k));
  // Entry n of each list, counted from 1 as the rows show them.
  auto file = [&](int n) { return n <= 20 ? name("f%02d.til", n) : std::string(); };
  auto dir = [&](int n) {
    return n == 1 ? std::string("..") : n <= 21 ? name("d%02d", n - 1) : std::string();
  };
  struct Step {
    const char* what;
    int x, y;
    int fileTop, dirTop;
  } steps[] = {
      {"file page down", 146, 129, 7, 0},
      {"file page down stops at count - 7", 146, 129, 13, 0},
      {"file line down at the end", 146, 136, 13, 0},
      {"file line up", 146, 74, 12, 0},
      {"file page up", 146, 81, 5, 0},
      {"file page up stops at 0", 146, 81, 0, 0},
      {"file line up at the top", 146, 74, 0, 0},
      {"directory page down", 256, 129, 0, 8},
      {"directory page down stops at dcount - 8", 256, 129, 0, 14},
      {"directory line down at the end", 256, 136, 0, 14},
      {"directory line up", 256, 54, 0, 13},
      {"directory page up", 256, 61, 0, 5},
      {"directory page up stops at 0", 256, 61, 0, 0},
      {"directory line up at the top", 256, 54, 0, 0},
  };
  std::string script;
  for (std::size_t i = 0; i < std::size(steps); ++i)
    script += Tap(steps[i].x, steps[i].y) + "dump " + std::to_string(i) + "\n";
  const Outcome o = Browse(script + "key Esc\n");
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].what);
    const Frame f = o.Dump(std::to_string(i));
    std::vector<std::string> files, dirs;
    for (int r = 1; r <= 7; ++r) files.push_back(file(steps[i].fileTop + r));
    for (int r = 1; r <= 9; ++r) dirs.push_back(dir(steps[i].dirTop + r));
    EXPECT_EQ(FileRows(f), files);
    EXPECT_EQ(DirRows(f), dirs);
  }
  ExpectRestored(o);
}

// What a held press on file row k does with the files of the directory.
TEST_F(BrowserTest, ChoosingAndRefusingFiles) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    int row;
    std::string listed;  // the first row
    std::string chosen;
  } cases[] = {
      {"a file is chosen by its row", {"a.til", "b.til", "c.til"}, 1, "a.til", "b.til"},
      // The renderer shows "~" with the double quote's glyph.
      {"a long name is listed short and chosen whole",
       {"verylongname.til"},
       0,
       "verylo\"1.til",
       "verylongname.til"},
      {"the suite's wallpaper is refused", {"bgtile.til"}, 0, "bgtile.til", "Esc"},
      {"the wallpaper in capitals is not", {"BGTILE.TIL"}, 0, "BGTILE.TIL", "BGTILE.TIL"},
      {"the placeholder of an empty list is refused", {}, 0, "", "Esc"},
      {"the empty entry after the last file is chosen", {"a.til", "b.til", "c.til"}, 3, "a.til", ""},
      {"a row below it does nothing", {"a.til", "b.til", "c.til"}, 4, "a.til", "Esc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    for (const std::string& f : c.files) Touch(f);
    // After the press the pointer leaves the list, and Esc closes a dialog still open.
    const Outcome o = Browse("dump open\n" + FileRow(c.row) + "move 100 180\nwait 200\nkey Esc\n");
    EXPECT_EQ(FileRows(o.Dump("open"))[0], c.listed);
    EXPECT_EQ(o.chosen, c.chosen);
    ExpectRestored(o);
  }
}

TEST_F(BrowserTest, TypedMaskListsAgainAndBecomesTheNextTileMask) {
  for (const char* f : {"a.gfx", "b.pal", "c.til", "D.GFX"}) Touch(f);
  std::string palMask = "*.pal";
  Frame typed, next;
  const ReplayResult r = RunReplay(
      "hold 20\nclick 100 55\ntype *.gfx\nkey Enter\ndump typed\nkey Esc\ndump next\nkey Esc\n", dir_,
      [&] {
        browser::FileBrowser(palMask);
        browser::FileBrowser(browser::TileMask);
        for (;;) screen::ReadKey();
        return 0;
      },
      {.writeFiles = false});
  ASSERT_EQ(r.status, screen::replay::kDone) << r.message;
  EXPECT_EQ(palMask, "*.gfx");
  EXPECT_EQ(browser::TileMask, "*.gfx");
  for (const char* dump : {"typed", "next"}) {
    const auto& d = r.dumps.at(dump);
    const Frame f(d.begin(), d.begin() + screen::kPixels);
    EXPECT_EQ(FileRows(f), (std::vector<std::string>{"a.gfx", "D.GFX", "", "", "", "", ""})) << dump;
    EXPECT_EQ(ReadCodeText(f, 61, 52, kMaskInk), "*.gfx") << dump;
  }
  app::ResetStartValues();
  EXPECT_EQ(browser::TileMask, "*.til");
}

TEST_F(BrowserTest, MaskFieldCancelledOrGivenAName) {
  Touch("a.til");
  struct Case {
    const char* what;
    const char* keys;
    bool closes;
    std::string chosen;
  } cases[] = {
      {"Esc in the field keeps the dialog", "type ab\nkey Esc\n", false, "Esc"},
      {"an empty field keeps the dialog", "key Enter\n", false, "Esc"},
      {"a name closes the dialog with it", "type new.til\nkey Enter\n", true, "new.til"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = Browse(Tap(100, 55) + c.keys + "dump after\nkey Esc\n");
    EXPECT_EQ(o.chosen, c.chosen);
    EXPECT_EQ(o.mask, "*.til");
    EXPECT_EQ(browser::TileMask, "*.til");
    ExpectRestored(o);
    if (!c.closes) {
      const Frame f = o.Dump("after");
      EXPECT_EQ(At(f, 59, 49), 24);  // the frame around the field is gone
      EXPECT_EQ(ReadCodeText(f, 61, 52, kMaskInk), "*.til");
      EXPECT_EQ(FileRows(f)[0], "a.til");
    }
  }
}

TEST_F(BrowserTest, EntersDirectoriesAndGoesBackUp) {
  const std::string longDir = "averyveryverylongdirectoryname";
  MakeDir("sub/deeper");
  MakeDir(longDir);
  Touch("top.til");
  std::ofstream(dir_ / "sub" / "inner.til") << "x";
  std::ofstream(dir_ / longDir / "far.til") << "x";
  const Outcome o = Browse("dump top\n" + DirRow(2) + "dump sub\n" + DirRow(0) + "dump back\n" + DirRow(1) +
                           "dump long\n" + DirRow(0) + DirRow(2) + "dump again\nkey Esc\n");
  const Frame top = o.Dump("top"), sub = o.Dump("sub"), back = o.Dump("back"), longer = o.Dump("long");
  EXPECT_EQ(DirRows(top)[1], "averyveryverylon\"1");  // "~" shows as a double quote
  EXPECT_EQ(FileRows(sub)[0], "inner.til");
  EXPECT_EQ(DirRows(sub)[1], "deeper");
  // Nothing of the long name that ran over the buttons is left beside the new list.
  for (int y = 51; y <= 139; ++y)
    for (int x = 253; x <= 269; ++x) ASSERT_NE(At(sub, x, y), kDirInk) << x << "," << y;
  EXPECT_EQ(StatusLine(sub), Shown(dir_ / "sub"));
  EXPECT_EQ(FileRows(back)[0], "top.til");
  EXPECT_EQ(StatusLine(back), Shown(dir_));
  EXPECT_EQ(FileRows(longer)[0], "far.til");
  EXPECT_EQ(StatusLine(longer), Shown(dir_ / longDir));
  EXPECT_EQ(StatusLine(o.Dump("again")), Shown(dir_ / "sub"));
  EXPECT_EQ(o.dir, dir_ / "sub");  // the directory stays where the user left it
  ExpectRestored(o);
}

TEST_F(BrowserTest, AtTheRootUpIsIgnoredAndNamesFollowTheRootDirectly) {
  const auto dirs = formats::ScanDirectory("/", "*").dirs;
  ASSERT_FALSE(dirs.empty());
  const Outcome o = Browse("dump root\n" + DirRow(0) + "dump up\n" + DirRow(1) + "key Esc\n", "*", "/");
  EXPECT_EQ(StatusLine(o.Dump("root")), "/");
  EXPECT_EQ(StatusLine(o.Dump("up")), "/");
  EXPECT_EQ(DirRows(o.Dump("up"))[1], formats::ShortDirName(dirs[0]));
  EXPECT_EQ(o.dir, fs::canonical("/" + dirs[0]));
  ExpectRestored(o);
}

// A directory whose full name is longer than the system takes cannot be entered: the
// error box for the code in force, then the dialog goes on where it was.
TEST_F(BrowserTest, ADirectoryThatCannotBeEnteredIsReported) {
  // A chain of directories just short of the longest path, made and taken down from
  // the inside, since the full names of its far end are too long to be used.
  std::vector<std::string> chain;
  fs::path deep = dir_;
  while (deep.string().size() < 3900) {
    chain.emplace_back(240, static_cast<char>('a' + chain.size()));
    fs::create_directory(chain.back());
    fs::current_path(chain.back());
    deep /= chain.back();
  }
  fs::create_directory(std::string(250, 'z'));
  std::ofstream("here.til") << "x";
  struct TakeDown {
    const std::vector<std::string>& chain;
    const fs::path& top;
    ~TakeDown() {
      std::error_code ec;
      fs::current_path(top, ec);
      for (const std::string& c : chain) fs::current_path(c, ec);
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        fs::current_path("..", ec);
        fs::remove_all(*it, ec);
      }
    }
  } takeDown{chain, dir_};
  fs::current_path(dir_);

  for (const char* code : {"NoDir", "LostFile"}) {
    SCOPED_TRACE(code);
    shell::LastError = code;
    shell::MenuState = 0;
    const Outcome o =
        Browse("dump open\n" + DirRow(1) + "dump box\nkey Space\ndump after\n" + FileRow(0), "*.til", deep);
    const Frame box = o.Dump("box"), after = o.Dump("after");
    EXPECT_EQ(At(box, 61, 68), 27);
    EXPECT_EQ(ReadCodeText(box, shell::CentredX(17), 73, 251), "Invalid Directory");
    EXPECT_EQ(StatusLine(after), Shown(deep));
    EXPECT_EQ(FileRows(after)[0], "here.til");
    EXPECT_EQ(o.chosen, "here.til");  // the dialog still works after the box
    EXPECT_EQ(o.dir, deep);
    EXPECT_EQ(shell::LastError, code);
    EXPECT_EQ(shell::MenuState, 0);
    ExpectRestored(o);
  }
}

// A directory that cannot be read when the dialog opens: the box, then empty lists
// that can still be used.
TEST_F(BrowserTest, ADirectoryThatCannotBeReadIsReported) {
  Touch("a.til");
  shell::LastError = "NoFile";
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // No descriptor left for the listing: the limit is the lowest one free.
  const int lowest = open("/dev/null", O_RDONLY);
  ASSERT_GE(lowest, 0);
  close(lowest);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowest);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  const Outcome o =
      Browse("dump box\nkey Space\ndump after\n" + FileRow(0) + "move 100 180\nwait 200\nkey Esc\n");
  setrlimit(RLIMIT_NOFILE, &saved);
  const Frame box = o.Dump("box"), after = o.Dump("after");
  EXPECT_EQ(ReadCodeText(box, shell::CentredX(15), 73, 251 - 8, 1), "File Not Found");
  EXPECT_EQ(FileRows(after), (std::vector<std::string>{"", "", "", "", "", "", ""}));
  EXPECT_EQ(DirRows(after)[0], "..");
  EXPECT_EQ(o.chosen, "Esc");  // the placeholder was refused, Esc closed the dialog
  EXPECT_EQ(shell::LastError, "NoFile");
  ExpectRestored(o);
}

}  // namespace
}  // namespace tilka::test
