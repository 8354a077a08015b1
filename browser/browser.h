// browser.h -- the file dialog of the suite.
#pragma once

#include <string>
#include <vector>

namespace tilka::browser {

// The file name last chosen in the browser or typed in a text field; "Esc" when the
// choice was cancelled.
extern std::string ChosenFile;
// The tile browser's mask, "*.til" at start; every mask typed into a browser lands here.
extern std::string TileMask;

// Lets the user choose a file of the current directory that matches mask (a variable
// of the caller; a typed mask is written back). Leaves the result in ChosenFile and
// restores the screen under the dialog.
void FileBrowser(std::string& mask);

}  // namespace tilka::browser
