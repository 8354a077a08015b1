// savefile_test.cpp -- which names are the suite's own files, what may replace them, and
// the code generator's append of a source larger than the pieces it is copied in.
#include "files/savefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/suite.h"
#include "codeadd/source.h"
#include "codeadd/templates.h"
#include "formats/fileread.h"
#include "formats/palettebytes.h"
#include "formats/picturebytes.h"
#include "formats/settingsfile.h"
#include "formats/tilefile.h"
#include "shell/screen/replay.h"
#include "tests/fixture.h"

namespace tilka::test {
namespace {

namespace fs = std::filesystem;
using files::Saved;

// Each test checks the rules for saving over the suite's files against real files in a temporary
// folder. Relative names and relative links are resolved against the current directory, which is
// the folder of the case except where a test moves it. The tests go from finding which suite file
// a name leads to, through which bytes may replace it, to saves whose link is turned while they
// run. The last one drives the whole program by a replay script and compares the file it leaves on
// disk.
class SaveFileTest : public SuiteTest {};

TEST_F(SaveFileTest, TheSuitesFilesAreFoundByTheFileASaveWouldReplace) {
  fs::create_directory(dir_ / "sub");
  WriteFile("tilka.gfx", "pictures");
  fs::create_symlink(dir_ / "tilka.gfx", dir_ / "sub" / "link.til");
  // A relative link target counts from the link's own folder, so this one leads to bgtile.til in
  // dir_. The name must resolve although nothing exists there, because a save through the link
  // would create that file.
  fs::create_symlink("../bgtile.til", dir_ / "sub" / "wall.til");  // to a file not there yet
  struct Case {
    std::string name;
    const char* suiteFile;  // "" for none
  };
  // Letter case, dot segments, absolute paths and links do not hide a suite file, and the answer
  // comes in lower case. The folder counts too: sub/tilka.gfx has a suite name but lies elsewhere,
  // so nothing is found.
  const Case cases[] = {
      {"tilka.gfx", "tilka.gfx"},
      {"./tilka.gfx", "tilka.gfx"},
      {"TILKA.GFX", "tilka.gfx"},
      {"sub/../Tilka.Pal", "tilka.pal"},
      {(dir_ / "MAPMAKER.INF").string(), "mapmaker.inf"},
      {"sub/link.til", "tilka.gfx"},
      {"sub/wall.til", "bgtile.til"},
      {"sub/tilka.gfx", ""},
      {"tilka.gfx.bak", ""},
      {"hero.til", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = files::SuiteFileAt(c.name);
    EXPECT_EQ(found.value_or(""), c.suiteFile);
  }
  // From another directory, the home's files are still found.
  fs::current_path(dir_ / "sub");
  EXPECT_EQ(files::SuiteFileAt("../TILKA.QBF").value_or(""), "tilka.qbf");
  // The current directory is now sub, so the bare name means sub/tilka.qbf, which is no suite
  // file.
  EXPECT_FALSE(files::SuiteFileAt("tilka.qbf"));
}

TEST_F(SaveFileTest, OverTheSuitesFilesOnlyTheirOwnKindThatTheSuiteTakes) {
  const auto picture = [](int w, int h) {
    formats::TileImage t{.width = w, .height = h, .pixels = std::vector<std::uint8_t>(std::size_t(w * h), 7)};
    return formats::FormatTileFile(t);
  };
  const std::string palette = formats::FormatPaletteText(formats::kSuitePalette);
  const std::string settings = formats::FormatSettings({"tiles", 16, "*.til"});
  struct Case {
    const char* name;
    Saved kind;
    std::string bytes;
    bool may;
  };
  // Both the kind and the bytes must fit. A 15 by 15 picture may replace bgtile.til, but 16 by 16
  // may not, and 8 by 27 fits palbar.til. Right bytes under the wrong kind are refused, as with
  // valid settings saved as a map. A name outside the suite, like hero.til, takes anything.
  const Case cases[] = {
      {"tilka.pal", Saved::Palette, palette, true},
      {"tilka.pal", Saved::Palette, "1,2", false},  // ends inside a colour
      {"tilka.pal", Saved::Picture, formats::FormatPalettePicture(formats::kSuitePalette), false},
      {"tilka.qbf", Saved::Font, std::string(732, '\0'), true},
      {"tilka.qbf", Saved::Font, std::string(731, '\0'), false},
      {"tilka.qbf", Saved::Picture, std::string(800, '\0'), false},
      {"bgtile.til", Saved::Picture, picture(15, 15), true},
      {"bgtile.til", Saved::Picture, picture(16, 16), false},
      {"bgtile.til", Saved::Palette, palette, false},
      {"palbar.til", Saved::Picture, picture(8, 27), true},
      {"palbar.til", Saved::Picture, picture(15, 15), false},
      {"MapMaker.inf", Saved::Settings, settings, true},
      {"MapMaker.inf", Saved::Settings, "\"tiles\",0,\"*.til\"\r\n", false},
      {"MapMaker.inf", Saved::Map, settings, false},
      {"tilka.gfx", Saved::Picture, picture(60, 60), false},
      {"tilka.gfx", Saved::Source, "", false},
      {"hero.til", Saved::Source, "anything", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(c.kind)) + " " +
                 std::to_string(c.bytes.size()));
    // An accepted case replaces the file, so each case starts again from "old"; a refused save
    // must leave exactly that.
    WriteFile(c.name, "old");
    EXPECT_EQ(files::MayReplace(c.name, c.kind, c.bytes), c.may);
    EXPECT_EQ(files::SaveFile(c.name, c.kind, c.bytes), c.may);
    EXPECT_EQ(ReadFile(c.name), c.may ? c.bytes : "old");
  }
}

// What the page's upload may put over a suite file: as a save may, whatever the kind the
// bytes came as, and "tilka.gfx" when it holds the rows the button pictures come from.
TEST_F(SaveFileTest, AnUploadOverASuiteFileIsTakenOnlyWhenTheSuiteStartsWithIt) {
  const auto pictureOf = [](std::size_t n) { return formats::PictureFileBytes(std::string(n, '\x05')); };
  struct Case {
    const char* suiteFile;
    std::string bytes;
    bool takes;
  };
  // No kind is passed here, so a palette stored as a picture is taken for tilka.pal, though a save
  // of kind Picture with the same bytes is refused. For tilka.gfx 35 * 320 = 11200 bytes are
  // enough and 34 * 320 = 10880 are not. hero.til gives false because it is not a suite file,
  // although a save may replace it.
  const Case cases[] = {
      {"tilka.pal", formats::FormatPalettePicture(formats::kSuitePalette), true},
      {"tilka.pal", "x\x01\x02 damaged", false},
      {"tilka.qbf", std::string(732, '\0'), true},
      {"tilka.qbf", std::string(100, '\0'), false},
      {"mapmaker.inf", formats::FormatSettings({"tiles", 16, "*.til"}), true},
      {"mapmaker.inf", "nothing", false},
      {"tilka.gfx", pictureOf(35 * 320), true},
      {"tilka.gfx", pictureOf(34 * 320), false},
      {"tilka.gfx", pictureOf(35 * 320).substr(0, 3000), false},  // ends before its data
      {"bgtile.til", pictureOf(200), false},
      {"hero.til", pictureOf(200), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.suiteFile) + " " + std::to_string(c.bytes.size()));
    EXPECT_EQ(files::SuiteTakes(c.suiteFile, c.bytes), c.takes);
  }
}

// The guard and the write see one file: a link re-pointed after the check (by the writer's
// hook) changes neither what is written nor where.
const char* gRepointTo = "";
// The hook is a plain function pointer and can carry no captures, so the new target reaches it
// through gRepointTo. The old link has to go first, as create_symlink fails on a name that exists.
void RepointLink() {
  fs::remove("link");
  fs::create_symlink(gRepointTo, "link");
}

TEST_F(SaveFileTest, ALinkRepointedAfterTheCheckDoesNotMoveTheWrite) {
  const std::string tile = formats::FormatTileFile(
      formats::TileImage{.width = 16, .height = 16, .pixels = std::vector<std::uint8_t>(256, 9)});
  const std::string palette = formats::FormatPaletteText(formats::kSuitePalette);
  struct Case {
    const char* what;
    const char* linkTo;     // when checked
    const char* repointTo;  // when written
    std::string bytes;
  };
  const Case cases[] = {
      {"a tile checked for mine.til, the link then turned to the palette", "mine.til", "tilka.pal", tile},
      {"a palette checked for the suite's palette, the link then turned away", "tilka.pal", "mine.til",
       palette},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("tilka.pal", "1,2,3\r\n");
    WriteFile("mine.til", "old");
    fs::remove("link");
    fs::create_symlink(c.linkTo, "link");
    gRepointTo = c.repointTo;
    formats::WriteOfFoundTargetBegins = &RepointLink;
    // The kind fits the file the link leads to at the check. In the first case a picture passes
    // for mine.til; checked against the palette it would be refused.
    const bool saved = files::SaveFile(
        "link", c.linkTo == std::string("tilka.pal") ? Saved::Palette : Saved::Picture, c.bytes);
    // The hook is global and would run in later saves too, so it is cleared before anything is
    // checked.
    formats::WriteOfFoundTargetBegins = nullptr;
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadFile(c.linkTo), c.bytes);
    EXPECT_EQ(ReadFile(c.repointTo), c.repointTo == std::string("tilka.pal") ? "1,2,3\r\n" : "old");
    // This shows that the hook really ran; without it the case would pass even if the link had
    // never been turned.
    EXPECT_EQ(fs::read_symlink("link"), c.repointTo);
  }
  // A save that keeps old bytes (as the code generator's append does) reads them from the
  // file it writes, too.
  WriteFile("other.bas", "other");
  WriteFile("mine.bas", "10 PRINT\r\n");
  fs::remove("link");
  fs::create_symlink("mine.bas", "link");
  gRepointTo = "other.bas";
  formats::WriteOfFoundTargetBegins = &RepointLink;
  // The old bytes are opened through the target already found, not through the name "link", which
  // by now leads to other.bas. Reading by that name would put "other" in front of the new line in
  // mine.bas.
  const bool appended = files::SaveFile("link", Saved::Source, "", [](const auto& file, const auto& put) {
    formats::RegularFile old(file.dir(), file.name());
    const auto bytes = old.Read(100);
    return bytes && put(*bytes) && put("20 END\r\n");
  });
  formats::WriteOfFoundTargetBegins = nullptr;
  EXPECT_TRUE(appended);
  EXPECT_EQ(ReadFile("mine.bas"), "10 PRINT\r\n20 END\r\n");
  EXPECT_EQ(ReadFile("other.bas"), "other");
  // The names are compared whole, so a temporary file left by any of the three saves would show.
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"link", "mine.bas", "mine.til", "other.bas", "tilka.pal"}));
}

