// browser.h -- the file dialog of the suite.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tilka::browser {

// The tile browser's mask, "*.til" at start; every mask typed into a browser lands here.
// ResetTileMask sets it back to "*.til".
extern std::string TileMask;
// TileMask as at start: "*.til".
void ResetTileMask();

// The two lists while the dialog is open, by their real names, numbered from 1 (element
// 0 is unused). FileNames: entries 1 .. count + 1, the last one empty; entry 1 is the
// placeholder "." when no file matches. DirNames: entries 1 .. dcount + 1 with dcount =
// directories + 2; entry 1 is "..", the last two are empty. Both are emptied when the
// dialog closes.
extern std::vector<std::string> FileNames;
extern std::vector<std::string> DirNames;
// Entries scrolled above the first visible row of each list; 0 when a list is built.
extern std::int16_t FileTop;
extern std::int16_t DirTop;

// The dialog's rectangle on the screen. FileBrowser puts the screen under it back, and
// StashBuffer still holds that screen afterwards: its callers put it back once more at
// (kDialogLeft, kDialogTop) after drawing over it.
constexpr int kDialogLeft = 50;
constexpr int kDialogTop = 40;
constexpr int kDialogRight = 270;
constexpr int kDialogBottom = 159;

// Lets the user choose a file of the current directory that matches mask (a variable
// of the caller; a typed mask is written back, and into TileMask). The user may enter
// other directories, which stay current. Leaves the chosen name (relative to the
// current directory), a typed name, or "Esc" in ChosenFile, and restores the screen
// under the dialog; StashBuffer still holds that screen afterwards.
void FileBrowser(std::string& mask);

// A press on file row rowY showing entry index: highlights it, and a left press on it
// chooses it into ChosenFile. True when the dialog is to close with it ("bgtile.til"
// and the placeholder "." are refused).
bool ClickFileEntry(int index, int rowY);
// A press on directory row rowY showing entry index: highlights it, and with the left
// button down enters that directory (".." goes up; ignored at the root). True when the
// directory was tried, so the dialog is built again; a failed change shows the error
// box for LastError and leaves the directory as it was.
bool ClickDirEntry(int index, int rowY);

}  // namespace tilka::browser
