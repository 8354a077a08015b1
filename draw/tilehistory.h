// tilehistory.h -- the tile editor's history: every change of the tile, its size, the
// palette or the image pair, stepped back with Ctrl+Z and forward with Ctrl+Y.
#pragma once

#include "shell/history.h"

namespace tilka::draw {

// The states of the tile in this visit; started on entry, recorded after every action.
extern shell::History TileHistory;

// A new history whose first state is the tile as it is now.
void StartTileHistory();
// Records the tile as it is now: a new step when an action changed it.
void RecordTile();
// One step back (Ctrl+Z) or forward (Ctrl+Y), drawn at once; nothing at either end.
void StepTileBack();
void StepTileForward();

}  // namespace tilka::draw
