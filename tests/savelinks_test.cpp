// savelinks_test.cpp -- every save of the suite, end to end, through a symbolic link: the
// link stays a link and the file it names gets the bytes a save without the link writes;
// a save that fails through a link leaves the link and its file as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/suite.h"
#include "shell/screen/replay.h"
#include "tests/draw_fixture.h"
#include "tests/draw_home.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

namespace fs = std::filesystem;
using draw::Click;
using draw::ErrorBoxShown;
using draw::TypeName;

const std::string kToDesktop = "key Enter\nwait 300\n";
const std::string kToMapMaker = kToDesktop + "click 10 5\nclick 10 35\nwait 800\n";
std::string Utility(int itemY) {
  return "hold 200\nclick 70 5\nclick 70 " + std::to_string(itemY) + "\nwait 300\n";
}

struct SavePath {
  const char* what;
  const char* file;  // the file saved, from the home
  std::string old;   // what it holds before ("" the suite's own copy)
  std::string script;
  std::function<void(const fs::path& home)> prepare;
};

std::vector<SavePath> SavePaths() {
  const std::string grassTile = FileText(fs::path(TILKA_SUITE_DIR) / "tiles" / "grass.til");
  return {
      {"a tile",
       "new.til",
       "old",
       draw::kToEditor + std::string("click ") + draw::CellPoint(2, 3) + "\nwait 200\n" +
           draw::SaveTile("new.til"),
       {}},
      {"a mask", "hero.msk", "old",
       draw::kToEditor + draw::LoadTile("hero.til") + Click(310, 118) + "wait 300\n",
       [grassTile](const fs::path& home) { WriteBytes(home / "hero.til", grassTile); }},
      {"a palette",
       "my.pal",
       "1,2,3\r\n",
       draw::kToEditor + std::string("hold 50\n") + Click(302, 16) + "hold 200\n" + Click(315, 25) +
           TypeName("my.pal"),
       {}},
      {"a font",
       "mine.qbf",
       "old",
       kToDesktop + "click 10 5\nclick 10 25\nwait 500\nkey Space\nkey S\nwait 300\n" +
           TypeInBrowser("mine.qbf"),
       {}},
      {"a map",
       "tiles/mine.map",
       "old",
       kToMapMaker + "key Enter\nwait 500\nkey S\nwait 300\n" + TypeInBrowser("mine.map"),
       {}},
      {"the settings",
       "MapMaker.inf",
       "!",
       kToMapMaker + "type tiles\nkey Enter\ntype 16\nkey Enter\ntype til\nkey Enter\nwait 500\n",
       {}},
      {"the code generator's append",
       "game.bas",
       "10 PRINT \"HI\"\r\n",
       kToDesktop + Utility(55) + "key x\nwait 300\n" + "hold 20\nclick 100 55\nwait 100\ntype game.bas\n" +
           "key Enter\nwait 300\n",
       {}},
      {"the wallpaper", "bgtile.til", "", kToDesktop + Utility(68) + "hold 50\nclick 78 68\nwait 300\n", {}},
  };
}

// A fresh home for one save path; with `linked`, the file saved is a relative link,
// read from its own directory, to a file of that name in "project/".
struct Home {
  Home(const SavePath& p, bool linked) {
    if (p.prepare) p.prepare(home.dir());
    const fs::path at = home.dir() / p.file;
    const std::string old = p.old.empty() ? FileText(at) : p.old;
    fs::create_directory(home.dir() / "project");
    target = linked ? home.dir() / "project" / at.filename() : at;
    fs::remove(at);
    WriteBytes(target, old);
    if (linked) {
      link = fs::relative(target, at.parent_path());
      fs::create_symlink(link, at);
    }
  }
  ReplayResult Run(const std::string& script, rlim_t diskLimit = 0) const {
    std::optional<FileSizeLimit> limit;
    if (diskLimit) limit.emplace(diskLimit);
    return screen::replay::RunReplay(script, home.dir(), app::RunSuite, {.writeFiles = false});
  }
  screen::replay::TempHome home{TILKA_SUITE_DIR};
  fs::path target;
  fs::path link;
};

// One save, without a link and then through one.
void ExpectWrittenThroughTheLink(const SavePath& p) {
  SCOPED_TRACE(p.what);
  {
    const Home plain(p, false);
    const std::string old = FileText(plain.target);
    auto r = plain.Run(p.script + "dump saved\n");
    ASSERT_EQ(r.status, 0) << r.message;
    const std::string saved = FileText(plain.target);
    ASSERT_NE(saved, old);  // the script saves

    const Home linked(p, true);
    r = linked.Run(p.script + "dump saved\n");
    ASSERT_EQ(r.status, 0) << r.message;
    const fs::path at = linked.home.dir() / p.file;
    EXPECT_FALSE(ErrorBoxShown(Pixels(r, "saved")));
    ASSERT_TRUE(fs::is_symlink(at));
    EXPECT_EQ(fs::read_symlink(at), linked.link);
    EXPECT_EQ(FileText(linked.target), saved);
    // Nothing made beside the link or beside its file.
    auto names = Names(linked.home.dir());
    auto plainNames = Names(plain.home.dir());
    plainNames.insert({"project", "project/" + linked.target.filename().string()});
    EXPECT_EQ(names, plainNames);
  }
}

TEST(SaveThroughLinks, EverySaveWritesTheLinkedFileAndKeepsTheLink) {
  for (const SavePath& p : SavePaths()) ExpectWrittenThroughTheLink(p);
}

TEST(SaveThroughLinks, AFailedSaveKeepsTheLinkAndItsFile) {
  for (const SavePath& p : SavePaths()) {
    SCOPED_TRACE(p.what);
    const Home linked(p, true);
    const std::string old = FileText(linked.target);
    const auto before = Names(linked.home.dir());
    const auto r = linked.Run(p.script + "dump failed\n", 2);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_TRUE(ErrorBoxShown(Pixels(r, "failed")));
    EXPECT_TRUE(fs::is_symlink(linked.home.dir() / p.file));
    EXPECT_EQ(FileText(linked.target), old);
    EXPECT_EQ(Names(linked.home.dir()), before);
  }
}

}  // namespace
}  // namespace tilka::test