TEST(CodeAppend, ASourceLargerThanItsPiecesGetsTheCodeAfterEveryOldByte) {
  screen::replay::TempHome home(TILKA_SUITE_DIR);
  std::string old;
  // The text runs past three pieces with a part left over, and the running line numbers make a
  // lost, repeated or swapped piece visible.
  for (int i = 0; old.size() < 3 * formats::kCopyPiece + 100; ++i) old += std::to_string(i) + " PRINT\r\n";
  old += "99 END";  // the last line without its line end
  WriteBytes(home.dir() / "big.bas", old);
  // The clicks are fixed screen positions, so a change of layout can break this script without any
  // fault in the append.
  const std::string script =
      "key Enter\nwait 300\nhold 200\nclick 70 5\nclick 70 15\nwait 300\nkey x\nwait 300\n"
      "hold 20\nclick 100 55\nwait 100\ntype big.bas\nkey Enter\nwait 300\n";
  const auto r = screen::replay::RunReplay(script, home.dir(), app::RunSuite, {.writeFiles = false});
  ASSERT_EQ(r.status, screen::replay::kDone) << r.message;
  // The expected text is built in memory from the same old source, so the whole file is compared,
  // including the join after the unfinished last line.
  EXPECT_EQ(FileText(home.dir() / "big.bas"), *codeadd::SourceWithCode(old, *codeadd::TemplateFor("Sprite")));
}

}  // namespace
}  // namespace tilka::test
