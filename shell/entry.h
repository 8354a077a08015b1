// entry.h -- the one text field of the suite.
#pragma once

#include <string>

namespace tilka::shell {

// The file name last chosen in the browser or typed in a text field; "Esc" when the
// choice was cancelled.
extern std::string ChosenFile;

// Reads a line at (x, y). limit -n: text mode, any character 32..122 or 126, at most n;
// limit n: at most n characters of the set of EntryMode ("Sourcer" letters and digits,
// "DirList" those and "*" and "."). Changes limit to its absolute value. Builds the
// text in ChosenFile; returns it on Enter, "Esc" on Esc. Empties EntryMode.
std::string TextEntry(int x, int y, int& limit);

}  // namespace tilka::shell
