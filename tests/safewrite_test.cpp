// safewrite_test.cpp -- a failed write leaves the old file as it was.
#include "formats/safewrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "shell/screen/replay.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

namespace fs = std::filesystem;

// Holds the replacing write to an all-or-nothing rule: the target either gets the new bytes in
// full, or keeps its old ones and the call returns false. Each test works in a fresh TempHome, so
// a directory listing can be compared exactly and a leftover working file shows up as an extra
// name. Successful writes are checked for bytes, permissions and surviving links, failed ones also
// for the text that WriteFailureText makes of the error code. FileSizeLimit plays the full disk,
// and the permission cases are skipped for root.
TEST(WriteFileReplacing, ReplacesWholeAndKeepsPermissions) {
  screen::replay::TempHome home;
  const fs::path target = home.dir() / "tile.til";
  // The length 9 is spelled out because the literal holds a zero byte; without it the string would
  // end after "new". The target does not exist yet, so this call also covers making a file.
  ASSERT_TRUE(formats::WriteFileReplacing(target.string(), std::string("new\0bytes", 9)));
  EXPECT_EQ(FileText(target), std::string("new\0bytes", 9));
  // The old text is longer than "short", so a write that did not cut the file would leave its tail
  // behind.
  WriteBytes(target, "a much longer old content");
  // Mode 0640 differs from the 0644 a new file commonly gets, so finding it afterwards shows that
  // the old mode was carried over.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(formats::WriteFileReplacing(target.string(), "short"));
  EXPECT_EQ(FileText(target), "short");
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // One entry is the target itself; a working file left behind would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.dir()), fs::directory_iterator()), 1);
}

TEST(WriteFileReplacing, RefusalsLeaveEverythingAsItWas) {
  screen::replay::TempHome home;
  const fs::path dir = home.dir() / "sub";
  fs::create_directory(dir);
  const fs::path locked = home.dir() / "locked.bas";
  WriteBytes(locked, "10 PRINT\r\n");
  fs::permissions(locked, fs::perms::owner_read);
  const bool root = ::geteuid() == 0;  // root may write a read-only file anyway
  struct Case {
    std::string name;
    bool refused;
  } cases[] = {
      {"", true},
      {dir.string(), true},
      {(home.dir() / "missing" / "x.til").string(), true},
      {locked.string(), !root},
  };
  for (const auto& c : cases) {
    // For root the last row has refused set to false and is passed over: that write may succeed
    // and change the file, which is also why the text is compared only for other users.
    if (!c.refused) continue;
    EXPECT_FALSE(formats::WriteFileReplacing(c.name, "data")) << c.name;
  }
  if (!root) {
    EXPECT_EQ(FileText(locked), "10 PRINT\r\n");
  }
  // The count of 2 below stands for sub and locked.bas, so it also shows that the refused write
  // did not make the directory "missing".
  EXPECT_TRUE(fs::is_directory(dir));
  // Nothing half-written was left beside the targets.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.dir()), fs::directory_iterator()), 2);
}

