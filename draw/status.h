// status.h -- the tile editor's status line: the directory in force and the tile file
// last loaded or saved.
#pragma once

#include <string>

namespace tilka::draw {

// The current directory as the status line writes it ("" when it is gone).
std::string CurrentDirectory();
// The current directory and `name` joined by one separator (none after the root).
std::string PathInCurrentDirectory(const std::string& name);
// The status line panel with `text` on it. The caller hides the pointer.
void DrawStatusLine(const std::string& text);
// DrawEditorScreen for a redraw in the middle of a visit: the status line goes on
// showing StatusPath instead of the start-up directory.
void RedrawEditorScreen();

}  // namespace tilka::draw
