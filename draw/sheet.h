// sheet.h -- a loaded tile sheet: its images held in SheetImages, the one in the
// preview, and the two arrows that step through them.
#pragma once

#include "formats/tilefile.h"

namespace tilka::draw {

// Takes a sheet's images into SheetImages (with one blank image after the last), makes
// the tile its size, and shows image 1; SheetIndex 0, SheetMode 1.
void LoadSheetImages(const formats::Sheet& sheet);
// The action of the sheet arrows: the left one steps up, the right one down, within
// 0..SheetLast.
void StepSheet();
// Image n of the sheet into the preview (the pixels the tile and the image share), the
// grid repainted and "$:" with n beside the arrows.
void ShowSheetImage(int n);

}  // namespace tilka::draw
