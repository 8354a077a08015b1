// messages.cpp -- the error box and the fatal missing-file message.
#include "shell/messages.h"

#include "shell/colours.h"
#include "shell/entry.h"
#include "shell/homedir.h"
#include "shell/menus.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/screens.h"
#include "shell/text.h"

namespace tilka::shell {

std::string LastError;

std::string ErrorMessage(const std::string& code) {
  if (code == "NoFile") return "-File Not Found";
  if (code == "Unsupported") return "+Palette Not Supported";
  if (code == "TooBig") {
    // Names of up to twelve characters fit the box; a longer one (picked from the
    // browser's list, where long names are kept) shows its end, so that no letter is
    // drawn outside the rectangle that the box puts back.
    constexpr std::size_t kNameRoom = 12;
    return "-" + FittedEnd(shell::ChosenFile, kNameRoom) + " Size out of Range";
  }
  if (code == "NoTile") return "+No Tiles Found";
  if (code == "BadFile") return "+!Bad File Type";
  if (code == "NoDir") return "Invalid Directory";
  if (code == "DiskFull") return "+Disk Full";
  return "";
}

void ShowError() {
  if (LastError.empty()) return;
  Delay(0.125f);
  screen::MouseHide();
  if (LastError == "LostFile") {
    screen::SetScreenMode(screen::Mode::Vga640);
    screen::TextPrint(
        "A file was not found. Please make sure all files are under the " + HomeDir + " directory...", true);
    screen::EndAfterFatalMessage();
  }
  // The box may open over a dialog that has its own rectangle saved; keep that one so
  // the dialog can still put its screen back when it closes.
  const screen::WordArray outerStash = StashBuffer;
  ScreenStash(61, 68, 247, 85, "get");
  DrawPanel(61, 68, 247, 85, kRaised);
  DrawPanel(63, 70, 245, 83, kSunkenOutline);
  DrawText(ErrorMessage(LastError), -1, 73, kErrorText);
  WaitForKey();
  ScreenStash(61, 68, 247, 85, "put");
  StashBuffer = outerStash;
  screen::MouseShow();
  MenuState = 1;
}

}  // namespace tilka::shell
