// filemenu.h -- the tile editor's File menu: a new tile, loading and saving, leaving.
#pragma once

namespace tilka::draw {

// Opens the File drop-down and runs the item chosen; "Exit Draw" sets MenuState 2.
void FileMenu();

}  // namespace tilka::draw
