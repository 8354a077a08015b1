// tilefiles.h -- the tile editor's side of the tile commands "LT" and "ST": choosing the
// file, reading it in whichever form it has, writing the tile, and the status line.
#pragma once

namespace tilka::draw {

// "LT": a tile file chosen in the browser into the preview, with its size. A file that
// cannot be read or is refused shows the error box and leaves the tile as it was.
void LoadTile();
// "ST": the tile written as a picture-save tile file under the chosen name. A failed
// write shows the error box and leaves an existing file as it was.
void SaveTile();

}  // namespace tilka::draw
