// imagepair.h -- the pair of images the tile editor switches between, labelled
// "Image:" with 1 or 2.
#pragma once

#include <cstdint>
#include <string>

namespace tilka::draw {

// Width and height of the image held in SpareBlock; 0 until one is stored. Set by
// SwapImage and put back to 0 by ResetProgramValues; kept for the whole run.
extern std::int16_t SpareW;
extern std::int16_t SpareH;

// "Yes" (the pair button): a tile file is loaded as the new image and the previous one
// is kept as the other (a cancelled or failed load changes nothing). "No" (Tab): the preview and the other
// image change places, sizes included; nothing happens while no other image is held.
void SwapImage(const std::string& fromButton);
// The "Image:" label with ImageNumber.
void DrawImageLabel();

}  // namespace tilka::draw