TEST(WriteFileReplacing, WritesThroughSymbolicLinks) {
  struct Case {
    const char* what;
    const char* name;                                        // the name written, a link
    const char* target;                                      // the file it leads to
    std::vector<std::pair<const char*, const char*>> links;  // link, what it holds
    bool targetExists = true;                                // else the write makes it
  } cases[] = {
      {"a relative link", "game.bas", "project/game.bas", {{"game.bas", "project/game.bas"}}},
      {"a link in another directory, read from there",
       "sub/tile.til",
       "project/tile.til",
       {{"sub/tile.til", "../project/tile.til"}}},
      {"a chain of links",
       "a.pal",
       "project/c.pal",
       {{"a.pal", "sub/b.pal"}, {"sub/b.pal", "../project/c.pal"}}},
      {"an absolute link", "abs.map", "project/abs.map", {{"abs.map", "*project/abs.map"}}},
      {"a link to a file not yet made",
       "new.qbf",
       "project/new.qbf",
       {{"new.qbf", "project/new.qbf"}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen::replay::TempHome home;
    fs::create_directory(home.dir() / "project");
    fs::create_directory(home.dir() / "sub");
    const fs::path target = home.dir() / c.target;
    if (c.targetExists) {
      WriteBytes(target, "old bytes, longer than the new");
      // Mode 0604 is one that no usual umask gives, so it can only be there later if the write
      // kept it.
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    }
    // In the chain, a.pal is made before the sub/b.pal it names. That works because a symbolic
    // link only stores text, and nothing is looked up until the write.
    for (const auto& [link, to] : c.links) {
      // A leading '*' asks for an absolute link, since the home's path is known only at run time:
      // "*project/abs.map" becomes the home's path followed by project/abs.map. Other texts are
      // stored as they are and read from the link's own directory.
      const std::string held = to[0] == '*' ? (home.dir() / (to + 1)).string() : to;
      fs::create_symlink(held, home.dir() / link);
    }
    const auto before = Names(home.dir());
    std::error_code why;
    ASSERT_TRUE(formats::WriteFileReplacing((home.dir() / c.name).string(), "new", &why)) << why.message();
    EXPECT_EQ(FileText(target), "new");
    EXPECT_FALSE(fs::is_symlink(target));
    // Every link of the chain is checked, not just the one written to: a rename onto the given
    // name would have turned that link into a plain file.
    for (const auto& [link, to] : c.links) {
      EXPECT_TRUE(fs::is_symlink(home.dir() / link)) << link;
      EXPECT_EQ(fs::read_symlink(home.dir() / link).string(),
                to[0] == '*' ? (home.dir() / (to + 1)).string() : std::string(to));
    }
    if (c.targetExists) {
      EXPECT_EQ(fs::status(target).permissions(),
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    }
    // Nothing left beside the link or the target but the new file itself.
    auto after = Names(home.dir());
    // The target is taken out of both sets so that one comparison serves all rows. Only the row
    // with targetExists false gains a name, and erasing a name that is absent does nothing.
    after.erase(c.target);
    auto expected = before;
    expected.erase(c.target);
    EXPECT_EQ(after, expected);
  }
}

TEST(WriteFileReplacing, FailuresThroughLinksLeaveTheLinkAndItsFile) {
  screen::replay::TempHome home;
  const fs::path dir = home.dir();
  fs::create_directory(dir / "project");
  fs::create_directory(dir / "folder");
  WriteBytes(dir / "project" / "kept.til", "old");
  WriteBytes(dir / "project" / "locked.til", "old");
  fs::permissions(dir / "project" / "locked.til", fs::perms::owner_read);
  fs::create_symlink("project/kept.til", dir / "full.til");
  fs::create_symlink("project/locked.til", dir / "locked.til");
  // Here the directory is missing, not just the file. A link to a missing file in an existing
  // directory is written through, as the new.qbf row above shows.
  fs::create_symlink("nowhere/x.til", dir / "dangling.til");
  fs::create_symlink("folder", dir / "folder.til");
  // The two links name each other, so following them never reaches a file.
  fs::create_symlink("loop2.til", dir / "loop1.til");
  fs::create_symlink("loop1.til", dir / "loop2.til");
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* name;
    rlim_t limit;  // 0: none
    std::string reason;
  } cases[] = {
      {"full.til", 2, "disk full"},
      {"dangling.til", 0, "no such directory"},
      {"folder.til", 0, "is a directory"},
      {"loop1.til", 0, "too many levels of symbolic links"},
      {"locked.til", 0, root ? "" : "permission denied"},
  };
  const auto before = Names(dir);
  for (const Case& c : cases) {
    // An empty reason marks a row that need not fail: root may write the read-only file.
    if (c.reason.empty()) continue;
    SCOPED_TRACE(c.name);
    std::error_code why;
    bool written;
    {
      // The limit object lives only inside these braces, so it is gone before the checks and the
      // next row. The optional stays empty for rows with limit 0; with limit 2, the 9 bytes of
      // "new bytes" do not fit.
      std::optional<FileSizeLimit> limit;
      if (c.limit) limit.emplace(c.limit);
      written = formats::WriteFileReplacing((dir / c.name).string(), "new bytes", &why);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(formats::WriteFailureText(why), c.reason);
    // is_symlink looks at the link itself without following it, so it also answers for the
    // dangling and looping links.
    EXPECT_TRUE(fs::is_symlink(dir / c.name));
  }
  EXPECT_EQ(FileText(dir / "project" / "kept.til"), "old");
  EXPECT_EQ(FileText(dir / "project" / "locked.til"), "old");
  // One listing after all the rows is enough, since none of them may add or remove a name.
  EXPECT_EQ(Names(dir), before);
}

TEST(WriteFileReplacing, NamesTheReasonOfARefusal) {
  screen::replay::TempHome home;
  fs::create_directory(home.dir() / "sub");
  // The same error code serves all the calls. The expected texts all differ, so a refusal that
  // left the previous reason in place would fail its check.
  std::error_code why;
  EXPECT_FALSE(formats::WriteFileReplacing("", "x", &why));
  EXPECT_EQ(formats::WriteFailureText(why), "no file name");
  EXPECT_FALSE(formats::WriteFileReplacing((home.dir() / "sub").string(), "x", &why));
  EXPECT_EQ(formats::WriteFailureText(why), "is a directory");
  EXPECT_FALSE(formats::WriteFileReplacing((home.dir() / "none" / "x.til").string(), "x", &why));
  EXPECT_EQ(formats::WriteFailureText(why), "no such directory");
  // The device itself accepts writes, so the refusal has to come from looking at what kind of file
  // the name leads to.
  EXPECT_FALSE(formats::WriteFileReplacing("/dev/null", "x", &why));
  EXPECT_EQ(formats::WriteFailureText(why), "not a regular file");
  if (::geteuid() != 0) {
    // With read and search rights but no write right, x.til can be looked up in the directory but
    // not made there.
    fs::permissions(home.dir() / "sub", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(formats::WriteFileReplacing((home.dir() / "sub" / "x.til").string(), "x", &why));
    EXPECT_EQ(formats::WriteFailureText(why), "permission denied");
    fs::permissions(home.dir() / "sub", fs::perms::owner_all);
  }
}

TEST(WriteFileReplacingWith, WritesInPiecesOrNotAtAll) {
  screen::replay::TempHome home;
  const fs::path target = home.dir() / "game.bas";
  WriteBytes(target, "old");
  fs::create_symlink("game.bas", home.dir() / "link.bas");
  // The callback hands over its pieces through put and returns whether all went well. The && chain
  // stops at the first false, so an empty piece has to count as written or "20 END" would never be
  // sent.
  ASSERT_TRUE(formats::WriteFileReplacingWith(
      (home.dir() / "link.bas").string(),
      [](const formats::ByteSink& put) { return put("10 PRINT\r\n") && put("") && put("20 END\r\n"); }));
  EXPECT_EQ(FileText(target), "10 PRINT\r\n20 END\r\n");
  EXPECT_TRUE(fs::is_symlink(home.dir() / "link.bas"));
  // Giving up part way, or a piece that cannot be written, keeps the old file.
  std::error_code why;
  // The piece itself is accepted here; only the callback's own false result tells the write to
  // drop what it has.
  EXPECT_FALSE(formats::WriteFileReplacingWith(
      target.string(), [](const formats::ByteSink& put) { return put("half") && false; }, &why));
  {
    // "1234" alone fits the limit of 4, but the 8 bytes together do not, so the save fails after
    // data has already been handed over.
    FileSizeLimit limit(4);
    EXPECT_FALSE(formats::WriteFileReplacingWith(
        target.string(), [](const formats::ByteSink& put) { return put("1234") && put("5678"); }, &why));
  }
  EXPECT_EQ(formats::WriteFailureText(why), "disk full");
  EXPECT_EQ(FileText(target), "10 PRINT\r\n20 END\r\n");
  EXPECT_EQ(Names(home.dir()), (std::set<std::string>{"game.bas", "link.bas"}));
}

// A file with several names is replaced under the name written only: the save is a
// rename, so the other names keep the old file, whole.
TEST(WriteFileReplacing, AHardLinkKeepsTheOldBytes) {
  screen::replay::TempHome home;
  const fs::path target = home.dir() / "tile.til";
  WriteBytes(target, "old");
  fs::create_hard_link(target, home.dir() / "other.til");
  ASSERT_TRUE(formats::WriteFileReplacing(target.string(), "new"));
  EXPECT_EQ(FileText(target), "new");
  EXPECT_EQ(FileText(home.dir() / "other.til"), "old");
  // The count falls from 2 to 1 because the name now belongs to a new file, while other.til alone
  // holds the old one.
  EXPECT_EQ(fs::hard_link_count(target), 1u);
}

}  // namespace
}  // namespace tilka::test
