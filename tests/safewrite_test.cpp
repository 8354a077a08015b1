// safewrite_test.cpp -- a failed write leaves the old file as it was.
#include "formats/safewrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/screen/replay.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

namespace fs = std::filesystem;

TEST(WriteFileReplacing, ReplacesWholeAndKeepsPermissions) {
  screen::replay::TempHome home;
  const fs::path target = home.dir() / "tile.til";
  ASSERT_TRUE(formats::WriteFileReplacing(target.string(), std::string("new\0bytes", 9)));
  EXPECT_EQ(FileText(target), std::string("new\0bytes", 9));
  WriteBytes(target, "a much longer old content");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(formats::WriteFileReplacing(target.string(), "short"));
  EXPECT_EQ(FileText(target), "short");
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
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
    if (!c.refused) continue;
    EXPECT_FALSE(formats::WriteFileReplacing(c.name, "data")) << c.name;
  }
  if (!root) EXPECT_EQ(FileText(locked), "10 PRINT\r\n");
  EXPECT_TRUE(fs::is_directory(dir));
  // Nothing half-written was left beside the targets.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.dir()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace tilka::test
