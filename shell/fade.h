// fade.h -- fading the whole palette out to black or in to PalArray.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tilka::shell {

// Red, green, blue (0..63) of each colour as last loaded from a file (by LoadPalette);
// the fade in aims at it. Index [colour][component], component 0 red, 1 green, 2 blue.
extern std::array<std::array<std::int16_t, 3>, 256> PalArray;

// mode "out", "in" or "in&out", any case; speed 1..5 (the suite uses 5). Entry 255 is
// never changed.
void Fade(std::string_view mode, int speed);

}  // namespace tilka::shell
