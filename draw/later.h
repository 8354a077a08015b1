// later.h -- the parts of the tile editor that the main loop already calls but that are
// still to be built: the File, View, Image and Help menus, the size steps, the mask,
// shading, the image pair, the tiled view, the directory change, the sheet arrows and
// the effect buttons. Until then they do nothing (draw/later.cpp). Whoever builds one
// moves its declaration to the header of its own file and deletes its stub.
#pragma once

#include <string>

namespace tilka::draw {

// The menus of the bar (File sets MenuState 2 for "Exit Draw").
void FileMenu();
void ViewMenu();
void ImageMenu();
void HelpMenu();

// The size steps: "X+", "X-", "Y+" or "Y-".
void ResizeTile(const std::string& step);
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

// The image pair: "Yes" from its button, "No" from Tab.
void SwapImage(const std::string& fromButton);
// The tiled view ("V").
void ShowTiled();
// The directory change (F9).
void ChangeDirDialog();

// The sheet arrows, and image n of a loaded sheet into the preview.
void StepSheet();
void ShowSheetImage(int n);

}  // namespace tilka::draw
