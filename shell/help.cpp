// help.cpp -- the help pages of the three editors, drawn in a box over the screen.
#include "shell/help.h"

#include <span>

#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::shell {

namespace {

// Shows a tool's help in a box over the current screen and puts the screen back afterwards. Each
// page is a constant table of placed and coloured lines, and each tool has a list of such pages.
// ShowHelp saves the area under the box, walks the list with a key press after each page, and
// restores the area at the end.
constexpr int kCentred = -1;

// Positions are screen pixels, not offsets into the box. Text must stay within the box, because
// only that area is restored when the help closes.
struct Line {
  const char* text;
  int x;  // kCentred for a centred line
  int y;
  int colour;
};

// The texts are the program's own, trailing blanks included. The doubled signs lose
// their first sign to the renderer and so show a gradient.
constexpr Line kTileHelp[] = {
    {"Welcome to Tilka Draw Help", kCentred, 40, 192},
    {"Suggestions", kCentred, 50, 4},
    {"No more saving in ZUZED. Unless", 60, 60, 4},
    {"you want to.  It's slightly", 60, 70, 4},
    {"confusing yet is nicely orginized", 60, 80, 4},
    {"Paste: Click point to paste", 60, 90, 1},
    {"       selection.", 60, 100, 1},
    {"Copy and Cut: Click two points", 60, 110, 1},
    {"       to make a boxed selection", 60, 120, 1},
    {"F9: Change Directory", 60, 130, 1},
    {"All Shapes: click any two points", 60, 140, 240},
};

constexpr Line kFontHelp[] = {
    {"Welcome to Glyphsmith Help", kCentred, 40, 192},
    {"Here are the Key:", kCentred, 55, 4},
    {">..........Move Cursor Right", 60, 65, 1},
    {"<..........Move Cursor Left", 60, 75, 1},
    {"^..........Move Cursor Up", 60, 85, 1},
    {"&..........Move Cursor Down", 60, 95, 1},
    {"6 or B.....Move Letter Right", 60, 105, 1},
    {"4 or V.....Move Letter Left", 60, 115, 1},
    {"SPACE......Toggel Bit", 60, 125, 1},
    {"++..........Fade Up*", 60, 135, 227},
    {"--..........Fade Down*", 60, 145, 227},
    {"* when previewing", 60, 165, 1},
};

// Rows run in steps of 10 down to 170, and the box ends at 180, so further lines need another
// page.
constexpr Line kMapHelpPage1[] = {
    {"Welcome to Map Maker Help", kCentred, 40, 192},
    {"Here are the Key:  (Page 1)", kCentred, 50, 4},
    {">..........Move Cursor Right", 60, 60, 1},
    {"<..........Move Cursor Left", 60, 70, 1},
    {"^..........Move Cursor Up", 60, 80, 1},
    {"&..........Move Cursor Down", 60, 90, 1},
    {"6..........Move Map Right", 60, 100, 1},
    {"4..........Move Map Left", 60, 110, 1},
    {"2..........Move Map Down", 60, 120, 1},
    {"8..........Move Map Up", 60, 130, 1},
    {"SPACE......Put Tile", 60, 140, 1},
    {"Enter......Choose Tile", 60, 150, 1},
    {"R..........Resize Map", 60, 160, 1},
    {"U..........Get Tile Under Cursor", 60, 170, 1},
};

constexpr Line kMapHelpPage2[] = {
    {"Welcome to Map Maker Help", kCentred, 40, 192}, {"(Page 2)", kCentred, 50, 4},
    {"  Directory is the directory", 60, 60, 224},    {"where the tiles that are to ", 60, 70, 224},
    {"be loaded so the maps don't get", 60, 80, 224}, {"funktifed.", 60, 90, 224},
    {"  The Tile Dimension, that's", 60, 100, 4},     {"the heigth and width of the Tile", 60, 110, 4},
    {"  Finally, what everyone has,", 60, 120, 240},  {"wanted...NO MORE ZUZED.     ", 60, 130, 240},
};

// The box: (50, 35)-(260, 180), raised, with a sunken frame inside.
constexpr int kX1 = 50, kY1 = 35, kX2 = 260, kY2 = 180;

// The frame lies 2 pixels inside the panel, at (52, 37)-(258, 178), and is drawn second so that it
// ends up on top.
void DrawBox() {
  DrawPanel(kX1, kY1, kX2, kY2, kRaised);
  DrawPanel(kX1 + 2, kY1 + 2, kX2 - 2, kY2 - 2, kSunkenOutline);
}

void DrawPage(std::span<const Line> page) {
  for (const Line& line : page) DrawText(line.text, line.x, line.y, line.colour);
}

using Page = std::span<const Line>;
// These spans point into the constant tables, which last as long as the program, so PagesOf can
// hand them out without copying.
constexpr Page kTilePages[] = {kTileHelp};
constexpr Page kFontPages[] = {kFontHelp};
constexpr Page kMapPages[] = {kMapHelpPage1, kMapHelpPage2};

// The pages of a tool, in order; none for an unknown name.
std::span<const Page> PagesOf(std::string_view toolName) {
  // The name must match exactly, letter case included.
  if (toolName == "Tilka Draw") return kTilePages;
  if (toolName == "Glyphsmith") return kFontPages;
  if (toolName == "Map Maker") return kMapPages;
  // With no pages ShowHelp still opens an empty box and waits for one key.
  return {};
}

}  // namespace

void ShowHelp(std::string_view toolName) {
  screen::MouseHide();
  // The area is saved before ZoomBox and DrawBox touch the screen, and with the pointer hidden so
  // that it is not saved as part of the picture.
  ScreenStash(kX1, kY1, kX2, kY2, "get");
  int x1 = kX1, y1 = kY1, x2 = kX2, y2 = kY2;
  ZoomBox(x1, y1, x2, y2);
  DrawBox();
  bool first = true;
  for (Page page : PagesOf(toolName)) {
    // The wait stands before every page but the first, so Map Maker's two pages take one key to
    // turn and one more to close.
    if (!first) {
      WaitForKey();  // turns the page
      DrawBox();
    }
    DrawPage(page);
    first = false;
  }
  WaitForKey();
  ScreenStash(kX1, kY1, kX2, kY2, "put");
  screen::MouseShow();
}

}  // namespace tilka::shell
