// codeadd_source_test.cpp -- the appended BASIC code byte for byte, the marker line, the
// refusal of binary sources, and the ramp move of the wallpaper.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codeadd/recolour.h"
#include "codeadd/source.h"
#include "codeadd/templates.h"

namespace tilka::test {
namespace {

using codeadd::CodeTemplate;

// The expected code of a kind, as the users' games know it, from tests/templates/.
std::string Expected(const std::string& file) {
  // Binary mode keeps the CR LF pairs as they are on disk. A file that can't be opened gives an
  // empty string, which the byte counts in kKinds turn into a failure.
  std::ifstream in(std::string(TILKA_SOURCE_DIR) + "/tests/templates/" + file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The last line gets its CR LF too, so the result equals a template file only when that file ends
// with a line end.
std::string Joined(const CodeTemplate& t) {
  std::string out;
  for (std::string_view line : t.lines) (out += line) += "\r\n";
  return out;
}

// An unknown kind records a failure and yields an empty template instead of a null dereference.
// That one is static so the returned reference stays valid; callers must check the line count
// before they index.
const CodeTemplate& Template(const char* kind) {
  const CodeTemplate* t = codeadd::TemplateFor(kind);
  EXPECT_NE(t, nullptr) << kind;
  static const CodeTemplate none{};
  return t ? *t : none;
}

struct Kind {
  const char* kind;
  const char* file;
  std::size_t lines;
  // Size of the whole file with its line ends: the 18 lines of map.bas hold 291 bytes of text and
  // 36 of CR LF, 327 in all.
  std::size_t bytes;
  bool createdLine;
};
constexpr Kind kKinds[] = {
    {"Sprite", "sprite.bas", 76, 1891, true}, {"Font", "font.bas", 32, 1341, true},
    {"Map", "map.bas", 18, 395, true},        {"Pal", "pal.bas", 39, 874, false},
    {"Fade", "fade.bas", 79, 1653, false},
};

TEST(CodeTemplates, EveryLineAsTheGamesExpectIt) {
  for (const Kind& k : kKinds) {
    const CodeTemplate& t = Template(k.kind);
    const std::string expected = Expected(k.file);
    // Checked before the lines are compared, so a missing file or one with converted line ends
    // stops the test here.
    ASSERT_EQ(expected.size(), k.bytes) << k.file;
    EXPECT_EQ(t.lines.size(), k.lines) << k.kind;
    EXPECT_EQ(t.createdLine, k.createdLine) << k.kind;
    // Line by line first, so a failure names the line.
    std::istringstream in(expected);
    std::string line;
    std::size_t n = 0;
    while (std::getline(in, line)) {
      // getline removes only the LF, so the CR must still be there. The test for an empty line
      // comes first because back() needs a character.
      ASSERT_FALSE(line.empty() || line.back() != '\r') << k.kind << " line " << n + 1 << " lacks CR LF";
      line.pop_back();
      ASSERT_LT(n, t.lines.size()) << k.kind;
      EXPECT_EQ(t.lines[n], line) << k.kind << " line " << n + 1;
      ++n;
    }
    // Catches what the loop can't: template lines beyond the end of the file, and a last line
    // without its LF.
    EXPECT_EQ(Joined(t), expected) << k.kind;
  }
  EXPECT_EQ(codeadd::TemplateFor("Wallpaper"), nullptr);
  // Kinds are matched with their capitals.
  EXPECT_EQ(codeadd::TemplateFor("sprite"), nullptr);
}

// The mended lines, each against the line the routines first had: every other line of
// tests/templates/first/ is still there, byte for byte, so games written against the old
// routines keep their names, parameters, shared arrays and comments.
TEST(CodeTemplates, OnlyTheMendedLinesDifferFromTheFirstRoutines) {
  struct Mend {
    const char* kind;
    std::size_t first;                // the first line replaced, from 1, in the first routines
    std::vector<const char*> before;  // the lines replaced (none: an insertion before `first`)
    std::vector<const char*> after;
  };
  const std::vector<Mend> mends = {
      // The game must declare the shared tile array and sizes; a SUB cannot.
      {"Sprite",
       3,
       {},
       {"'REDIM SHARED Tile(0, 0) AS INTEGER: DIM SHARED Asize AS INTEGER, Sizex AS INTEGER, "
        "Sizey AS INTEGER, TileNum AS INTEGER   Put this with DIM's"}},
      // An empty listing is counted as no tiles instead of read past its end.
      {"Sprite", 12, {"   DO"}, {"   DO UNTIL EOF(1)"}},
      {"Sprite", 15, {"   LOOP UNTIL EOF(1)"}, {"   LOOP"}},
      // A ZUZED tile is read from its first character, and drawn where it is then captured.
      {"Sprite", 33, {}, {"      CLOSE #2: OPEN Tile$ FOR INPUT AS #2"}},
      // A ZUZED tile is drawn where it is then captured.
      {"Sprite", 38, {}, {"               PSET (x + 15, y + 15), c"}},
      {"Font",
       3,
       {"'DIM FontData AS STRING * 732   Put this with DIM's"},
       {"'DIM SHARED FontData AS STRING * 732   Put this with DIM's"}},
      // Centring lands on whole pixels whatever type x has.
      {"Font",
       10,
       {"IF x = -1 THEN x = (150 - (LEN(Text$) / 2) * 5.5)"},
       {"IF x = -1 THEN x = CINT(150 - (LEN(Text$) / 2) * 5.5)"}},
      // One shading prefix only, and the shades below the colour asked for.
      {"Font",
       12,
       {"if left$(text$,1)=\"-\" then FadeFont$=\"down\":text$=mid$(text$,2,len(text$)):colr=colr-8"},
       {"if FadeFont$=\"\" and left$(text$,1)=\"-\" then "
        "FadeFont$=\"down\":text$=mid$(text$,2,len(text$)):colr=colr-8",
        "FadeColr = colr"}},
      // "~" draws the double quote.
      {"Font",
       15,
       {"   CharNum = ASC(MID$(Text$, k))"},
       {"   CharNum = ASC(MID$(Text$, k)): IF CharNum = 126 THEN CharNum = 34"}},
      // Rows outside the font draw nothing instead of stopping the game.
      {"Font",
       17,
       {"      if FadeFont$=\"up\"then colr=7-i", "      if FadeFont$=\"down\"then colr=i",
        "      q = ASC(MID$(FontData, CharNum * 8 + i - 255))"},
       {"      if FadeFont$=\"up\"then colr=FadeColr+7-i", "      if FadeFont$=\"down\"then colr=FadeColr+i",
        "      q = 0: IF CharNum >= 32 AND CharNum * 8 + i - 255 <= LEN(FontData) THEN q = "
        "ASC(MID$(FontData, "
        "CharNum * 8 + i - 255))"}},
      // The array LoadMap sizes must be dynamic.
      {"Map",
       4,
       {"'DIM SHARED Map%(1 to X, 1 to Y) "},
       {"'REDIM SHARED Map%(1 TO 1, 1 TO 1): DIM SHARED Mapx AS INTEGER, Mapy AS INTEGER   Put this with "
        "DIM's"}},
      // A SUB cannot declare a shared array: the game does.
      {"Pal",
       3,
       {"DIM SHARED PalArray(0 to 255, 1 to 3) 'This array ONLY NEEDED if using Fade Routine"},
       {"'DIM SHARED PalArray(0 TO 255, 1 TO 3) AS INTEGER   Put this with DIM's (LoadPal fills it, Fade "
        "fades to "
        "it)"}},
      // No file left open by the picture-save form, which also gives Fade its target.
      {"Pal", 7, {}, {"   close #1"}},
      {"Pal",
       19,
       {},
       {"      PalArray(C, 1) = PEEK(i): PalArray(C, 2) = PEEK(i + 1): PalArray(C, 3) = PEEK(i + 2)"}},
      // The text form is read from its first character.
      {"Pal", 25, {}, {"close #1: open Pal$ for input As #1"}},
      // Delay waits the time asked, across midnight too; 0 or less returns at once.
      {"Fade",
       4,
       {"n!=timer", "do:loop until timer-n!<howlong!"},
       {"IF howlong! <= 0 THEN EXIT SUB", "n# = TIMER(.001)", "DO",
        "   t# = TIMER(.001) - n#: IF t# < 0 THEN t# = t# + 86400", "LOOP UNTIL t# >= howlong!"}},
  };
  for (const Kind& k : kKinds) {
    std::vector<std::string> lines;
    std::istringstream in(Expected("first/" + std::string(k.file)));
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
    // From the last mend of the kind back, so the line numbers stay those of the first routines.
    for (auto m = mends.rbegin(); m != mends.rend(); ++m) {
      if (std::string_view(m->kind) != k.kind) continue;
      const auto at = lines.begin() + std::ptrdiff_t(m->first - 1);
      for (std::size_t i = 0; i < m->before.size(); ++i)
        ASSERT_EQ(*(at + std::ptrdiff_t(i)), m->before[i]) << k.kind << " line " << m->first + i;
      lines.erase(at, at + std::ptrdiff_t(m->before.size()));
      lines.insert(lines.begin() + std::ptrdiff_t(m->first - 1), m->after.begin(), m->after.end());
    }
    std::string mended;
    for (const std::string& line : lines) (mended += line) += "\r\n";
    EXPECT_EQ(Joined(Template(k.kind)), mended) << k.kind;
  }
}

TEST(CodeTemplates, LinesWhoseBlanksAndQuotesMatter) {
  struct Line {
    const char* kind;
    std::size_t number;  // from 1
    const char* text;
  } lines[] = {
      {"Sprite", 1, "'Created with TILKA2, Map Maker"},
      {"Sprite", 10, "SHELL \"dir/b/on/l *.til> temp.tmp\""},
      {"Sprite", 15, "    IF st$ <> \"\" THEN TileNum = TileNum + 1"},
      {"Sprite", 62, "   TileName$ = ZUZED$ + LTRIM$(STR$(Num%)) + ext$     'ext$=.til or .gfx....whatever"},
      {"Font", 1, "'Created with TILKA, Glyphsmith"},
      {"Font", 18, "      if FadeFont$=\"up\"then colr=FadeColr+7-i"},
      {"Font", 21, "      IF (q AND 1) <> 0 THEN PSET (x  , y + i), colr"},
      {"Map", 3, ""},
      {"Pal", 6, "if input$(1,1)=chr$(&HFD) then "},
      {"Fade", 12, "sub Fade (InOut$, Speed%) '1 = slow   5 = fast"},
      {"Fade", 28, "ELSEIF LCASE$(InOut$) = \"inout\" THEN"},
      {"Fade", 79, "end sub"},
  };
  for (const Line& l : lines) {
    const CodeTemplate& t = Template(l.kind);
    ASSERT_GE(t.lines.size(), l.number) << l.kind;
    EXPECT_EQ(t.lines[l.number - 1], l.text) << l.kind << " line " << l.number;
  }
}

constexpr const char* kMarker = "'Delete this line (TILKA 2 test)\r\n";

TEST(CodeSource, MarkerAndTemplateAfterTheOldBytes) {
  const CodeTemplate& fade = Template("Fade");
  const CodeTemplate& map = Template("Map");
  const std::string old = "10 PRINT \"HI\"\r\n";
  EXPECT_EQ(codeadd::SourceWithCode(old, fade), old + kMarker + Expected("fade.bas"));
  // A "'Created with" line is followed by the marker of the second check.
  const std::string m = Expected("map.bas");
  // Offset just past the first CR LF: 30 characters of text and 2 of line end make 32 here, so the
  // second marker goes in at byte 32.
  const std::size_t first = m.find("\r\n") + 2;
  EXPECT_EQ(m.substr(0, first), "'Created with TILKA, Map Maker\r\n");
  EXPECT_EQ(codeadd::SourceWithCode("", map), kMarker + m.substr(0, first) + kMarker + m.substr(first));
}

TEST(CodeSource, BinarySourcesAndLastLinesWithoutLineEnd) {
  const CodeTemplate& pal = Template("Pal");
  struct Case {
    std::string source;
    // No value means the source is refused. Otherwise it is the source, a CR LF if its last byte
    // is neither CR nor LF, then the marker; an empty source gets the marker alone.
    std::optional<std::string> marked;
  } cases[] = {
      {"", std::string(kMarker)},
      {std::string(1, char(252)), std::nullopt},
      {std::string("\xFC\r\n10 REM", 7), std::nullopt},
      {"10 REM \xFC", std::string("10 REM \xFC\r\n") + kMarker},  // only the first byte counts
      {"10 PRINT", std::string("10 PRINT\r\n") + kMarker},        // the marker keeps a line of its own
      {"10 PRINT\n", std::string("10 PRINT\n") + kMarker},
      {"10 PRINT\r", std::string("10 PRINT\r") + kMarker},
      {std::string("\0\0", 2), std::string("\0\0\r\n", 4) + kMarker},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(codeadd::IsBinarySource(c.source), !c.marked) << c.source;
    EXPECT_EQ(codeadd::MarkedSource(c.source), c.marked) << c.source;
    // The refusal must come through the combined call as well, so that no template is ever added
    // to a binary source.
    const auto whole = codeadd::SourceWithCode(c.source, pal);
    if (c.marked)
      EXPECT_EQ(whole, *c.marked + Expected("pal.bas"));
    else
      EXPECT_FALSE(whole.has_value());
  }
}

// A 15 x 15 tile whose pixel k has colour colours[k % size].
screen::WordArray Tile(const std::vector<int>& colours) {
  // 115 words are 230 bytes: 4 of header, 225 pixels and one spare byte that stays 0.
  screen::WordArray t(115, 0);
  // The header holds the width in bits, 8 for each pixel, so 15 pixels give 120; the height is in
  // rows.
  t[0] = 15 * 8;
  t[1] = 15;
  for (std::size_t k = 0; k < 225; ++k)
    screen::SetArrayByte(t, 4 + k, std::uint8_t(colours[k % colours.size()]));
  return t;
}

TEST(WallpaperRamp, MovesExactlyTheFiveShadesFromTheTop) {
  const std::vector<int> colours = {133, 132, 131, 130, 129, 128, 134, 24, 0, 255, 253};
  struct Case {
    int fromTop, toTop;
    std::vector<int> expected;  // for the colours above
  } cases[] = {
      {133, 253, {253, 252, 251, 250, 249, 128, 134, 24, 0, 255, 253}},
      {133, 133, {133, 132, 131, 130, 129, 128, 134, 24, 0, 255, 253}},
      // A tile whose top-left is not the top of a ramp: only its five shades move.
      {131, 253, {133, 132, 253, 252, 251, 250, 134, 24, 0, 255, 253}},
      // Overlapping ramps: each test sees what the earlier ones left.
      {135, 133, {129, 130, 129, 130, 129, 128, 130, 24, 0, 255, 253}},
  };
  for (const Case& c : cases) {
    screen::WordArray tile = Tile(colours);
    // In the last case 133 becomes 131 at the third shade and 129 at the fifth, while 134 becomes
    // 132 and then 130. The order of the shades therefore decides the result.
    codeadd::MoveRamp(tile, codeadd::RampFrom(c.fromTop), codeadd::RampFrom(c.toTop));
    EXPECT_EQ(tile, Tile(c.expected)) << c.fromTop << " to " << c.toTop;
  }
  EXPECT_EQ(codeadd::RampFrom(253), (codeadd::Ramp{253, 252, 251, 250, 249}));
}

TEST(WallpaperRamp, AHeaderLargerThanItsArrayStaysInside) {
  // The header claims 800 / 8 = 100 pixels by 200 rows, 20000 bytes, but only 4 follow. All four
  // are 133 (0x85) and must become 253 (0xFD), with the array's size unchanged.
  screen::WordArray block = {800, 200, 0x8585, 0x8585};
  codeadd::MoveRamp(block, codeadd::RampFrom(133), codeadd::RampFrom(253));
  EXPECT_EQ(block, (screen::WordArray{800, 200, 0xFDFD, 0xFDFD}));
  // An empty array has not even a header to read and must come back empty.
  screen::WordArray empty;
  codeadd::MoveRamp(empty, codeadd::RampFrom(133), codeadd::RampFrom(253));
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace tilka::test
