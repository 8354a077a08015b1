// changedir.cpp -- the change-directory dialog.
#include "draw/changedir.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "draw/editor.h"
#include "draw/status.h"
#include "shell/entry.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::draw {

// Saves the screen under the box, asks for the path, puts the screen back and only then acts on
// the entry, so that an error message or a cancel finds the dialog already gone.
void ChangeDirDialog() {
  screen::MouseHide();
  shell::ScreenStash(50, 60, 260, 130, "get");
  int x1 = 50, y1 = 60, x2 = 260, y2 = 130;
  shell::ZoomBox(x1, y1, x2, y2);
  shell::DrawPanel(50, 60, 260, 130, shell::kRaised);
  shell::DrawText("New Directory", -1, 63, 4);
  shell::DrawPanel(60, 74, 250, 84, shell::kSunkenOutline);
  shell::DrawText("Current Directory", -1, 87, 4);
  shell::DrawPanel(60, 97, 250, 107, shell::kSunkenOutline);
  shell::DrawText(shell::FittedEnd(StatusPath, kDialogPathChars), 62, 99, 1);
  int limit = -31;
  const std::string typed = shell::TextEntry(62, 75, limit);
  shell::ScreenStash(50, 60, 0, 0, "put");
  screen::MouseShow();
  if (typed == "Esc") {
    screen::MouseHide();
    return;
  }
  // Set before the attempt, so that ShowError has the right message to show if it fails.
  shell::LastError = "NoDir";
  std::error_code ec;
  // An empty entry is given an error by hand and so takes the same path as a bad directory. The
  // current_path overload used below reports failure through ec instead of throwing.
  if (typed.empty())
    ec = std::make_error_code(std::errc::no_such_file_or_directory);
  else
    std::filesystem::current_path(typed, ec);
  // Only a directory now in force goes on the status line: the next save lands where
  // it says.
  if (ec)
    shell::ShowError();
  else
    StatusPath = typed;
  screen::MouseHide();
  DrawStatusLine(StatusPath);
  screen::MouseShow();
  screen::MouseShow();
}

}  // namespace tilka::draw
