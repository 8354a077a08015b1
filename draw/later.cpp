// later.cpp -- stand-ins that do nothing for the editor's parts still to be built (see
// later.h); each goes when its part arrives.
#include "draw/later.h"

namespace tilka::draw {

void ImageMenu() {}
void ShadeTile() {}
void CreateMask() {}
void SmoothTile() {}
void ScatterTile() {}
void TextureTile() {}
void NoiseTile() {}
void MeltTile() {}

}  // namespace tilka::draw
