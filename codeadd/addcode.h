// addcode.h -- the code generator: appends the BASIC routines of a kind to the user's
// source, and opens the wallpaper chooser.
#pragma once

#include <string>

#include "codeadd/templates.h"

namespace tilka::codeadd {

// Runs a Utility item: kind "Sprite", "Font", "Map", "Pal" or "Fade" explains its code,
// lets the user choose a "*.bas" target and appends the code to it; "Wallpaper" opens
// the wallpaper chooser. Closes the Utility drop-down first and leaves the main desktop
// redrawn. The target is written whole or not at all.
void AddCode(const std::string& kind);

// Checks a chosen target before anything is written to it: 0 when it is a text source
// or does not exist yet, 1 when it is a source in the binary form or not a regular file
// that can be read (the message has been shown). Reads its first byte only.
int CheckTarget(const std::string& fileName);

// Appends the code to the target piece by piece; false, the target kept, when it cannot.
bool AppendCode(const std::string& fileName, const CodeTemplate& code);

}  // namespace tilka::codeadd
