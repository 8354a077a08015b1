// fade.h -- fading the whole palette out to black or in to PalArray.
#pragma once

#include <string_view>

namespace tilka::shell {

// mode "out", "in" or "in&out", any case; speed 1..5 (the suite uses 5). Entry 255 is
// never changed.
void Fade(std::string_view mode, int speed);

}  // namespace tilka::shell
