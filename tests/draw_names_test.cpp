// draw_names_test.cpp -- the names the tile editor writes under: the mask after odd
// directory texts, the suite's own files in the home, and names typed in another case.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "formats/palettebytes.h"
#include "formats/tilefile.h"
#include "tests/draw_home.h"

namespace tilka::test::draw {
namespace {

namespace fs = std::filesystem;

const std::string kMaskButton = Click(310, 118) + "wait 300\n";
// The mask button held down for a long while (the editor loops all the time).
const std::string kHeldMaskButton = "hold 1500\nclick 310 118\nhold 200\nwait 300\n";
std::string ChangeDir(const std::string& text) {
  return "key F9\nwait 300\ntype " + text + "\nkey Enter\nwait 300\n";
}
const std::string kDismiss = "key x\nwait 300\n";

// Counts the files renamed into a directory under one name while it is watched.
class RenameCounter {
 public:
  explicit RenameCounter(const fs::path& dir) : fd_(::inotify_init1(IN_NONBLOCK)) {
    if (fd_ >= 0) ::inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO);
  }
  ~RenameCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Files renamed in under `name` since the start (every save of the suite is a rename).
  int Arrivals(const std::string& name) {
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* p = buffer; p < buffer + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        if (e->len > 0 && name == e->name && (e->mask & IN_MOVED_TO)) ++count_;
        p += sizeof(inotify_event) + e->len;
      }
    return count_;
  }

 private:
  int fd_;
  int count_ = 0;
};

using DrawNamesTest = DrawHomeTest;

