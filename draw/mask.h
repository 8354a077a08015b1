// mask.h -- the tile's mask, written beside the tile file under its ".msk" name.
#pragma once

#include "shell/screen/screen.h"

namespace tilka::draw {

// The mask picture while it is written: 0 where the tile pixel is not 0, 255 where it is.
extern screen::WordArray MaskBlock;

// Writes the mask of the tile in the preview to the tile file's name with ".msk" in
// place of its extension; the tile and the grid stay as they were. Without a tile name,
// or when the file cannot be written, the error box says so and nothing is written.
void CreateMask();

}  // namespace tilka::draw
