// screens.h -- the welcome box, the closing credits and the animation placeholder.
#pragma once

namespace tilka::shell {

// The welcome box at start-up; waits for a key.
void WelcomeScreen();
// The closing credits; waits for a key and ends the program.
[[noreturn]] void ExitScreen();
// The tool "Reelcraft": announces a later release; waits for a key.
void AnimPlaceholder();

}  // namespace tilka::shell
