// hostile_files_test.cpp -- names that are no ordinary file: every loader given a named
// pipe, a link to a device that never ends and a 1 GB sparse file, run end to end as
// the tilka-replay program under a memory limit; and the bounded reads on their own.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/fileread.h"
#include "tests/draw_fixture.h"
#include "tests/draw_home.h"
#include "tests/fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define TILKA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TILKA_ASAN 1
#endif
#endif

namespace tilka::test {
namespace {

namespace fs = std::filesystem;
using draw::ErrorBoxShown;

// The address space the program may use: far less than the files it is given.
constexpr rlim_t kMemoryLimit = 300ull << 20;
// A wall limit, so that a program that waits for ever fails the test instead of
// stopping it; every run here ends within a few seconds.
constexpr unsigned kWallSeconds = 120;
constexpr std::uintmax_t kSparseBytes = 1ull << 30;

enum class Kind { Pipe, DeviceLink, Sparse };
const char* KindName(Kind k) {
  return k == Kind::Pipe ? "pipe" : k == Kind::DeviceLink ? "link to /dev/zero" : "1 GB";
}

// Puts a file of the kind under `path`, replacing what was there.
void MakeHostile(const fs::path& path, Kind kind) {
  fs::remove(path);
  switch (kind) {
    case Kind::Pipe:
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
      break;
    case Kind::DeviceLink:
      fs::create_symlink("/dev/zero", path);
      break;
    case Kind::Sparse: {
      std::ofstream(path, std::ios::binary) << "";
    }
      fs::resize_file(path, kSparseBytes);
      break;
  }
}

struct ChildRun {
  bool exited = false;
  int status = -1;  // exit status, or the signal
};

// tilka-replay with `script` in `home`, as a child process limited to kMemoryLimit of
// address space (not under AddressSanitizer, which reserves far more up front).
ChildRun RunReplayProgram(const fs::path& home, const std::string& script) {
  { std::ofstream(home / "script.txt") << script; }
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(home.c_str()) != 0) std::_Exit(100);
#ifndef TILKA_ASAN
    const rlimit limit{kMemoryLimit, kMemoryLimit};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
    ::alarm(kWallSeconds);
    if (!std::freopen("out.txt", "w", stdout) || !std::freopen("err.txt", "w", stderr)) std::_Exit(101);
    ::execl(TILKA_REPLAY_BIN, "tilka-replay", "script.txt", static_cast<char*>(nullptr));
    std::_Exit(102);
  }
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  if (WIFEXITED(raw)) return {true, WEXITSTATUS(raw)};
  return {false, WIFSIGNALED(raw) ? WTERMSIG(raw) : -1};
}

Frame DumpFile(const fs::path& path) {
  const std::string bytes = FileText(path);
  return Frame(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), screen::kPixels));
}

// The map editor's settings dialog stands on the screen.
bool SettingsDialogShown(const Frame& f) { return At(f, 40, 50) == 27 && At(f, 260, 95) == 21; }

const std::string kToEditor = draw::kToEditor;
const std::string kToFontEditor = "key Enter\nwait 300\nclick 10 5\nclick 10 25\nwait 500\n";
const std::string kToMapEditor = "key Enter\nwait 300\nclick 10 5\nclick 10 35\nwait 800\n";
const std::string kMapAutoLoaded = kToMapEditor + "key Enter\nwait 500\n";
const std::string kToSpriteCode =
    "key Enter\nwait 300\nhold 200\nclick 70 5\nclick 70 15\nwait 300\nkey x\nwait 300\n";

// What the run shows where the script dumps "end.dump"; Appended: no box, and the
// file has the code after its old bytes.
enum class Ends { Box, Dialog, View, Fatal, Appended };

struct Loader {
  const char* what;
  const char* file;  // in the home
  std::string script;
  Ends ends;
  Ends endsForSparse;
  std::string sparseScript = {};  // when the 1 GB file needs another script
};

