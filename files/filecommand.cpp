// filecommand.cpp -- FileCommand's common start, the browser step and the start of a load.
#include "files/filecommand.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "browser/browser.h"
#include "shell/entry.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::files {

void BrowserStep(std::string& mask) {
  browser::FileBrowser(mask);
  shell::ScreenStash(50, 40, 0, 0, "put");
  screen::MouseHide();
}

bool Cancelled(bool strict) {
  const std::string& name = shell::ChosenFile;
  if (name == "Esc") return true;
  return strict && (name.empty() || shell::MenuState == 1);
}

bool ChosenFileReadable() {
  std::error_code ec;
  std::ifstream in(shell::ChosenFile, std::ios::binary);
  if (!in || std::filesystem::is_directory(shell::ChosenFile, ec)) shell::ShowError();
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
      body.run();
      break;
    }
  screen::MouseShow();
}

}  // namespace tilka::files
