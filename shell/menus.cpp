// menus.cpp -- the menu texts, drop-downs, the item highlight and the main bar's wait.
#include "shell/menus.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/screens.h"
#include "shell/text.h"

namespace tilka::shell {

// Builds the menu strings, draws drop-downs from them and turns pointer movement and clicks into a
// choice. MenuInit has to run first, since the bars, the items and the test for a Help menu read
// these arrays. DropDown saves the covered screen in the one stash and leaves its edges in
// DropLeft and DropBottom; EditorMenu bounds the pointer with them and puts the screen back when
// it leaves. MenuBarPoll opens a main-screen menu and reports which through MenuState, without
// following its items.
std::array<std::string, 5> MenuBars;
std::array<std::string, 11> MenuItems;
std::int16_t DropLeft = 0;
std::int16_t DropBottom = 0;
std::int16_t MenuState = 0;

namespace {

constexpr std::size_t kCell = 12;

// A row of 12-character cells, each padded with blanks; a longer cell stays as it is.
std::string Cells(std::initializer_list<std::string_view> cells) {
  std::string row;
  for (auto cell : cells) {
    std::string c(cell);
    // Padding keeps item i at offset 12 * i, where DropDown and EditorMenu cut it; a longer cell
    // shifts the cells after it, so only the last may be longer.
    if (c.size() < kCell) c.resize(kCell, ' ');
    row += c;
  }
  return row;
}

int Round(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

void MenuInit() {
  MenuBars[1] = "Window   Utility                               Help";
  MenuBars[2] = "Font                                           Help";
  MenuBars[3] = "Map                                            Help";
  MenuBars[4] = "File   Edit   View   Image                     Help";
  MenuItems[1] = Cells({"Tile Editor", "Glyphsmith", "Map Maker", "Reelcrafter", "|Exit"});
  MenuItems[2] = Cells({"Tile Code", "Font Code", "Map Code", "Palette Code", "Fade Code", "|Wallpaper"});
  MenuItems[3] = Cells({"New Font", "Load Font", "Save Font", "Preview Font", "|Exit Font"});
  MenuItems[4] = Cells({"New Map", "Load Map", "Save Map", "Preview Map", "|Exit Map"});
  MenuItems[5] = Cells({"New Tile", "Load Tile", "Save Tile", "|Exit Draw"});
  MenuItems[6] = Cells({"Undo", "|Cut", "Copy", "Paste", "Paste Trans"});
  MenuItems[7] = Cells({"Tile Style"});
  // The last cell of the Image menu is one blank longer than a cell.
  MenuItems[8] =
      Cells({"Flip H.", "Flip V.", "Rotate", "|Create Mask", "|Invert Colr", "Melt Level", "|Pixelate    "});
  MenuItems[9] = Cells({"Restore", "Read Help", "|About"});
  MenuItems[10] = Cells({"Tile Help", "Font Help", "Map Help"});
}

void DropDown(const std::string& items, int& x, int width) {
  screen::MouseStatus();
  screen::MouseHide();
  // Driver x counts two per screen pixel, so the pointer lands at screen x + 5, y 15, on the first
  // item, and EditorMenu's loop starts inside the drop-down.
  screen::MouseSetPos(2 * x + 10, 15);
  const int extra = 2 * static_cast<int>(std::count(items.begin(), items.end(), '|'));
  const bool helpMenu = items == MenuItems[9] || items == MenuItems[10];
  // Lines the right edge up with the label's: x 285 and width 4 give 285 + 24 + 3 - 78 = 234, so
  // x2 is 312.
  if (helpMenu) x = x + 6 * width + 3 - 78;
  const int x2 = x + 78;
  const float cells = static_cast<float>(items.size()) / 12.0f;
  // Ten pixels an item and two more per separator. The Image menu has 85 characters and three
  // bars: 60.83 + 25 + 6 = 91.83, so bottom is 92; its extra blank adds a pixel but no eighth
  // item.
  const int bottom = Round((cells - 1.0f) * 10.0f + 25.0f + static_cast<float>(extra));
  DropLeft = static_cast<std::int16_t>(x);
  DropBottom = static_cast<std::int16_t>(bottom);

  // Must come before the first panel is drawn, and starts at y 0 so that putting it back also
  // undoes the sunken label on the bar.
  ScreenStash(x, 0, x2, bottom, "get");
  const float fx = static_cast<float>(x), fb = static_cast<float>(bottom);
  DrawPanel(x, 11, Round(fx + 25.333334f), Round(fb / 3.0f + 11.0f), kRaised);
  Delay(0.005f);
  DrawPanel(x, 11, Round(fx + 42.222225f), Round(fb / 1.8f + 11.0f), kRaised);
  Delay(0.005f);
  DrawPanel(x, 11, x + 76, bottom, kRaised);
  Delay(0.005f);

  if (helpMenu)
    DrawPanel(285, 0, 312, 10, kSunkenOutline);
  else
    DrawPanel(x, 0, x + 6 * width + 3, 10, kSunkenOutline);
  DrawPanel(x, 10, x2, bottom, kRaised);

  int lineY = 14, textY = 15;
  const int last = Round(cells - 1.0f);
  for (int i = 0; i <= last; ++i) {
    const std::size_t from = kCell * static_cast<std::size_t>(i);
    std::string cell = from < items.size() ? items.substr(from, kCell) : std::string();
    if (!cell.empty() && cell.front() == '|') {
      screen::DrawLine(x + 1, 10 * i + lineY, x2, 10 * i + lineY, 21);
      screen::DrawLine(x, 10 * i + lineY + 1, x2 - 1, 10 * i + lineY + 1, 27);
      // Later rows sit 3 pixels lower: the font menu's fifth item has its text at 40 + 18 = 58,
      // which EditorMenu's last band matches.
      lineY += 3;
      textY += 3;
      cell.erase(0, 1);
    }
    DrawText(cell, x + 3, 10 * i + textY, kMenuText);
  }
  screen::MouseShow();
  Delay(0.125f);
}

void HighlightItem(std::string_view label, int x, int y) {
  screen::MouseHide();
  screen::FillBox(x, y, x + 76, y + 8, kMenuText);
  DrawText(label, x + 2, y + 1, 7);
  screen::MouseShow();
  Delay(0.125f);
  for (;;) {
    screen::MouseStatus();
    const bool inside = screen::MouseX >= x - 1 && screen::MouseX <= x + 76 && screen::MouseY >= y - 1 &&
                        screen::MouseY <= y + 9;
    // The button state stays in MouseButtons, which is how EditorMenu tells a press from the
    // pointer leaving.
    if (screen::MouseButtons == 1) return;
    if (!inside) break;
  }
  screen::MouseHide();
  screen::FillBox(x, y, x + 76, y + 8, 24);
  DrawText(label, x + 2, y + 1, kMenuText);
  screen::MouseShow();
}

int EditorMenu(const std::string& items) {
  // The rows each item takes, tested in this order: the upper item wins a shared row.
  struct Band {
    int yMin, yMax, y;
  };
  constexpr Band kBands[] = {{13, 24, 14}, {23, 34, 24}, {33, 44, 34}, {43, 54, 44}, {56, 67, 57}};
  const auto label = [&](std::size_t i) {
    std::string cell = items.substr(std::min(items.size(), kCell * i), kCell);
    if (!cell.empty() && cell.front() == '|') cell.erase(0, 1);
    // For an all-blank cell npos + 1 wraps to 0, so the whole cell is erased.
    cell.erase(cell.find_last_not_of(' ') + 1);
    return cell;
  };
  int x = 3;
  DropDown(items, x, 4);
  for (;;) {
    for (std::size_t i = 0; i < std::size(kBands); ++i) {
      if (screen::MouseY < kBands[i].yMin || screen::MouseY > kBands[i].yMax) continue;
      HighlightItem(label(i), 4, kBands[i].y);
      if (screen::MouseButtons == 1) return static_cast<int>(i);
      break;
    }
    screen::MouseStatus();
    const bool inside = screen::MouseX >= DropLeft && screen::MouseX <= DropLeft + 78 &&
                        screen::MouseY >= 11 && screen::MouseY <= DropBottom;
    if (!inside) break;
  }
  ScreenStash(DropLeft, 0, 0, 0, "put");
  return -1;
}

int LabelMenu(const std::string& items) {
  while (screen::MouseButtons == 1) screen::MouseStatus();
  // Both tests must hold: a release at x 20, y 100 still opens the menu, one at x 60, y 100
  // leaves.
  if (screen::MouseX > 46 && screen::MouseY > 11) return kLabelLeft;
  return EditorMenu(items);
}

void RecoverPointer() {
  screen::MouseReset();
  screen::MouseRange(0, 640, 0, 200);
  screen::MouseShow();
  screen::MouseSetPos(320, 100);
}

void MenuBarPoll() {
  for (;;) {
    for (;;) {
      screen::MouseStatus();
      if (screen::ReadKey() == screen::kKeyEsc) ExitScreen();
      if (screen::MouseX > 2 && screen::MouseX < 310 && screen::MouseY > 1 && screen::MouseY < 10 &&
          screen::MouseButtons == 1)
        break;
    }
    while (screen::MouseButtons == 1) screen::MouseStatus();
    // The release decides, not the press: one below the bar, or in the gap between the first two
    // labels, starts the wait again.
    if (screen::MouseY > 9 || (screen::MouseX > 45 && screen::MouseX < 57)) continue;
    break;
  }
  // Stays -1, with nothing opened, when the release is on the bar's blank stretch, such as x 200.
  MenuState = -1;
  if (screen::MouseX < 46) {
    int x = 3;
    DropDown(MenuItems[1], x, 6);
    MenuState = 1;
  } else if (screen::MouseX > 56 && screen::MouseX < 105) {
    int x = 56;
    DropDown(MenuItems[2], x, 7);
    MenuState = 0;
  } else if (screen::MouseX > 285 && screen::MouseX < 310) {
    int x = 285;
    DropDown(MenuItems[10], x, 4);
    MenuState = 2;
  }
}

}  // namespace tilka::shell
