// colourbar.cpp -- the colour bar with its two pages, the colour caption and the
// colour steps of the left colour.
#include "draw/colourbar.h"

#include "draw/editor.h"
#include "draw/paleditor.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::draw {

namespace {

constexpr int kColumns = 52, kRows = 4;
constexpr int kMarkColour = 243;
// Colour taken instead of the grid colour, which the grid cells cannot show.
constexpr int kGridStandIn = 180;

// The colour that cell (i, l) of the bar shows, or -1 when the page shows none.
int CellColour(int i, int l) {
  if (PalettePage == "Page1") return 254 - (4 * i + l);
  if (PalettePage == "Page2") return 4 * i + l;
  return -1;
}

}  // namespace

void ColourCaption(int colour) {
  screen::FillBox(200, 2, 280, 9, shell::kPanelFace);
  shell::DrawText("Color: " + shell::NumberText(colour), 200, 2, 5);
}

void DrawColorBar() {
  if (CellColour(0, 0) < 0) return;
  for (int i = 0; i < kColumns; ++i)
    for (int l = 0; l < kRows; ++l) {
      const int x = 40 + 5 * i, y = 175 + 5 * l;
      screen::DrawBox(x, y, x + 5, y + 5, 0);
      // Filled as a box, not flooded: a flood bounded by colour 0 would leave a cell
      // that showed colour 0 on the other page black.
      screen::FillBox(x + 1, y + 1, x + 4, y + 4, CellColour(i, l));
    }
}

void PickBarColor() {
  const int button = screen::MouseButtons;
  if (button != 1 && button != 2) return;
  std::int16_t& colour = button == 1 ? LeftColor : RightColor;
  const int swatchX = button == 1 ? 5 : 19;

  screen::DrawBox(BarMarkX - 1, BarMarkY - 1, BarMarkX + 4, BarMarkY + 4, 255);
  // Before the first mark that box hits the menu bar's corner: repair it.
  screen::DrawLine(0, 0, 0, 9, shell::kPanelLight);
  screen::DrawLine(0, 0, 5, 0, shell::kPanelLight);
  screen::FillBox(1, 1, 4, 5, shell::kPanelFace);

  const bool down = PalettePage == "Page1";
  int k = down ? 254 : 0;
  screen::MouseStatus();
  for (int x = 41; x <= 301; x += 5)
    for (int y = 176; y <= 191; y += 5, k += down ? -1 : 1) {
      if (!(x <= screen::MouseX && screen::MouseX <= x + 3 && y <= screen::MouseY && screen::MouseY <= y + 4))
        continue;
      colour = static_cast<std::int16_t>(k);
      screen::FillBox(swatchX, 174, swatchX + 10, 182, colour);
      shell::DrawPanel(swatchX, 174, swatchX + 10, 182, shell::kSunkenOutline);
      shell::Delay(0.255f);
      screen::DrawBox(x - 1, y - 1, x + 4, y + 4, kMarkColour);
      BarMarkX = static_cast<std::int16_t>(x);
      BarMarkY = static_cast<std::int16_t>(y);
      ColourCaption(colour);
      if (colour == GridColor) colour = kGridStandIn;
      return;
    }
}

void SwitchPalettePage() {
  screen::MouseHide();
  if (screen::MouseY > 185) {
    PalettePage = "Page1";
    shell::DrawPanel(305, 175, 315, 184, shell::kRaisedOutline);
    shell::DrawPanel(305, 184, 315, 194, shell::kSunkenOutline);
    DrawColorBar();
  } else if (screen::MouseY < 185) {
    PalettePage = "Page2";
    shell::DrawPanel(305, 175, 315, 184, shell::kSunkenOutline);
    shell::DrawPanel(305, 184, 315, 194, shell::kRaisedOutline);
    DrawColorBar();
  }
  screen::MouseShow();
  shell::Delay(0.125f);
}

void NudgeColor() {
  if (LeftColor == 0) return;  // entry 0 stays black
  screen::MouseHide();
  screen::MouseButtons = 0;
  screen::Rgb entry = screen::GetDacColour(LeftColor);
  screen::MouseStatus();
  if (screen::MouseButtons == 1) {
    const int step = screen::MouseX <= 304 ? 1 : -1;
    int* part = nullptr;
    if (screen::MouseX >= 300 && screen::MouseX <= 309) {
      const int y = screen::MouseY;
      if (y >= 14 && y <= 18) part = &entry.r;
      if (y >= 23 && y <= 27) part = &entry.g;
      if (y >= 32 && y <= 36) part = &entry.b;
    }
    if (part) {
      *part += step;
      if (*part > 63) *part = 0;
      if (*part < 0) *part = 63;
    }
    screen::SetDacColour(LeftColor, entry.r, entry.g, entry.b);
    ShowColorValues(1);
  }
  screen::MouseShow();
  shell::Delay(0.125f);
}

}  // namespace tilka::draw
