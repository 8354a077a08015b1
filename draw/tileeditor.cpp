// tileeditor.cpp -- entering the tile editor, its loop over the controls and keys, and
// leaving it.
#include "draw/tileeditor.h"

#include "browser/browser.h"
#include "draw/changedir.h"
#include "draw/clipboard.h"
#include "draw/colourbar.h"
#include "draw/editor.h"
#include "draw/effects.h"
#include "draw/filemenu.h"
#include "draw/freehand.h"
#include "draw/helpmenu.h"
#include "draw/imageops.h"
#include "draw/imagepair.h"
#include "draw/mask.h"
#include "draw/paleditor.h"
#include "draw/shapes.h"
#include "draw/sheet.h"
#include "draw/sizes.h"
#include "draw/tilehistory.h"
#include "draw/viewmenu.h"
#include "files/palette.h"
#include "files/resources.h"
#include "shell/entry.h"
#include "shell/fade.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::draw {

namespace {

using screen::MouseButtons;
using screen::MouseX;
using screen::MouseY;

// When a control takes part, by the sheet state.
enum class While { Always, Sheet, NoSheet };
// How the pointer is tested: an exclusive rectangle, or the grid (inclusive, by its
// current size).
enum class Area { Box, Grid };

struct Control {
  int a = 0, b = 0, c = 0, d = 0;  // pointer rectangle: a < x < b and c < y < d
  Area area = Area::Box;
  const char* key = "";  // the key that acts like a click ("" none)
  While only = While::Always;
  const char* tool = nullptr;              // ToolName before the action
  bool pressed = false;                    // the button drawn pressed before the action
  int px1 = 0, py1 = 0, px2 = 0, py2 = 0;  // the pressed rectangle when not (a, c)-(b, d)
  void (*action)() = nullptr;
};

void NoAction() {}

// The colour bar: the colour under the pointer, then the read-out of the new colour.
void ColourBarPress() {
  screen::MouseHide();
  PickBarColor();
  screen::MouseShow();
  ShowColorValues(0);
}

// A press on the grid draws with the current freehand tool until the button is lifted.
void GridPress() {
  CapturePreview(UndoBlock);
  while (MouseButtons == 1 || MouseButtons == 2) PenStroke();
  shell::Delay(0.2f);
}

// The controls in the order they are tested; the first that matches acts.
constexpr Control kControls[] = {
    {.a = 285, .b = 302, .c = 40, .d = 57, .key = "P", .tool = "Pen", .pressed = true, .action = NoAction},
    {.a = 219, .b = 246, .c = 10, .d = 26, .only = While::Sheet, .action = StepSheet},
    {.a = 303, .b = 319, .c = 40, .d = 57, .key = "E", .tool = "Erase", .pressed = true, .action = NoAction},
    {.a = 285, .b = 302, .c = 58, .d = 74, .key = "F", .tool = "Fill", .pressed = true, .action = NoAction},
    {.a = 303, .b = 319, .c = 58, .d = 74, .key = "D", .tool = "Drop", .pressed = true, .action = NoAction},
    {.a = 285,
     .b = 302,
     .c = 110,
     .d = 127,
     .key = "R",
     .tool = "Replace",
     .pressed = true,
     .action = ReplaceColor},
    {.a = 303, .b = 319, .c = 110, .d = 127, .pressed = true, .action = CreateMask},
    {.a = 312, .b = 319, .c = 13, .d = 38, .action = PaletteFileButtons},
    {.a = 300, .b = 309, .c = 13, .d = 38, .action = NudgeColor},
    {.a = 305, .b = 315, .c = 176, .d = 194, .action = SwitchPalettePage},
    {.a = 285, .b = 302, .c = 75, .d = 92, .key = "+", .pressed = true, .action = [] { ResizeTile("X+"); }},
    {.a = 303, .b = 319, .c = 75, .d = 92, .key = "-", .pressed = true, .action = [] { ResizeTile("X-"); }},
    {.a = 285, .b = 302, .c = 93, .d = 109, .key = "=", .pressed = true, .action = [] { ResizeTile("Y+"); }},
    {.a = 303, .b = 319, .c = 93, .d = 109, .key = "_", .pressed = true, .action = [] { ResizeTile("Y-"); }},
    {.a = 250,
     .b = 267,
     .c = 40,
     .d = 57,
     .key = "1",
     .tool = "Lighten",
     .pressed = true,
     .action = ShadeTile},
    {.a = 268,
     .b = 284,
     .c = 40,
     .d = 57,
     .key = "2",
     .tool = "Darken",
     .pressed = true,
     .action = ShadeTile},
    {.a = 250, .b = 267, .c = 58, .d = 74, .key = "3", .tool = "Line", .pressed = true, .action = LineTool},
    {.a = 268, .b = 284, .c = 58, .d = 74, .key = "4", .tool = "Line2", .pressed = true, .action = LineTool},
    {.a = 268, .b = 284, .c = 144, .d = 158, .key = "5", .pressed = true, .action = SmoothTile},
    {.a = 250, .b = 267, .c = 144, .d = 158, .key = "6", .pressed = true, .action = ScatterTile},
    {.a = 250, .b = 267, .c = 128, .d = 143, .key = "7", .pressed = true, .action = TextureTile},
    {.a = 250, .b = 267, .c = 110, .d = 127, .key = "8", .pressed = true, .action = NoiseTile},
    {.a = 268, .b = 284, .c = 110, .d = 127, .key = "9", .pressed = true, .action = MeltTile},
    {.a = 250, .b = 267, .c = 75, .d = 92, .key = "0", .tool = "Box", .pressed = true, .action = BoxTool},
    {.a = 268, .b = 284, .c = 75, .d = 92, .tool = "BoxFill", .pressed = true, .action = BoxTool},
    {.a = 250, .b = 267, .c = 93, .d = 109, .tool = "Circle", .pressed = true, .action = CircleTool},
    {.a = 268, .b = 284, .c = 93, .d = 109, .tool = "CircleFill", .pressed = true, .action = CircleTool},
    {.a = 268,
     .b = 284,
     .c = 127,
     .d = 145,
     .only = While::NoSheet,
     .pressed = true,
     .px1 = 268,
     .py1 = 128,
     .px2 = 284,
     .py2 = 144,
     .action = [] { SwapImage("Yes"); }},
    {.a = 40, .b = 301, .c = 175, .d = 195, .action = ColourBarPress},
    {.area = Area::Grid, .action = GridPress},
};

bool Takes(const Control& k, bool byPointer, const std::string& key) {
  if (k.only == While::Sheet && SheetMode != 1) return false;
  if (k.only == While::NoSheet && SheetMode != 0) return false;
  if (*k.key != '\0' && key == k.key) return true;
  if (!byPointer) return false;
  if (k.area == Area::Grid) return MouseX >= 5 && MouseX <= GridRight && MouseY >= 14 && MouseY <= GridBottom;
  return k.a < MouseX && MouseX < k.b && k.c < MouseY && MouseY < k.d;
}

// The first control that the pointer or the key reaches acts.
void RunControls(bool byPointer, const std::string& key) {
  for (const Control& k : kControls) {
    if (!Takes(k, byPointer, key)) continue;
    if (k.tool) ToolName = k.tool;
    if (k.pressed) {
      if (k.px2 != 0)
        DrawPressed(k.px1, k.py1, k.px2, k.py2);
      else
        DrawPressed(k.a, k.c, k.b, k.d);
    }
    k.action();
    return;
  }
}

// What the menu bar did with a press.
enum class Bar { NotTaken, NewCycle, Leave };

struct BarLabel {
  int xMin, xMax;
  void (*menu)();
};
constexpr BarLabel kBarLabels[] = {
    {.xMin = 3, .xMax = 28, .menu = FileMenu},    {.xMin = 44, .xMax = 70, .menu = EditMenu},
    {.xMin = 87, .xMax = 112, .menu = ViewMenu},  {.xMin = 130, .xMax = 160, .menu = ImageMenu},
    {.xMin = 285, .xMax = 312, .menu = HelpMenu},
};

Bar MenuBarPress() {
  if (!(0 < MouseY && MouseY < 10)) return Bar::NotTaken;
  while (MouseButtons == 1) screen::MouseStatus();
  for (;;) {
    for (const BarLabel& label : kBarLabels) {
      if (MouseX < label.xMin || MouseX > label.xMax) continue;
      label.menu();
      if (label.menu == FileMenu && shell::MenuState == 2) return Bar::Leave;
      return Bar::NewCycle;
    }
    screen::MouseStatus();
    const bool inDropDown = shell::DropLeft <= MouseX && MouseX <= shell::DropLeft + 78 && 11 <= MouseY &&
                            MouseY <= shell::DropBottom;
    if (!inDropDown) return Bar::NotTaken;
  }
}

void KeyCommands(const std::string& key) {
  if (key == screen::kKeyF9) ChangeDirDialog();
  if (key == screen::kKeyTab) SwapImage("No");
  if (key == "V") ShowTiled();
  if (key == "M") shell::RecoverPointer();
  if (key == screen::kKeyStepBack) StepTileBack();
  if (key == screen::kKeyStepForward) StepTileForward();
}

// One command cycle: the pointer reset, then passes until a menu command (false) or
// the user leaves (true). `key` is the key of the previous pass.
bool CommandCycle(std::string& key) {
  bool pending = false;  // a press or key acted since the history last recorded
  screen::MouseReset();
  shell::MenuState = 0;
  ToolName = "Pen";
  screen::MouseShow();
  for (;;) {
    if (key == screen::kKeyEsc) return true;
    key = shell::Upper(screen::ReadKey());
    screen::MouseStatus();
    // Whatever a press did to the tile, held and repeated until the release, or a key
    // did, is one step of the history, taken once the buttons are up.
    if (pending && MouseButtons == 0) {
      RecordTile();
      pending = false;
    }
    if (MouseButtons != 0 || !key.empty()) pending = true;
    if (MouseButtons != 0 || key == "V") {
      switch (MenuBarPress()) {
        case Bar::Leave:
          return true;
        case Bar::NewCycle:
          RecordTile();
          return false;
        case Bar::NotTaken:
          RunControls(true, key);
          break;
      }
    } else if (!key.empty()) {
      // A tool's key reaches its control without a click, as keyboard users expect.
      RunControls(false, key);
    }
    KeyCommands(key);
    screen::DrawBox(1, 1, 2, 2, 24);
  }
}

void Enter() {
  screen::MouseHide();
  shell::DrawBackdrop(4);
  shell::LastError = "LostFile";
  shell::ChosenFile = "";
  DrawEditorScreen();
  DrawGrid();
  // A blank tile: DrawGrid has cleared the preview to the blank colour.
  CapturePreview(WorkBlock);
  CapturePreview(UndoBlock);
  PutPreview(WorkBlock);
  RefreshGrid();
  shell::Fade("in", 5);
  // After the fade: the palette faded in is the visit's first.
  StartTileHistory();
  screen::MouseShow();
}

}  // namespace

void TileEditor() {
  Enter();
  std::string key;
  while (!CommandCycle(key)) {
  }
  files::LeaveEditor(files::Reload::Palette);
}

}  // namespace tilka::draw
