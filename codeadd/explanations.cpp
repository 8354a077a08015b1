// explanations.cpp -- the explanation screens of the five kinds of code, as tables.
#include "codeadd/explanations.h"

namespace tilka::codeadd {

namespace {

// Prose lines and the names of the routines and arrays, in their own places and colours.
constexpr int kProseX = 55, kProseInk = 226;
constexpr int kRoutineX = 65, kRoutineInk = 248;

// Keeps a view of the text, not a copy, so the text must outlive the table; the string literals
// passed below last as long as the program.
constexpr ExplanationLine Prose(int y, std::string_view text) {
  return {.x = kProseX, .y = y, .colour = kProseInk, .text = text};
}
// Ten pixels further right than prose and in another ink, so that SUB and array names stand apart
// from the sentences above them.
constexpr ExplanationLine Routine(int y, std::string_view text) {
  return {.x = kRoutineX, .y = y, .colour = kRoutineInk, .text = text};
}

// Lines step down by 10 from y = 70; this is the longest screen, seven lines ending at y = 130.
constexpr ExplanationLine kSprite[] = {
    Prose(70, "This code searches for all files"),   Prose(80, "with a given extension, and loads"),
    Prose(90, "them into the Tile array.  ZUZED"),   Prose(100, "added as well, may be removed"),
    Prose(110, "if tiles aren't saved using ZUZED"), Routine(120, "SUB LoadTiles"),
    Routine(130, "Tile(Arsize, NumTiles)"),
};
constexpr ExplanationLine kFont[] = {
    Prose(70, "This code will load a font into"),  Prose(80, "FontData STRING array. Use - and"),
    Prose(90, "'+' to fade the font up and down"), Routine(100, "SUB Font (Text$, x, y, colr%)"),
    Routine(110, "SUB LoadFont (Fon$)"),
};
// Names ShowMap, which the template does not hold; the screen stays as users know it.
constexpr ExplanationLine kMap[] = {
    Prose(70, "This code will load a map into"),
    Prose(80, "the Map(MapX,MapY) array"),
    Routine(100, "SUB LoadMap (Map$)"),
    Routine(110, "SUB ShowMap"),
};
constexpr ExplanationLine kPal[] = {
    Prose(70, "Like all the others, this code"), Prose(80, "will load a .pal and change the"),
    Prose(90, "colors. Array nessesary for"),    Prose(100, "Fading the screen"),
    Routine(110, "SUB LoadPal (Pal$)"),          Routine(120, "PalArray(0 to 255,1 to 3)"),
};
constexpr ExplanationLine kFade[] = {
    Prose(70, "Cool new one sub fade rountin to"),
    Prose(80, "fade the screen in and out and a"),
    Prose(90, "given speed."),
    Routine(100, "SUB Fade (InOut$, speed)"),
    Routine(110, "SUB Delay (howlong!)"),
};

struct Screen {
  std::string_view kind;
  std::span<const ExplanationLine> lines;
};
// Ties each kind to its lines; a new screen needs a row here before ExplanationFor can find it.
constexpr Screen kScreens[] = {
    {.kind = "Sprite", .lines = kSprite}, {.kind = "Font", .lines = kFont}, {.kind = "Map", .lines = kMap},
    {.kind = "Pal", .lines = kPal},       {.kind = "Fade", .lines = kFade},
};

}  // namespace

// Compares the whole name, case included: "Font" gives its five lines, while "font" or "Wallpaper"
// matches no row and gives an empty span. The result points into the constant tables, so it stays
// valid and the caller frees nothing.
std::span<const ExplanationLine> ExplanationFor(std::string_view kind) {
  for (const Screen& s : kScreens)
    if (s.kind == kind) return s.lines;
  return {};
}

}  // namespace tilka::codeadd
