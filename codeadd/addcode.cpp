// addcode.cpp -- the code generator's screens and its one write of the target.
#include "codeadd/addcode.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "browser/browser.h"
#include "codeadd/explanations.h"
#include "codeadd/source.h"
#include "codeadd/templates.h"
#include "codeadd/wallpaper.h"
#include "files/savefile.h"
#include "formats/fileread.h"
#include "shell/colours.h"
#include "shell/entry.h"
#include "shell/homedir.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::codeadd {

namespace {

namespace fs = std::filesystem;

// The error code for a target that cannot be read or written: the save failure's box.
constexpr const char* kWriteFailed = "BadFile";

// The frame that the explanation and the wallpaper chooser are drawn in.
void DrawFrame() {
  screen::MouseHide();
  shell::ScreenStash(50, 50, 255, 150, "get");
  shell::DrawPanel(50, 50, 255, 150, shell::kRaised);
  shell::DrawPanel(52, 52, 253, 148, shell::kSunkenOutline);
}

void DrawExplanation(const std::string& kind) {
  shell::DrawText("Utility Version 2", -1, 55, 28);
  for (const ExplanationLine& line : ExplanationFor(kind))
    shell::DrawText(line.text, line.x, line.y, line.colour);
  shell::DrawText("Press any key to continue", -1, 140, 124);
  screen::MouseShow();
}

void ShowFailure() {
  shell::LastError = kWriteFailed;
  shell::MenuState = 0;
  shell::ShowError();
}

// The refusal of a binary source, over the screen the browser left.
void ShowBinaryRefusal() {
  shell::ScreenStash(browser::kDialogLeft, browser::kDialogTop, 0, 0, "put");
  shell::ScreenStash(60, 50, 260, 70, "get");
  shell::DrawPanel(60, 50, 260, 70, shell::kRaised);
  shell::DrawPanel(62, 52, 258, 68, shell::kSunkenOutline);
  shell::DrawText("+Sorry! This is a Binary File", -1, 55, shell::kErrorText);
  shell::WaitForKey();
  shell::ScreenStash(60, 50, 0, 0, "put");
}

enum class Outcome { Done, Again };

// One pass from the explanation to the written target. Again: back to the explanation.
Outcome GenerateOnce(const std::string& kind, const CodeTemplate& code) {
  DrawFrame();
  DrawExplanation(kind);
  if (shell::WaitForKey() == screen::kKeyEsc) return Outcome::Done;
  std::string mask = "*.bas";
  browser::FileBrowser(mask);
  std::string& target = shell::ChosenFile;
  if (target == "Esc" || target.empty() || CheckTarget(target) == 1) {
    target.clear();
    return Outcome::Again;
  }
  bool written = false;
  try {
    written = AppendCode(target, code);
  } catch (const std::bad_alloc&) {
  }
  if (!written) {
    // The target keeps every byte it had; the user may choose another one.
    ShowFailure();
    target.clear();
    return Outcome::Again;
  }
  return Outcome::Done;
}

}  // namespace

// The old bytes are copied a piece at a time, then the code. False when the target cannot
// be read or written, is one of the suite's own files, or has become a binary source since
// it was checked; the target then keeps every byte it had.
bool AppendCode(const std::string& fileName, const CodeTemplate& code) {
  const auto fill = [&](const formats::WriteTarget& file, const formats::ByteSink& put) {
    formats::RegularFile old(file.dir(), file.name());
    std::string last;
    if (old.error() != formats::ReadError::Missing) {
      if (old.error() != formats::ReadError::None) return false;
      for (bool first = true;; first = false) {
        const auto piece = old.Read(formats::kCopyPiece);
        if (!piece || (first && IsBinarySource(*piece))) return false;
        if (piece->empty()) break;
        if (!put(*piece)) return false;
        last = piece->back();
      }
    }
    return put(CodeToAppend(last, code));
  };
  return files::SaveFile(fileName, files::Saved::Source, "", fill);
}

int CheckTarget(const std::string& fileName) {
  // Only the first byte tells the binary form; nothing more is read.
  formats::RegularFile file(fileName);
  std::optional<std::string> first;
  if (file.error() == formats::ReadError::Missing)
    first.emplace();  // a new source
  else if (file.error() == formats::ReadError::None)
    first = file.Read(1);
  if (!first) {
    // A directory, a pipe, a device, or a file that cannot be read.
    ShowFailure();
    return 1;
  }
  if (IsBinarySource(*first)) {
    ShowBinaryRefusal();
    return 1;
  }
  return 0;
}

void AddCode(const std::string& kind) {
  const std::string errorBefore = shell::LastError;
  shell::ScreenStash(56, 0, 0, 0, "put");  // the Utility drop-down
  int x1 = 50, y1 = 50, x2 = 255, y2 = 150;
  shell::ZoomBox(x1, y1, x2, y2);
  if (kind == "Wallpaper") {
    DrawFrame();
    ChooseWallpaper();
  } else if (const CodeTemplate* code = TemplateFor(kind)) {
    while (GenerateOnce(kind, *code) == Outcome::Again) {
    }
    shell::DrawBackdrop(1);
  } else {
    shell::DrawBackdrop(1);
  }
  // The main menu keeps the start-up directory current, wherever the browser went: the
  // next rebuild reads the suite's own files from it.
  std::error_code ec;
  fs::current_path(shell::HomeDir, ec);
  shell::LastError = errorBefore;
}

}  // namespace tilka::codeadd
