// messages.h -- the error box and the one road failures take.
#pragma once

#include <string>

namespace tilka::shell {

// The error code in force: "NoFile", "Unsupported", "TooBig", "NoTile", "BadFile",
// "NoDir", "LostFile" (fatal) or "" (no box). Set before every step that may fail.
extern std::string LastError;

// Shows the box for LastError, waits for a key, restores the screen and sets MenuState
// to 1. "LostFile" instead prints the missing-file message and ends the program.
void ShowError();

// The message line the box shows for a code ("" for none).
std::string ErrorMessage(const std::string& code);

}  // namespace tilka::shell
