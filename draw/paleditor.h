// paleditor.h -- the palette panel: the read-out of the left colour and the strip of
// reset, save and load buttons.
#pragma once

namespace tilka::draw {

// Mode 0 draws the whole panel; mode 1 only refreshes the three values.
void ShowColorValues(int mode);
// A press on the strip (x 312..319): reset, save or load by MouseY.
void PaletteFileButtons();

}  // namespace tilka::draw
