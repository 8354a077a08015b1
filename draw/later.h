// later.h -- the parts of the tile editor that the main loop already calls but that are
// still to be built: the Image menu, the mask, shading and the effect buttons. Until
// then they do nothing (draw/later.cpp). Whoever builds one moves its declaration to
// the header of its own file and deletes its stub.
#pragma once

namespace tilka::draw {

void ImageMenu();

// Lightens or darkens the tile by ToolName ("Lighten" or "Darken").
void ShadeTile();
// Writes the mask of the tile.
void CreateMask();

// The five effect buttons.
void SmoothTile();
void ScatterTile();
void TextureTile();
void NoiseTile();
void MeltTile();

}  // namespace tilka::draw
