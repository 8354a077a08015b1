// filecommand.h -- the two-letter load and save commands that every editor issues.
#pragma once

#include <string>

namespace tilka::files {

// Runs a file command: "LP", "SP" (palette), "LF", "SF" (EditFont), "LM", "SM" (the
// map), "LT", "ST" (the tile); the letters are compared in upper case. Without a "|" as
// the last character the drop-down stashed at (3, 0) is put back first. The user picks
// the file in the browser; errors go through the error box (MenuState 1 afterwards).
// Leaves ChosenFile set and the pointer shown.
void FileCommand(const std::string& command);

// The browser step of a command: the file browser with `mask`, then the stashed
// rectangle put back at (50, 40) and the pointer hidden.
void BrowserStep(std::string& mask);

// True when the browser step was cancelled: "Esc", and for the map and tile loads also
// an empty name or an error shown inside the browser.
bool Cancelled(bool strict);

// Opens the chosen file for reading to test that it exists; shows the error box for
// the code in force when it is missing, is no regular file (a directory, pipe or
// device, which is never waited on) or cannot be opened. False when MenuState is 1
// afterwards.
bool ChosenFileReadable();

}  // namespace tilka::files
