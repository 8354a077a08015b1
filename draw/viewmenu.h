// viewmenu.h -- the View menu and the tiled view of the tile.
#pragma once

namespace tilka::draw {

// Opens the View drop-down; "Tile Style" shows the tiled view.
void ViewMenu();
// The tile repeated four by four from the screen's top-left corner until a key, then the
// editor drawn again.
void ShowTiled();

}  // namespace tilka::draw