TEST_F(DrawNamesTest, TheMaskIsNamedAfterTheTileAloneAndWrittenOnceInTheCurrentDirectory) {
  const TileImage t{.width = 3, .height = 2, .pixels = {0, 5, 6, 7, 0, 9}};
  const std::string mask = formats::FormatMaskFile(formats::MaskOf(t));
  PutTile("hero.til", t);
  fs::create_directory(home_.dir() / "sub");
  // A directory beside the home, with a tile and an older mask of its own.
  const fs::path other = home_.dir().parent_path() / ("tko" + std::to_string(::getpid()));
  fs::create_directories(other);
  WriteBytes(other / "x.til", "tile");
  WriteBytes(other / "x.msk", "old");
  const fs::path deep = home_.dir().parent_path().parent_path() / "deep.msk";
  const bool deepBefore = fs::exists(deep);
  struct Case {
    const char* what;
    std::string text;
    bool refused;  // the text names no directory
  };
  const Case cases[] = {
      {"a tile beside the home", "../" + other.filename().string() + "/x.til", true},
      {"two levels up", "../../deep.til", true},
      {"an absolute name", (other / "abs.til").string(), true},
      {"a directory", "sub", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(home_.dir() / "hero.msk");
    fs::remove(home_.dir() / "sub" / "hero.msk");
    const fs::path where = c.refused ? home_.dir() : home_.dir() / "sub";
    RenameCounter writes(where);
    const auto r = Run(LoadTile("hero.til") + ChangeDir(c.text) + (c.refused ? kDismiss : "") +
                       kHeldMaskButton + "dump after\n");
    EXPECT_FALSE(ErrorBoxShown(Pixels(r, "after")));
    EXPECT_EQ(Read(where / "hero.msk"), mask);
    EXPECT_EQ(writes.Arrivals("hero.msk"), 1) << "one mask a press";
    EXPECT_FALSE(fs::exists((c.refused ? home_.dir() / "sub" : home_.dir()) / "hero.msk"));
    EXPECT_EQ(FileText(other / "x.msk"), "old");
    EXPECT_FALSE(fs::exists(other / "abs.msk"));
    EXPECT_EQ(fs::exists(deep), deepBefore);
  }
  // No tile loaded or saved in this visit: no name, the box, nothing written.
  fs::remove(home_.dir() / "hero.msk");
  const auto r = Run(ChangeDir("../../deep.til") + kDismiss + kMaskButton + "dump box\n" + kDismiss);
  EXPECT_TRUE(ErrorBoxShown(Pixels(r, "box")));
  EXPECT_FALSE(fs::exists(home_.dir() / "hero.msk"));
  EXPECT_FALSE(fs::exists(home_.dir() / "deep.msk"));
  fs::remove_all(other);
}

TEST_F(DrawNamesTest, TheSuitesOwnFilesTakeOnlyWhatTheSuiteAcceptsThere) {
  // Sizes: "-" and "_" take a column and a row off the 16 x 16 start tile.
  const std::string to15 = "key -\nwait 100\nkey _\nwait 100\n";
  struct Case {
    const char* what;
    std::string script;
    const char* file;
    bool taken;
  };
  fs::create_symlink(home_.dir() / "tilka.gfx", home_.dir() / "pictures.til");
  // The suite's palette in the word form, so that a palette saved over it differs.
  const auto useWords = [&] { Put("tilka.pal", formats::FormatPaletteWords(formats::kSuitePalette)); };
  useWords();
  const Case cases[] = {
      {"a tile over the button pictures", SaveTile("tilka.gfx"), "tilka.gfx", false},
      {"in capitals", SaveTile("TILKA.GFX"), "tilka.gfx", false},
      {"through a link", SaveTile("pictures.til"), "tilka.gfx", false},
      {"a 16 x 16 tile over the wallpaper", SaveTile("bgtile.til"), "bgtile.til", false},
      {"a tile over the palette bar", SaveTile("palbar.til"), "palbar.til", false},
      {"a tile over the font", SaveTile("tilka.qbf"), "tilka.qbf", false},
      {"a tile over the palette", SaveTile("tilka.pal"), "tilka.pal", false},
      {"a tile over the settings", SaveTile("MapMaker.inf"), "MapMaker.inf", false},
      {"a palette over the wallpaper", Click(315, 25) + "wait 300\n" + TypeName("bgtile.til"), "bgtile.til",
       false},
      {"a 15 x 15 tile over the wallpaper", to15 + SaveTile("bgtile.til"), "bgtile.til", true},
      {"a palette over the palette", Click(315, 25) + "wait 300\n" + TypeName("tilka.pal"), "tilka.pal",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Read(c.file);
    ASSERT_FALSE(before.empty());
    const auto r = Run(c.script + "dump after\n" + kDismiss);
    EXPECT_EQ(ErrorBoxShown(Pixels(r, "after")), !c.taken);
    if (c.taken) {
      EXPECT_NE(Read(c.file), before);
      // The next start takes it: the desktop is built again.
      const auto again = Run("");
      EXPECT_EQ(again.status, 0) << again.message;
      fs::remove(home_.dir() / c.file);
      fs::copy_file(fs::path(TILKA_SUITE_DIR) / c.file, home_.dir() / c.file);
      useWords();
    } else {
      EXPECT_EQ(Read(c.file), before);
    }
  }
  EXPECT_TRUE(fs::is_symlink(home_.dir() / "pictures.til"));
}

TEST_F(DrawNamesTest, ANameTypedInAnotherCaseMeansTheOneFileThatMatches) {
  const TileImage a = Pattern(5, 4), b = Pattern(6, 3, 7);
  PutTile("Hero.til", a);
  // A load reads the file whose name differs only in case.
  auto r = Run(LoadTile("HERO.TIL") + "dump loaded\n");
  EXPECT_EQ(Preview(Pixels(r, "loaded"), 5, 4), a);
  EXPECT_EQ(StatusLine(Pixels(r, "loaded")), Home() + "/Hero.til");
  // A save replaces it rather than making a second file.
  PutTile("b.til", b);
  Run(LoadTile("b.til") + SaveTile("hero.TIL"));
  EXPECT_EQ(Read("Hero.til"), formats::FormatTileFile(b));
  EXPECT_FALSE(fs::exists(home_.dir() / "hero.TIL"));
  // Two files that match: the name is taken as typed.
  PutTile("HERO.til", a);
  r = Run(LoadTile("hero.til") + "dump box\n" + kDismiss);
  EXPECT_TRUE(ErrorBoxShown(Pixels(r, "box")));
  Run(LoadTile("b.til") + SaveTile("hErO.til"));
  EXPECT_EQ(Read("hErO.til"), formats::FormatTileFile(b));
  EXPECT_EQ(Read("HERO.til"), formats::FormatTileFile(a));
  // The exact name wins over a match in another case.
  PutTile("b.TIL", a);
  r = Run(LoadTile("b.TIL") + "dump exact\n");
  EXPECT_EQ(Preview(Pixels(r, "exact"), 5, 4), a);
}

}  // namespace
}  // namespace tilka::test::draw
