// recolour.cpp -- the ramp move behind the wallpaper chooser.
#include "codeadd/recolour.h"

#include <algorithm>

namespace tilka::codeadd {

Ramp RampFrom(int top) {
  Ramp ramp{};
  for (int i = 0; i < 5; ++i) ramp[std::size_t(i)] = static_cast<std::int16_t>(top - i);
  return ramp;
}

void MoveRamp(screen::WordArray& block, const Ramp& from, const Ramp& to) {
  if (block.size() < 2) return;
  // Word 0 is the width in bits, 8 per pixel, and word 1 the height: 128 and 16 give 16 * 16 = 256
  // pixels.
  const std::size_t pixels = std::size_t(block[0] / 8) * block[1];
  // Pixels start at byte 4, after the two header words; the cap keeps a header that claims too
  // many from running past the block.
  const std::size_t end = std::min(4 + pixels, block.size() * 2);
  for (std::size_t at = 4; at < end; ++at) {
    int colour = screen::ArrayByte(block, at);
    for (std::size_t i = 0; i < 5; ++i)
      if (colour == from[i]) colour = to[i];
    screen::SetArrayByte(block, at, static_cast<std::uint8_t>(colour));
  }
}

}  // namespace tilka::codeadd
