// effects.h -- the five effect buttons: noise, smooth, scatter, melt and texture, each
// changing the whole tile in the preview at one click and then the grid; Undo takes
// each back.
#pragma once

namespace tilka::draw {

// Every pixel one palette entry up or down, the direction drawn from the clock.
void NoiseTile();
// Every pixel the first palette colour near the average of itself and a few neighbours.
void SmoothTile();
// Every inner pixel takes the colour of a random neighbour.
void ScatterTile();
// Short vertical runs slide down by random amounts up to MeltLevel - 1.
void MeltTile();
// The tile filled with LeftColor and its neighbouring palette entries at random.
void TextureTile();

}  // namespace tilka::draw
