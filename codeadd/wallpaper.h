// wallpaper.h -- the wallpaper chooser: gives the background tile another colour ramp.
#pragma once

#include <cstdint>
#include <optional>

namespace tilka::codeadd {

struct MarkPlace {
  std::int16_t x, y;
};
// Where the "*" of this run's last chosen colour was drawn; unset until the first choice
// of the run. Set by ChooseWallpaper, unset by ResetWallMark.
extern std::optional<MarkPlace> WallMark;

// Unsets WallMark: a new run of the program has no last choice yet.
void ResetWallMark();

// Inside the code generator's frame: the colour table; a click moves the background
// tile to the chosen ramp, saves it as "bgtile.til" in HomeDir and papers the desktop
// with it; Esc changes nothing. A save that fails shows the error box and keeps the old
// file and the old wallpaper. Leaves the main desktop redrawn.
void ChooseWallpaper();

}  // namespace tilka::codeadd
