// changedir.h -- the tile editor's dialog for a new working directory (F9).
#pragma once

namespace tilka::draw {

// Asks for a directory and makes it current; later loads, saves and browsers start
// there and the status line shows it. A directory that cannot be entered shows
// "Invalid Directory" and leaves the directory and the status line as they were.
void ChangeDirDialog();

}  // namespace tilka::draw
