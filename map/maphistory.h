// maphistory.h -- the map editor's history: every change of the map's cells or size,
// stepped back with Ctrl+Z and forward with Ctrl+Y.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/history.h"

namespace tilka::map {

// The states of the map in this visit; started when the loop first starts, recorded
// after every key and menu command.
extern shell::History MapHistory;

// The map as history bytes: Mapx, Mapy, MapBoundX, MapBoundY, then Map's cells, each
// two bytes, low first.
std::vector<std::uint8_t> MapState();
// A new history whose first state is the map as it is now.
void StartMapHistory();
// Records the map as it is now: a new step when a command changed it.
void RecordMap();
// One step back (Ctrl+Z) or forward (Ctrl+Y), the view drawn at once; nothing at
// either end.
void StepMapBack();
void StepMapForward();

}  // namespace tilka::map
