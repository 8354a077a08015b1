// colourbar.h -- choosing the drawing colours: the colour bar, its page buttons, the
// colour caption and the red, green and blue steps of the left colour.
#pragma once

namespace tilka::draw {

// Draws the cells of PalettePage (none for "Custom"); removes every selection mark.
void DrawColorBar();
// A press on the bar: the left or right colour from the cell under the pointer.
void PickBarColor();
// The page buttons: page 1 (lower) or page 2 (upper) of the bar.
void SwitchPalettePage();
// The step buttons: red, green or blue of the LeftColor entry of the display up or
// down by one, wrapping 63 to 0 and 0 to 63.
void NudgeColor();
// "Color: " and the number in the menu bar at (200, 2).
void ColourCaption(int colour);

}  // namespace tilka::draw
