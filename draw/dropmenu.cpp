// dropmenu.cpp -- following the pointer over an open drop-down.
#include "draw/dropmenu.h"

#include "shell/menus.h"
#include "shell/screen/screen.h"

namespace tilka::draw {

// Polls the pointer in an endless loop, highlights the first item whose band holds MouseY, and
// ends on a press or once the pointer is outside the drop-down.
int TrackMenu(std::span<const MenuItem> items) {
  using screen::MouseButtons;
  using screen::MouseX;
  using screen::MouseY;
  for (;;) {
    screen::MouseStatus();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const MenuItem& item = items[i];
      if (MouseY < item.top || MouseY > item.bottom) continue;
      shell::HighlightItem(item.label, item.x, item.y);
      if (MouseButtons == 1) return static_cast<int>(i);
      break;
    }
    const bool outside = MouseX < shell::DropLeft || MouseX > shell::DropLeft + 78 || MouseY < 11 ||
                         MouseY > shell::DropBottom;
    // A press between bands, such as MouseY 45 in the File menu, matches no item and ends with -1.
    if (outside || MouseButtons == 1) return -1;
  }
}

}  // namespace tilka::draw
