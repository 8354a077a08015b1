// fonteditor.cpp -- the font editor's start, its File menu, keys and step buttons.
#include "font/fonteditor.h"

#include <string>

#include "files/fontfile.h"
#include "files/resources.h"
#include "font/fontfiles.h"
#include "font/fonthistory.h"
#include "font/fontpreview.h"
#include "font/glyphgrid.h"
#include "shell/fade.h"
#include "shell/help.h"
#include "shell/menus.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::font {

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 122;

// What the main loop does after a step.
enum class Next { Poll, Top, Leave };

// A new, empty font on a freshly drawn screen. From the File menu its drop-down is put
// back first.
void Start(bool fromMenu) {
  if (fromMenu) shell::ScreenStash(3, 0, 0, 0, "put");
  shell::EditFont.fill(0);
  GlyphCol = 0;
  GlyphRow = 0;
  DrawFontEditorScreen();
  ShowGlyph('A');
  MoveGlyphCursor(0, 0);
  shell::Fade("in", 5);
}

void StepCharacter(int step) {
  int code = GlyphCode + step;
  if (code < kFirstCode) code = kLastCode;
  if (code > kLastCode) code = kFirstCode;
  ShowGlyph(code);
}

// The File menu's items, in the order of MenuItems 3.
enum class Item { NewFont, LoadFont, SaveFont, Preview, Exit };

Next RunItem(Item item) {
  switch (item) {
    case Item::NewFont:
      Start(true);
      return Next::Top;
    case Item::LoadFont:
      FileCommand("LF");
      return Next::Top;
    case Item::SaveFont:
      FileCommand("SF");
      return Next::Top;
    case Item::Preview:
      FontPreview();
      return Next::Top;
    case Item::Exit:
      files::LeaveEditor(files::Reload::None);
      return Next::Leave;
  }
  return Next::Poll;
}

// The "Font" label was pressed: the File menu, or leaving when the button is released
// away from the bar. Next::Poll when the pointer left the menu and the key is handled.
Next FileMenu() {
  const int chosen = shell::LabelMenu(shell::MenuItems[3]);
  if (chosen == shell::kLabelLeft) return Next::Leave;
  return chosen < 0 ? Next::Poll : RunItem(static_cast<Item>(chosen));
}

bool Inside(int x1, int y1, int x2, int y2) {
  return screen::MouseX > x1 && screen::MouseX < x2 && screen::MouseY > y1 && screen::MouseY < y2;
}

// The key table; keys that none of its rows take leave the step buttons to the mouse.
Next HandleKey(const std::string& k) {
  if (k == screen::kKeyEsc) return Next::Leave;
  if (k == screen::kKeyLeft) {
    MoveGlyphCursor(GlyphCol - 1, GlyphRow);
  } else if (k == screen::kKeyRight) {
    MoveGlyphCursor(GlyphCol + 1, GlyphRow);
  } else if (k == screen::kKeyUp) {
    MoveGlyphCursor(GlyphCol, GlyphRow - 1);
  } else if (k == screen::kKeyDown) {
    MoveGlyphCursor(GlyphCol, GlyphRow + 1);
  } else if (k == " ") {
    ToggleGlyphBit(GlyphCode, GlyphCol, GlyphRow);
    ShowGlyph(GlyphCode);
  } else if (k == "4" || k == "V") {
    StepCharacter(-1);
  } else if (k == "6" || k == "B") {
    StepCharacter(+1);
  } else if (k == "N") {
    Start(false);
    return Next::Top;
  } else if (k == "S") {
    FileCommand("SF|");
  } else if (k == "L") {
    FileCommand("LF|");
  } else if (k == screen::kKeyStepBack) {
    StepFontBack();
  } else if (k == screen::kKeyStepForward) {
    StepFontForward();
  } else if (screen::MouseButtons == 1 && Inside(32, 120, 45, 132)) {
    StepCharacter(-1);
    shell::PressButton(33, 121, 44, 131);
  } else if (screen::MouseButtons == 1 && Inside(65, 120, 78, 132)) {
    StepCharacter(+1);
    shell::PressButton(66, 121, 77, 131);
  }
  return Next::Poll;
}

}  // namespace

void FontEditor() {
  Start(false);
  StartFontHistory();
  for (;;) {
    // A File menu command or a new font that changed the font is a step.
    RecordFont();
    screen::MouseReset();
    screen::MouseShow();
    Next next = Next::Poll;
    while (next == Next::Poll) {
      const std::string k = shell::Upper(screen::ReadKey());
      screen::MouseStatus();
      if (screen::MouseX < 46 && screen::MouseY < 11 && screen::MouseButtons == 1) {
        next = FileMenu();
        if (next != Next::Poll) break;
      }
      if (screen::MouseX > 285 && screen::MouseX < 312 && screen::MouseY < 11 && screen::MouseButtons != 0)
        shell::ShowHelp("Glyphsmith");
      next = HandleKey(k);
      if (!k.empty()) RecordFont();
      if (k == "M") shell::RecoverPointer();
    }
    if (next == Next::Leave) return;
  }
}

void ResetFontStartValues() {
  GlyphCol = 0;
  GlyphRow = 0;
}

void ShowLoadedFont() { ShowGlyph('A'); }

}  // namespace tilka::font
