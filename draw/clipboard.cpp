// clipboard.cpp -- the Edit menu: undo, cut, copy, paste and transparent paste.
#include "draw/clipboard.h"

namespace tilka::draw {

void EditMenu() {}

}  // namespace tilka::draw