TEST(HostileFiles, EveryLoaderRefusesPipesDevicesAndHugeFilesAtOnceWithinLittleMemory) {
  const std::string box = "dump end.dump\nkey x\nwait 300\ndump after.dump\n";
  const Loader loaders[] = {
      {"Load Tile", "bad.til", kToEditor + draw::LoadTile("bad.til") + box, Ends::Box, Ends::Box},
      {"the palette load", "bad.pal",
       kToEditor + draw::Click(315, 35) + "wait 300\n" + draw::TypeName("bad.pal") + box, Ends::Box,
       Ends::Box},
      // A font file is its first 732 bytes, whatever follows them (here zeros: a blank font).
      {"Load Font", "bad.qbf",
       kToFontEditor + "key Space\nkey L\nwait 300\n" + TypeInBrowser("bad.qbf") + box, Ends::Box,
       Ends::View},
      {"Load Map", "bad.map", kMapAutoLoaded + "key L\nwait 300\n" + TypeInBrowser("bad.map") + box,
       Ends::Box, Ends::Box},
      {"the map editor's P key", "bad.pal",
       kMapAutoLoaded + "key P\nwait 300\n" + TypeInBrowser("bad.pal") + box, Ends::Box, Ends::Box},
      // A text source of any size takes the code, copied a piece at a time.
      {"the code generator's target", "bad.bas", kToSpriteCode + draw::TypeName("bad.bas") + box, Ends::Box,
       Ends::Appended},
      // No regular settings file is none at all: the dialog asks. A long one is damaged.
      {"the map editor's settings", "MapMaker.inf", kToMapEditor + "dump end.dump\n", Ends::Dialog, Ends::Box,
       kToMapEditor + "key Enter\nwait 500\n" + box},
      // Such files in the tile directory are no tiles; the others load.
      {"the map editor's tile directory", "tiles/bad.til", kMapAutoLoaded + "dump end.dump\n", Ends::View,
       Ends::View},
      {"the suite's pictures", "tilka.gfx", "key Enter\nwait 300\nprint never\n", Ends::Fatal, Ends::Fatal},
      {"the suite's palette", "tilka.pal", "key Enter\nwait 300\nprint never\n", Ends::Fatal, Ends::Fatal},
  };
  for (const Loader& l : loaders)
    for (Kind kind : {Kind::Pipe, Kind::DeviceLink, Kind::Sparse}) {
      SCOPED_TRACE(std::string(l.what) + ", " + KindName(kind));
      screen::replay::TempHome home(TILKA_SUITE_DIR);
      UseCodeFontIn(home.dir());
      MakeHostile(home.dir() / l.file, kind);
      const ChildRun run = RunReplayProgram(
          home.dir(), kind == Kind::Sparse && !l.sparseScript.empty() ? l.sparseScript : l.script);
      ASSERT_TRUE(run.exited) << "signal " << run.status << "; " << FileText(home.dir() / "err.txt");
      const Ends ends = kind == Kind::Sparse ? l.endsForSparse : l.ends;
      if (ends == Ends::Fatal) {
        EXPECT_EQ(run.status, screen::replay::kFatal) << FileText(home.dir() / "err.txt");
        continue;
      }
      ASSERT_EQ(run.status, screen::replay::kDone) << FileText(home.dir() / "err.txt");
      const Frame end = DumpFile(home.dir() / "end.dump");
      ASSERT_EQ(end.size(), screen::kPixels);
      EXPECT_EQ(ErrorBoxShown(end), ends == Ends::Box);
      EXPECT_EQ(SettingsDialogShown(end), ends == Ends::Dialog);
      if (ends == Ends::Box) {
        EXPECT_FALSE(ErrorBoxShown(DumpFile(home.dir() / "after.dump")));
      }
      if (ends == Ends::Appended) {
        EXPECT_GT(fs::file_size(home.dir() / l.file), kSparseBytes);
        continue;
      }
      // The file the loader was given is as it was.
      if (kind == Kind::Sparse) {
        EXPECT_EQ(fs::file_size(home.dir() / l.file), kSparseBytes);
      }
      if (kind == Kind::DeviceLink) {
        EXPECT_TRUE(fs::is_symlink(home.dir() / l.file));
      }
    }
}

// --- the bounded reads on their own ------------------------------------------------------

class BoundedRead : public SuiteTest {};

TEST_F(BoundedRead, OnlyRegularFilesUpToTheirBound) {
  using formats::ReadError;
  WriteFile("ten.bin", "0123456789");
  fs::create_directory(dir_ / "dir");
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero");
  fs::create_symlink("ten.bin", dir_ / "link");
  fs::create_symlink("nowhere", dir_ / "dangling");
  { std::ofstream(dir_ / "huge") << ""; }
  fs::resize_file(dir_ / "huge", kSparseBytes);
  struct Case {
    const char* name;
    std::size_t limit;
    ReadError prefixError;
    std::string prefix;
    bool more;
    ReadError wholeError;
  };
  const Case cases[] = {
      {"ten.bin", 10, ReadError::None, "0123456789", false, ReadError::None},
      {"ten.bin", 4, ReadError::None, "0123", true, ReadError::TooLarge},
      {"ten.bin", 0, ReadError::None, "", true, ReadError::TooLarge},
      {"link", 100, ReadError::None, "0123456789", false, ReadError::None},
      {"huge", 7, ReadError::None, std::string(7, '\0'), true, ReadError::TooLarge},
      {"missing", 10, ReadError::Missing, "", false, ReadError::Missing},
      {"dangling", 10, ReadError::Missing, "", false, ReadError::Missing},
      {"", 10, ReadError::Missing, "", false, ReadError::Missing},
      {"dir", 10, ReadError::NotRegular, "", false, ReadError::NotRegular},
      {"pipe", 10, ReadError::NotRegular, "", false, ReadError::NotRegular},
      {"zero", 10, ReadError::NotRegular, "", false, ReadError::NotRegular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " up to " + std::to_string(c.limit));
    const formats::FileRead prefix = formats::ReadFilePrefix(c.name, c.limit);
    EXPECT_EQ(prefix.error, c.prefixError);
    EXPECT_EQ(prefix.bytes, c.prefix);
    EXPECT_EQ(prefix.more, c.more);
    const formats::FileRead whole = formats::ReadFileAtMost(c.name, c.limit);
    EXPECT_EQ(whole.error, c.wholeError);
    EXPECT_EQ(whole.bytes, c.wholeError == ReadError::None ? c.prefix : "");
  }
  // A file read in pieces gives every byte once, then nothing.
  std::string big;
  for (int i = 0; big.size() < 3 * formats::kCopyPiece + 5; ++i) big += char('a' + i % 26);
  WriteFile("big", big);
  formats::RegularFile f("big");
  ASSERT_EQ(f.error(), ReadError::None);
  std::string back;
  for (auto piece = f.Read(formats::kCopyPiece); piece && !piece->empty();
       piece = f.Read(formats::kCopyPiece))
    back += *piece;
  EXPECT_EQ(back, big);
}

}  // namespace
}  // namespace tilka::test
