// helpmenu.h -- the tile editor's Help menu: restoring the screen, the help page and the
// About box.
#pragma once

namespace tilka::draw {

// Opens the Help drop-down and runs the item chosen.
void HelpMenu();

}  // namespace tilka::draw
