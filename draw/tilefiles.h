// tilefiles.h -- the tile editor's side of the tile commands "LT" and "ST": choosing the
// file, reading it in whichever form it has, writing the tile, and the status line.
#pragma once

#include <string>

namespace tilka::draw {

// "LT": a tile file chosen in the browser into the preview, with its size. A file that
// cannot be read or is refused shows the error box and leaves the tile as it was.
void LoadTile();
// "ST": the tile written as a picture-save tile file under the chosen name. A failed
// write shows the error box and leaves an existing file as it was.
void SaveTile();

// The two commands' work once the name is chosen. LoadTileFile: the file in whichever
// form it has into the preview with its size, grid, size labels, WorkBlock and
// UndoBlock; a file that cannot be read or is refused shows the error box for its code
// and changes nothing (false). WriteTileFile: the preview written under the name; false
// after the error box, the old file kept.
bool LoadTileFile(const std::string& fileName);
bool WriteTileFile(const std::string& fileName);

}  // namespace tilka::draw
