// later.cpp -- stand-ins that do nothing for the editor's parts still to be built (see
// later.h); each goes when its part arrives.
#include "draw/later.h"

namespace tilka::draw {

void FileMenu() {}
void ViewMenu() {}
void ImageMenu() {}
void HelpMenu() {}
void ResizeTile(const std::string&) {}
void ShadeTile() {}
void CreateMask() {}
void SmoothTile() {}
void ScatterTile() {}
void TextureTile() {}
void NoiseTile() {}
void MeltTile() {}
void SwapImage(const std::string&) {}
void ShowTiled() {}
void ChangeDirDialog() {}
void StepSheet() {}
void ShowSheetImage(int) {}

}  // namespace tilka::draw
