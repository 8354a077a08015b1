// panels.h -- 3-D panels, the button press, the one saved screen rectangle, the zoom
// animation, pauses and the tiled desktop.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "shell/colours.h"
#include "shell/screen/screen.h"

namespace tilka::shell {

// DrawPanel's styles.
constexpr int kRaised = 0;         // raised and filled with the face colour
constexpr int kSunkenOutline = 1;  // sunken edges only
constexpr int kRaisedOutline = 2;  // raised edges only
constexpr int kSunken = 3;         // sunken and filled with the face colour

// The one saved screen rectangle (an image block); each "get" replaces it.
extern screen::WordArray StashBuffer;
// The 15 x 15 background tile, an image block of kBgTileWords words; loaded by
// LoadResources, recoloured by the wallpaper chooser.
constexpr std::size_t kBgTileWords = 115;
extern screen::WordArray BgTile;

// A panel in one of the styles above, its edges in kPanelLight and kPanelDark.
void DrawPanel(int x1, int y1, int x2, int y2, int style);
// The click animation of a button: sunken, 0.125 s, raised again.
void PressButton(int x1, int y1, int x2, int y2);
// mode "get" saves the rectangle into StashBuffer; "put" puts it back with its
// top-left at (x1, y1). Any other mode only hides and shows the pointer.
void ScreenStash(int x1, int y1, int x2, int y2, std::string_view mode);
// Five raised panels growing from the centre; shrinks the caller's rectangle by one
// pixel on each side.
void ZoomBox(int& x1, int& y1, int& x2, int& y2);
// Waits for the clock to advance by `seconds`; 0.0005 is a short counted pause.
void Delay(float seconds);
// The tiled desktop with the menu bar MenuBars(barIndex).
void DrawBackdrop(int barIndex);
// Every "press any key" wait: reads keys until one comes, and returns it.
std::string WaitForKey();

}  // namespace tilka::shell
