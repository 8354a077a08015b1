// addcode.cpp -- the code generator's screens and its one write of the target.
#include "codeadd/addcode.h"

#include <filesystem>
#include <system_error>

#include "browser/browser.h"
#include "codeadd/explanations.h"
#include "codeadd/source.h"
#include "codeadd/templates.h"
#include "codeadd/wallpaper.h"
#include "formats/safewrite.h"
#include "formats/textnumbers.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/startup.h"
#include "shell/text.h"

namespace tilka::codeadd {

namespace {

namespace fs = std::filesystem;

constexpr const char* kEsc = "\x1b";
// The error code for a target that cannot be read or written: the save failure's box.
constexpr const char* kWriteFailed = "BadFile";

// The frame that the explanation and the wallpaper chooser are drawn in.
void DrawFrame() {
  screen::MouseHide();
  shell::ScreenStash(50, 50, 255, 150, "get");
  shell::DrawPanel(50, 50, 255, 150, 0);
  shell::DrawPanel(52, 52, 253, 148, 1);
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
  shell::ScreenStash(50, 40, 0, 0, "put");
  shell::ScreenStash(60, 50, 260, 70, "get");
  shell::DrawPanel(60, 50, 260, 70, 0);
  shell::DrawPanel(62, 52, 258, 68, 1);
  shell::DrawText("+Sorry! This is a Binary File", -1, 55, 251);
  shell::WaitForKey();
  shell::ScreenStash(60, 50, 0, 0, "put");
}

enum class Outcome { Done, Again };

// One pass from the explanation to the written target. Again: back to the explanation.
Outcome GenerateOnce(const std::string& kind, const CodeTemplate& code) {
  DrawFrame();
  DrawExplanation(kind);
  if (shell::WaitForKey() == kEsc) return Outcome::Done;
  std::string mask = "*.bas";
  browser::FileBrowser(mask);
  std::string& target = browser::ChosenFile;
  std::string bytes;
  if (target == "Esc" || target.empty() || CheckTarget(target, bytes) == 1) {
    target.clear();
    return Outcome::Again;
  }
  const auto source = SourceWithCode(bytes, code);
  if (!source || !formats::WriteFileReplacing(target, *source)) {
    // The target keeps every byte it had; the user may choose another one.
    ShowFailure();
    target.clear();
    return Outcome::Again;
  }
  return Outcome::Done;
}

}  // namespace

int CheckTarget(const std::string& fileName, std::string& bytes) {
  std::error_code ec;
  const auto status = fs::status(fileName, ec);
  std::optional<std::string> content;
  if (status.type() == fs::file_type::not_found)
    content.emplace();  // a new source
  else if (fs::is_regular_file(status))
    content = formats::ReadWholeFile(fileName);
  if (!content) {
    // A directory, a device, or a file that cannot be read.
    ShowFailure();
    return 1;
  }
  if (IsBinarySource(*content)) {
    ShowBinaryRefusal();
    return 1;
  }
  bytes = std::move(*content);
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
