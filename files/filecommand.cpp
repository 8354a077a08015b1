// filecommand.cpp -- FileCommand's common start, the browser step and the start of a load.
#include "files/filecommand.h"

#include <new>

#include "browser/browser.h"
#include "formats/fileread.h"
#include "shell/entry.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::files {

void BrowserStep(std::string& mask) {
  browser::FileBrowser(mask);
  shell::ScreenStash(browser::kDialogLeft, browser::kDialogTop, 0, 0, "put");
  screen::MouseHide();
}

bool Cancelled(bool strict) {
  const std::string& name = shell::ChosenFile;
  if (name == "Esc") return true;
  return strict && (name.empty() || shell::MenuState == 1);
}

bool ChosenFileReadable() {
  const formats::RegularFile file(shell::ChosenFile);
  if (file.error() != formats::ReadError::None) shell::ShowError();
  return shell::MenuState != 1;
}

bool ChooseFileToLoad(const char* mask, bool strict) {
  shell::LastError = "NoFile";
  shell::MenuState = 0;
  std::string m = mask;
  BrowserStep(m);
  return !Cancelled(strict) && ChosenFileReadable();
}

void FileCommand(const std::string& command, std::span<const FileCommandBody> bodies) {
  if (command.empty() || command.back() != '|') shell::ScreenStash(3, 0, 0, 0, "put");
  shell::LastError = "BadFile";
  shell::MenuState = 0;
  const std::string letters = shell::Upper(command.substr(0, 2));
  for (const FileCommandBody& body : bodies)
    if (letters == body.letters) {
      // Reads are bounded by what each format holds; should memory still run out, the
      // command fails with the box for the code in force, as any failed step does.
      try {
        body.run();
      } catch (const std::bad_alloc&) {
        shell::ShowError();
      }
      break;
    }
  screen::MouseShow();
}

}  // namespace tilka::files
