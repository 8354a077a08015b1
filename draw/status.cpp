// status.cpp -- the tile editor's status line.
#include "draw/status.h"

#include <filesystem>
#include <system_error>

#include "draw/editor.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::draw {

std::string CurrentDirectory() {
  std::error_code ec;
  const auto dir = std::filesystem::current_path(ec);
  // The error_code overload reports a vanished directory without throwing; the empty string then
  // makes PathInCurrentDirectory return the bare name.
  return ec ? std::string() : dir.string();
}

std::string PathInCurrentDirectory(const std::string& name) {
  std::string dir = CurrentDirectory();
  if (dir.empty()) return name;
  if (dir.back() != '/') dir += '/';
  return dir + name;
}

void DrawStatusLine(const std::string& text) {
  shell::DrawPanel(0, 159, 245, 169, shell::kRaised);
  shell::DrawText(shell::FittedEnd(text, kStatusChars), 5, 161, 1);
}

void RedrawEditorScreen() {
  // Copied before the redraw, since DrawEditorScreen may put the start-up directory in StatusPath.
  const std::string kept = StatusPath;
  DrawEditorScreen();
  StatusPath = kept;
  DrawStatusLine(StatusPath);
}

void RepaintAroundWorkBlock() {
  shell::DrawBackdrop(4);
  RedrawEditorScreen();
  DrawGrid();
  // The preview must be filled before RefreshGrid, which paints the grid cells from the preview's
  // pixels, not from WorkBlock.
  PutPreview(WorkBlock);
  RefreshGrid();
  screen::MouseShow();
}

}  // namespace tilka::draw
