// safewrite_hazards_test.cpp -- the safe writer under what goes wrong around a save: the
// longest names, memory running out while the new file is filled, a disk that refuses the
// flush, a link changed between the check and the write, links planted in shared folders;
// and the flushes themselves. Each save ends with the old bytes kept or the new bytes whole,
// no temporary file left and no descriptor left open.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/safewrite.h"
#include "shell/screen/replay.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "the old bytes";
const std::string kNew(3 * 1000 + 17, 'N');

std::size_t OpenDescriptors() {
  return std::size_t(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Sets a writer seam for one test, and puts the old one back.
template <typename T>
class Seam {
 public:
  Seam(T& seam, T value) : seam_(seam), old_(seam) { seam = value; }
  ~Seam() { seam_ = old_; }
  Seam(const Seam&) = delete;
  Seam& operator=(const Seam&) = delete;

 private:
  T& seam_;
  T old_;
};

// The folder of the case in progress, for the plain-function seams.
fs::path gDir;

int RefuseFlush(int) {
  errno = EIO;
  return -1;
}

void RepointLink() {
  fs::remove(gDir / "link.til");
  fs::create_symlink("other.til", gDir / "link.til");
}

bool PutNew(const formats::ByteSink& put) { return put(kNew.substr(0, 1000)) && put(kNew.substr(1000)); }

TEST(SafeWriteHazards, EverySaveEndsOldOrWholeAndLeavesNothingBehind) {
  const bool root = ::geteuid() == 0;  // only root can give a link to another user
  constexpr uid_t kOther = 4242, kFolderOwner = 4343;
  const auto write = [](const std::string& name) {
    return [name](const fs::path& dir, std::error_code& why) {
      return formats::WriteFileReplacingWith((dir / name).string(), PutNew, &why);
    };
  };
  // A sticky folder everyone may write, owned by kFolderOwner, holding t.til, a link to
  // the user's own file beside it, owned by `linkOwner`.
  const auto sharedFolder = [](uid_t linkOwner) {
    return [linkOwner](const fs::path& dir) {
      fs::create_directory(dir / "shared");
      fs::permissions(dir / "shared", fs::perms::all | fs::perms::sticky_bit);
      ASSERT_EQ(::chown((dir / "shared").c_str(), kFolderOwner, kFolderOwner), 0);
      fs::create_symlink("../mine.til", dir / "shared" / "t.til");
      ASSERT_EQ(::lchown((dir / "shared" / "t.til").c_str(), linkOwner, linkOwner), 0);
    };
  };
  struct Case {
    std::string what;
    std::string file;                              // the file that ends old or new
    std::function<void(const fs::path&)> prepare;  // beside the old file
    std::function<bool(const fs::path&, std::error_code&)> save;
    bool saved;
    std::string reason;  // of a failure, when the writer tells it
    bool needsRoot = false;
  };
  const std::string name200(200 - 4, 'a'), name242(242 - 4, 'b'), name255(255 - 4, 'c');
  const std::string utf8 =
      std::string(240, 'd') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.til";  // 255 bytes
  std::vector<Case> cases = {
      {"a name of 200 bytes", name200 + ".til", {}, write(name200 + ".til"), true, ""},
      {"a name of 242 bytes", name242 + ".til", {}, write(name242 + ".til"), true, ""},
      {"a name of 255 bytes", name255 + ".til", {}, write(name255 + ".til"), true, ""},
      {"a name of 255 bytes ending in letters of two bytes", utf8, {}, write(utf8), true, ""},
      {"a name of 255 bytes through a link", name255 + ".til",
       [&](const fs::path& dir) { fs::create_symlink(name255 + ".til", dir / "link.til"); },
       write("link.til"), true, ""},
      {"a name longer than the system allows",
       name255 + ".tile",
       {},
       write(name255 + ".tile"),
       false,
       "name too long"},
      {"an allocation failing while the new file is filled",
       "mine.til",
       {},
       [](const fs::path& dir, std::error_code& why) {
         return formats::WriteFileReplacingWith((dir / "mine.til").string(),
                                                [](const formats::ByteSink& put) -> bool {
                                                  put(kNew.substr(0, 1000));
                                                  throw std::bad_alloc();
                                                },
                                                &why);
       },
       false,
       "out of memory"},
      {"another exception while the new file is filled",
       "mine.til",
       {},
       [](const fs::path& dir, std::error_code&) {
         try {
           formats::WriteFileReplacingWith((dir / "mine.til").string(),
                                           [](const formats::ByteSink& put) -> bool {
                                             put(kNew);
                                             throw std::runtime_error("stop");
                                           });
         } catch (const std::runtime_error&) {
         }
         return false;
       },
       false,
       ""},
      {"a disk that refuses the flush",
       "mine.til",
       {},
       [](const fs::path& dir, std::error_code& why) {
         const Seam seam(formats::FlushToDisk, &RefuseFlush);
         return formats::WriteFileReplacingWith((dir / "mine.til").string(), PutNew, &why);
       },
       false,
       "input/output error"},
      {"a link re-pointed between the check and the write", "mine.til",
       [](const fs::path& dir) {
         WriteBytes(dir / "other.til", kOld);
         fs::create_symlink("mine.til", dir / "link.til");
       },
       [](const fs::path& dir, std::error_code& why) {
         const auto target = formats::WriteTarget::Find((dir / "link.til").string(), why);
         if (!target || target->name() != "mine.til") return false;
         const Seam seam(formats::WriteOfFoundTargetBegins, &RepointLink);
         return formats::WriteFileReplacingWith(*target, PutNew, &why);
       },
       true, ""},
      {"a link another user put in a sticky shared folder", "mine.til", sharedFolder(kOther),
       write("shared/t.til"), false, "a link another user put in a shared folder", true},
      {"a link of the shared folder's owner", "mine.til", sharedFolder(kFolderOwner), write("shared/t.til"),
       true, "", true},
      {"the user's own link in a shared folder", "mine.til", sharedFolder(::geteuid()), write("shared/t.til"),
       true, "", true},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && !root) continue;
    SCOPED_TRACE(c.what);
    screen::replay::TempHome home;
    gDir = home.dir();
    if (c.file.size() <= 255) WriteBytes(home.dir() / c.file, kOld);
    if (c.prepare) c.prepare(home.dir());
    const auto names = Names(home.dir());
    const std::size_t descriptors = OpenDescriptors();
    std::error_code why;
    EXPECT_EQ(c.save(home.dir(), why), c.saved) << why.message();
    if (!c.reason.empty()) EXPECT_EQ(formats::WriteFailureText(why), c.reason);
    if (c.file.size() <= 255) {
      const std::string now = FileText(home.dir() / c.file);
      EXPECT_TRUE(now == (c.saved ? kNew : kOld)) << "holds " << now.size() << " bytes";
    }
    if (c.file != "other.til" && fs::exists(home.dir() / "other.til"))
      EXPECT_EQ(FileText(home.dir() / "other.til"), kOld);
    // The same names, a re-pointed link aside: no temporary file stays.
    EXPECT_EQ(Names(home.dir()), names);
    EXPECT_EQ(OpenDescriptors(), descriptors);
  }
}

// Each new file reaches the disk before it is renamed over its target, and its directory
// after the rename, once for all the files written into it together.
struct Flush {
  bool directory;
  std::string seen;  // what the file a.til holds at that moment
};
std::vector<Flush> gFlushes;

int CountFlush(int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  gFlushes.push_back({S_ISDIR(st.st_mode), FileText(gDir / "a.til")});
  return ::fsync(fd);
}

TEST(SafeWriteHazards, TheNewFileIsFlushedBeforeTheRenameAndItsDirectoryAfter) {
  screen::replay::TempHome home;
  gDir = home.dir();
  fs::create_directory(home.dir() / "sub");
  WriteBytes(home.dir() / "a.til", kOld);
  const Seam seam(formats::FlushToDisk, &CountFlush);
  gFlushes.clear();
  ASSERT_TRUE(formats::WriteFileReplacing((home.dir() / "a.til").string(), "one"));
  ASSERT_EQ(gFlushes.size(), 2u);
  EXPECT_FALSE(gFlushes[0].directory);
  EXPECT_EQ(gFlushes[0].seen, kOld);
  EXPECT_TRUE(gFlushes[1].directory);
  EXPECT_EQ(gFlushes[1].seen, "one");

  gFlushes.clear();
  const std::string a = (home.dir() / "a.til").string(), b = (home.dir() / "b.til").string(),
                    c = (home.dir() / "sub" / "c.til").string(), d = (home.dir() / "d.til").string();
  const formats::FileBytes files[] = {{a, "two"}, {b, "b"}, {c, "c"}, {d, "d"}};
  ASSERT_EQ(formats::WriteFilesReplacing(files), 4u);
  ASSERT_EQ(gFlushes.size(), 6u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(gFlushes[std::size_t(i)].directory);
    EXPECT_EQ(gFlushes[std::size_t(i)].seen, "one");
  }
  for (int i = 4; i < 6; ++i) {
    EXPECT_TRUE(gFlushes[std::size_t(i)].directory);
    EXPECT_EQ(gFlushes[std::size_t(i)].seen, "two");
  }
  EXPECT_EQ(Names(home.dir()), (std::set<std::string>{"a.til", "b.til", "d.til", "sub", "sub/c.til"}));
}

// The converter writes a map's tiles all together: however many files go into one folder,
// the write holds a few descriptors, not one for each.
TEST(SafeWriteHazards, ManyFilesInOneFolderNeedFewDescriptors) {
  screen::replay::TempHome home;
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back((home.dir() / ("t" + std::to_string(i) + ".til")).string());
  std::vector<formats::FileBytes> files;
  for (const std::string& n : names) files.push_back({n, "tile"});
  rlimit old{};
  ::getrlimit(RLIMIT_NOFILE, &old);
  rlimit few = old;
  few.rlim_cur = OpenDescriptors() + 16;
  ::setrlimit(RLIMIT_NOFILE, &few);
  std::error_code why;
  const std::size_t written = formats::WriteFilesReplacing(files, &why);
  ::setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_EQ(written, files.size()) << why.message();
  EXPECT_EQ(Names(home.dir()).size(), files.size());
}

}  // namespace
}  // namespace tilka::test
