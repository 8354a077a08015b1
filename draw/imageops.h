// imageops.h -- the Image menu and the whole-tile operations: the flips, the diagonal
// mirror, inverted colours, one shade lighter or darker, pixelation, and the melt level.
#pragma once

namespace tilka::draw {

// The Image drop-down; the chosen item runs after the menu is closed.
void ImageMenu();
// Mirrors the tile left-right / top-bottom.
void FlipTileH();
void FlipTileV();
// Reflects the tile across the diagonal from its top-right to its bottom-left corner;
// width and height exchange and the grid is drawn for the new size.
void RotateTile();
// Every pixel k becomes 255 - k.
void InvertTile();
// One shade lighter ("Lighten") or darker ("Darken") by ToolName, inside the palette's
// colour ramps.
void ShadeTile();
// PixelSize one larger (at most 5), then each block of that size takes the colour of
// its top-left pixel.
void PixelateTile();
// The "Melting Intensity" dialog: Left and Right set MeltLevel (1..5), Enter closes it.
void SetMeltLevel();

}  // namespace tilka::draw
