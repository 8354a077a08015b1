// screens.cpp -- the welcome box, the closing credits and the animation placeholder.
#include "shell/screens.h"

#include <initializer_list>

#include "shell/fade.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::shell {

namespace {

// Shows three messages, each held until a key is pressed. A caller prepares its panels or an empty
// screen, then passes its lines to DrawCentred, where a leading "+" or "-" picks a gradient in
// DrawText. The credits and the placeholder fade in after drawing; the welcome box leaves fading
// to RunSuite. Only the credits never return to their caller.
struct Line {
  const char* text;
  int y;
  int colour;
};

void DrawCentred(std::initializer_list<Line> lines) {
  for (const Line& l : lines) DrawText(l.text, -1, l.y, l.colour);
}

}  // namespace

void WelcomeScreen() {
  int x1 = 50, y1 = 40, x2 = 265, y2 = 160;
  ZoomBox(x1, y1, x2, y2);
  DrawPanel(50, 40, 265, 160, kRaised);
  DrawPanel(52, 42, 263, 158, kSunkenOutline);
  DrawCentred({
      {"Welcome to the Tilka Developers Kit", 45, 1},
      {"This set of editing Utilities", 55, 1},
      {"should be make it very easy to", 65, 1},
      {"create great graphics, cool fonts", 75, 1},
      {"and good maps.  In Addtion, TILKA", 85, 1},
      {"will add the code required to", 95, 1},
      {"use each utility to a basic file.", 105, 1},
      {"Press Any Key and Have Fun!", 115, 4},
      {"+Free to use, share and change", 140, 158},
      {"-Version 2.1", 150, 254},
  });
  WaitForKey();
}

void ExitScreen() {
  screen::MouseHide();
  // Fading out before the clear, and in only after the text is drawn, keeps the change of screens
  // out of sight.
  Fade("Out", 5);
  screen::ClearScreen();
  DrawCentred({
      {"-Tilka Developers Kit", 10, 29},
      {"+Tiles, Fonts and Maps for BASIC", 20, 29},
      {"+Thank you for drawing with us!", 130, 251},
      {"-Everything you saved is yours:", 140, 217},
      {"-load it in your own games.", 150, 217},
      {"+Made with care by the Tilka team", 170, 241},
      {"+Press any key to leave", 180, 241},
  });
  Fade("in", 5);
  WaitForKey();
  // RunSuite catches ProgramEnd and returns its status, here 0.
  screen::EndProgram(0);
}

void AnimPlaceholder() {
  DrawPanel(60, 80, 250, 130, kRaised);
  DrawPanel(62, 82, 248, 128, kSunkenOutline);
  DrawCentred({
      {"-Sorry, The Reelworks", 85, 230},
      {"-Is Currently Being Programmed.", 95, 230},
      {"-Look For It In TILKA 3", 105, 230},
      {"-Release Date: Jan 30, 1999", 115, 230},
  });
  // ChangeTool has already faded out when it calls this as a tool, so the box needs its own fade
  // in.
  Fade("In", 5);
  WaitForKey();
}

}  // namespace tilka::shell
