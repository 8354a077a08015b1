// clipboard.h -- the Edit menu: undo, cut, copy, paste and transparent paste.
#pragma once

namespace tilka::draw {

// Opens the Edit drop-down and runs the chosen command.
void EditMenu();

}  // namespace tilka::draw
