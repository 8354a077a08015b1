// status.h -- the tile editor's status line: the directory in force and the tile file
// last loaded or saved, kept on the screen when the editor is redrawn in a visit.
#pragma once

#include <cstddef>
#include <string>

namespace tilka::draw {

// The current directory as the status line writes it ("" when it is gone).
std::string CurrentDirectory();
// The current directory and `name` joined by one separator (none after the root).
std::string PathInCurrentDirectory(const std::string& name);
// Characters of a path that fit the status line and the directory dialog's field.
constexpr std::size_t kStatusChars = 39;
constexpr std::size_t kDialogPathChars = 31;
// The status line panel with `text` on it, shortened to fit. The caller hides the pointer.
void DrawStatusLine(const std::string& text);
// DrawEditorScreen for a redraw in the middle of a visit: the status line goes on
// showing StatusPath instead of the start-up directory.
void RedrawEditorScreen();
// The whole editor drawn again on its backdrop around the tile in WorkBlock, which goes
// back into the preview and the grid; the pointer shown at the end.
void RepaintAroundWorkBlock();

}  // namespace tilka::draw
