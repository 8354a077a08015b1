// state.cpp -- the shell's shared values as at program start.
#include "shell/state.h"

#include "shell/entry.h"
#include "shell/fade.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/text.h"

namespace tilka::shell {

void ResetProgramValues() {
  StashBuffer.assign(1, 0);
  BgTile.assign(kBgTileWords, 0);
  for (auto& e : PalArray) e.fill(0);
  UiFont.fill(0);
  EditFont.fill(0);
  MenuBars.fill("");
  MenuItems.fill("");
  DropLeft = DropBottom = 0;
  MenuState = 0;
  LastError.clear();
  EntryMode.clear();
  ChosenFile.clear();
}

}  // namespace tilka::shell
