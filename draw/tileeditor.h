// tileeditor.h -- one visit to the tile editor.
#pragma once

namespace tilka::draw {

// Draws the editor with a blank tile, fades in, runs its loop and returns when the user
// leaves it, with the suite's palette reloaded and the screen faded out.
void TileEditor();

}  // namespace tilka::draw
