// filecommand.h -- the common part of the two-letter load and save commands that every
// editor issues; each editor owns the bodies of its own commands.
#pragma once

#include <span>
#include <string>

namespace tilka::files {

// One command of an editor: its two letters in upper case and its body, run after the
// common start.
struct FileCommandBody {
  const char* letters;
  void (*run)();
};

// Runs a file command with the body among `bodies` whose letters match the command's
// first two in upper case ("LP", "SP", "LF", "SF", "LM", "SM", "LT", "ST"). Without a
// "|" as the last character the drop-down stashed at (3, 0) is put back first; LastError
// becomes "BadFile" and MenuState 0 before the body runs. The body lets the user pick
// the file in the browser; errors go through the error box (MenuState 1 afterwards).
// Leaves ChosenFile set and the pointer shown.
void FileCommand(const std::string& command, std::span<const FileCommandBody> bodies);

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

// The start of a load: the browser step with the code "NoFile" and `mask`, then the
// chosen file tested. False when cancelled (`strict` as for Cancelled) or the file
// cannot be read (the box has been shown).
bool ChooseFileToLoad(const char* mask, bool strict);

}  // namespace tilka::files
