// recolour.h -- moving the background tile's pixels from one colour ramp to another.
#pragma once

#include <array>
#include <cstdint>

#include "shell/screen/screen.h"

namespace tilka::codeadd {

// Five consecutive palette indexes, top first: ramp[i] = top - i.
using Ramp = std::array<std::int16_t, 5>;
Ramp RampFrom(int top);

// Recolours the pixels of the image block at the start of `block`: each pixel is tested
// against from[0] .. from[4] in this order, and one that has from[i] at that test takes
// to[i], so every test sees what the earlier ones left. Other colours are kept.
void MoveRamp(screen::WordArray& block, const Ramp& from, const Ramp& to);

}  // namespace tilka::codeadd
