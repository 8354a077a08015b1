// menus.h -- the menu texts, drop-down menus, the item highlight and the main bar.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tilka::shell {

// Menu-bar texts, 1 main screen, 2 font editor, 3 map editor, 4 tile editor (0 unused).
extern std::array<std::string, 5> MenuBars;
// Drop-down item strings of 12-character cells, 1..10 (0 unused); set by MenuInit.
extern std::array<std::string, 11> MenuItems;
// Left x and bottom y of the drop-down opened last.
extern std::int16_t DropLeft;
extern std::int16_t DropBottom;
// On the main screen the open drop-down (-1 none, 0 Utility, 1 Window, 2 Help); for
// file work the error flag (1 after an error box); the tile editor's File menu sets 2.
extern std::int16_t MenuState;

// Fills the menu texts.
void MenuInit();
// Opens a drop-down for `items` under the bar label at x, `width` characters long; the
// two Help menus move x left to stay on the screen.
void DropDown(const std::string& items, int& x, int width);
// Shows an item highlighted and follows the pointer until it leaves or the left
// button is pressed (then returns with the highlight left on).
void HighlightItem(std::string_view label, int x, int y);
// The drop-down of an editor's menu label at x 3 for `items`, a row of five cells, the
// last after a separator (MenuItems 3 and 4): follows the pointer, highlighting the item
// under it, until a left press on an item (its number 0..4 is returned, the drop-down
// still on the screen) or until the pointer leaves the drop-down (-1, its screen put
// back). A press away from the items does not close it.
int EditorMenu(const std::string& items);
// An editor's only menu label was pressed: waits for the button to come up, then
// kLabelLeft when it came up away from the bar (the editor's way out), otherwise
// EditorMenu's answer for `items`.
constexpr int kLabelLeft = -2;
int LabelMenu(const std::string& items);
// Key "M" in an editor, for a pointer that got lost: reset, free over the whole screen,
// shown, and put in the middle.
void RecoverPointer();
// Waits for a click on the main screen's bar and opens its drop-down; Esc ends the
// program through the closing screen.
void MenuBarPoll();

}  // namespace tilka::shell
