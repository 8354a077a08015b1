// browser.cpp -- the file dialog: a mask field, the file and directory lists with their
// scroll buttons, the current directory, and the choice it returns in ChosenFile.
#include "browser/browser.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "formats/listing.h"
#include "shell/entry.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::browser {

std::string TileMask = "*.til";

void ResetTileMask() { TileMask = "*.til"; }
std::vector<std::string> FileNames;
std::vector<std::string> DirNames;
std::int16_t FileTop = 0;
std::int16_t DirTop = 0;

namespace {

namespace fs = std::filesystem;
using shell::DrawPanel;
using shell::DrawText;
using shell::kPanelFace;

// The dialog's colours.
constexpr int kMaskColour = 1;
constexpr int kFileColour = 4;
constexpr int kDirColour = 239;
constexpr int kPathColour = 128;
constexpr int kFrameColour = 227;

constexpr int kFileRows = 7;
constexpr int kDirRows = 9;
constexpr int kDirPage = 8;

// Characters that fit the mask field and the status line.
constexpr std::size_t kMaskChars = 14;
constexpr std::size_t kPathChars = 35;

struct Rect {
  int x1, y1, x2, y2;
};
constexpr Rect kMaskField{60, 50, 150, 60};
constexpr Rect kFileList{60, 70, 150, 140};
constexpr Rect kDirList{160, 50, 260, 140};
constexpr Rect kStatusLine{52, 147, 268, 157};
// What a scroll clears of each list.
constexpr Rect kFileClear{61, 71, 142, 139};
constexpr Rect kDirClear{161, 51, 252, 139};
// Right of the directory rows: the scroll buttons, the list's edge and the dialog's
// face, which long names run over. Kept as first drawn and put back before the rows
// are written, so that no part of a name stays behind after a scroll.
constexpr Rect kDirMargin{253, 51, 269, 139};

struct Button {
  Rect box;
  const char* glyph;
  int glyphX, glyphY, colour;
};
constexpr Button kButtons[] = {
    {{143, 71, 149, 77}, "^", 144, 72, 1},       // file line up
    {{143, 78, 149, 84}, "^", 144, 79, 129},     // file page up
    {{143, 126, 149, 132}, "&", 144, 126, 129},  // file page down
    {{143, 133, 149, 139}, "&", 144, 133, 1},    // file line down
    {{253, 51, 259, 57}, "^", 254, 52, 1},       // directory line up
    {{253, 58, 259, 64}, "^", 254, 59, 129},     // directory page up
    {{253, 126, 259, 132}, "&", 254, 126, 129},  // directory page down
    {{253, 133, 259, 139}, "&", 254, 133, 1},    // directory line down
};

// The scroll buttons' hit areas (bounds exclusive), tested in this order.
struct Arrow {
  int xMin, xMax, yMin, yMax;
  bool files;
  int step;
};
constexpr Arrow kArrows[] = {
    {142, 150, 77, 85, true, -7},    // file page up
    {142, 150, 125, 133, true, 7},   // file page down
    {252, 260, 125, 133, false, 8},  // directory page down
    {252, 260, 57, 65, false, -8},   // directory page up
    {142, 150, 70, 78, true, -1},    // file line up
    {142, 150, 132, 140, true, 1},   // file line down
    {252, 260, 132, 140, false, 1},  // directory line down
    {252, 260, 50, 58, false, -1},   // directory line up
};

int fileCount = 0;  // files listed
int dirCount = 0;   // directories listed + 2
screen::WordArray dirMargin;

int ShownFiles() { return std::min(kFileRows, fileCount); }
int ShownDirs() { return std::min(kDirRows, dirCount); }

bool Inside(int x, int y, int xMin, int xMax, int yMin, int yMax) {
  return x > xMin && x < xMax && y > yMin && y < yMax;
}

std::string CurrentDirectory() {
  std::error_code ec;
  fs::path dir = fs::current_path(ec);
  return ec ? std::string() : dir.string();
}

// A listing or a directory change failed: the error box for the code in force. The
// dialog goes on, so the caller's error flag is left as it was; and as this is no
// suite file, the fatal "LostFile" shows as an invalid directory.
void ReportFailure() {
  const std::string code = shell::LastError;
  const std::int16_t state = shell::MenuState;
  if (code == "LostFile") shell::LastError = "NoDir";
  shell::ShowError();
  shell::LastError = code;
  shell::MenuState = state;
}

// Reads the current directory into the lists. False when it cannot be read; the lists
// are then those of an empty directory.
bool ReadLists(const std::string& mask) {
  const formats::Listing listing = formats::ScanDirectory(".", mask);
  fileCount = static_cast<int>(listing.files.size());
  FileNames.assign(1, std::string());
  FileNames.insert(FileNames.end(), listing.files.begin(), listing.files.end());
  FileNames.emplace_back();
  if (fileCount == 0) FileNames[1] = ".";
  dirCount = static_cast<int>(listing.dirs.size()) + 2;
  DirNames.assign({std::string(), std::string("..")});
  DirNames.insert(DirNames.end(), listing.dirs.begin(), listing.dirs.end());
  DirNames.resize(static_cast<std::size_t>(dirCount) + 2);
  FileTop = DirTop = 0;
  return !listing.error;
}

void WriteFileRows() {
  for (int i = 1; i <= ShownFiles(); ++i)
    DrawText(formats::ShortFileName(FileNames[static_cast<std::size_t>(FileTop + i)]), 62, 10 * i + 62,
             kFileColour);
}

void WriteDirRows() {
  screen::PutBlock(kDirMargin.x1, kDirMargin.y1, dirMargin, 0, screen::Action::Pset);
  for (int i = 1; i <= ShownDirs(); ++i)
    DrawText(formats::ShortDirName(DirNames[static_cast<std::size_t>(DirTop + i)]), 162, 10 * i + 42,
             kDirColour);
}

void WriteMask(const std::string& mask) {
  DrawText(mask.substr(0, kMaskChars), kMaskField.x1 + 1, kMaskField.y1 + 2, kMaskColour);
}

// The panels, the buttons, the mask, the current directory and the rows of the lists.
void DrawDialog(const std::string& mask) {
  screen::MouseHide();
  for (const Rect& r : {kMaskField, kFileList, kDirList, kStatusLine})
    DrawPanel(r.x1, r.y1, r.x2, r.y2, shell::kSunken);
  for (const Button& b : kButtons) DrawPanel(b.box.x1, b.box.y1, b.box.x2, b.box.y2, shell::kRaised);
  WriteMask(mask);
  for (const Button& b : kButtons) DrawText(b.glyph, b.glyphX, b.glyphY, b.colour);
  DrawText(shell::FittedEnd(CurrentDirectory(), kPathChars), kStatusLine.x1 + 2, kStatusLine.y1 + 2,
           kPathColour);
  if (dirMargin.empty())
    screen::CaptureBlock(kDirMargin.x1, kDirMargin.y1, kDirMargin.x2, kDirMargin.y2, dirMargin, 0);
  WriteFileRows();
  WriteDirRows();
  screen::MouseShow();
}

// Builds the dialog for the current directory. When it cannot be read the error box
// shows, and the dialog goes back to `previous` if one is given.
void BuildDialog(const std::string& mask, const fs::path* previous = nullptr) {
  if (!ReadLists(mask)) {
    ReportFailure();
    std::error_code ec;
    if (previous) fs::current_path(*previous, ec);
    if (previous && !ec && !ReadLists(mask)) ReportFailure();
  }
  DrawDialog(mask);
}

void Scroll(const Arrow& arrow) {
  screen::MouseHide();
  const Rect& clear = arrow.files ? kFileClear : kDirClear;
  screen::FillBox(clear.x1, clear.y1, clear.x2, clear.y2, kPanelFace);
  std::int16_t& top = arrow.files ? FileTop : DirTop;
  int value = top + arrow.step;
  if (arrow.step > 0) value = std::min(value, arrow.files ? fileCount - kFileRows : dirCount - kDirPage);
  top = static_cast<std::int16_t>(std::max(value, 0));
  screen::MouseShow();
  if (arrow.files)
    WriteFileRows();
  else
    WriteDirRows();
}

void EnterDirectory(const std::string& entry) {
  if (entry.empty()) return;  // the empty rows below the list name no directory
  const std::string current = CurrentDirectory();
  std::string target;
  if (current.empty())
    target = entry;  // the current directory is gone; try the name as it stands
  else if (current == "/") {
    if (entry == "..") return;  // nothing above the root
    target = current + entry;
  } else {
    target = current + "/" + entry;
  }
  std::error_code ec;
  fs::current_path(target, ec);
  if (ec) ReportFailure();
}

enum class Next { Stay, Close };

// The mask field: a new mask lists again, a name closes the dialog with it.
Next EditMask(std::string& mask) {
  screen::MouseHide();
  screen::FillBox(kMaskField.x1 + 1, kMaskField.y1 + 1, kMaskField.x2 - 1, kMaskField.y2 - 1, kPanelFace);
  screen::DrawBox(kMaskField.x1 - 1, kMaskField.y1 - 1, kMaskField.x2 + 1, kMaskField.y2 + 1, kFrameColour);
  shell::EntryMode = "DirList";
  int limit = 13;
  shell::ChosenFile = shell::TextEntry(62, 51, limit);
  if (shell::ChosenFile.starts_with("*.")) {
    mask = shell::ChosenFile;
    TileMask = shell::ChosenFile;
    BuildDialog(mask);
    return Next::Stay;
  }
  if (shell::ChosenFile.empty() || shell::ChosenFile == "Esc") {
    // Nothing typed: the frame goes, and the field shows the mask in force again.
    screen::DrawBox(kMaskField.x1 - 1, kMaskField.y1 - 1, kMaskField.x2 + 1, kMaskField.y2 + 1, kPanelFace);
    screen::FillBox(kMaskField.x1 + 1, kMaskField.y1 + 1, kMaskField.x2 - 1, kMaskField.y2 - 1, kPanelFace);
    WriteMask(mask);
    screen::MouseShow();
    return Next::Stay;
  }
  // A file name typed by the user; typed in another case, it means the one file of
  // the directory whose name differs only in case.
  std::error_code ec;
  shell::ChosenFile = formats::TypedFileName(fs::current_path(ec), shell::ChosenFile);
  return Next::Close;
}

// A left press at the pointer.
Next Press(std::string& mask) {
  const int x = screen::MouseX, y = screen::MouseY;
  if (Inside(x, y, kMaskField.x1, kMaskField.x2, kMaskField.y1, kMaskField.y2)) return EditMask(mask);
  for (const Arrow& arrow : kArrows)
    if (Inside(x, y, arrow.xMin, arrow.xMax, arrow.yMin, arrow.yMax)) {
      Scroll(arrow);
      return Next::Stay;
    }
  if (Inside(x, y, 60, 143, 70, 140)) {
    const int k = (y - 71) / 10;
    const int index = FileTop + 1 + k;
    if ((y - 71) % 10 <= 6 && index <= fileCount + 1 && ClickFileEntry(index, 71 + 10 * k))
      return Next::Close;
    return Next::Stay;
  }
  if (Inside(x, y, 160, 253, 50, 140)) {
    const int k = (y - 51) / 10;
    const int index = DirTop + 1 + k;
    if ((y - 51) % 10 <= 6 && index <= dirCount + 1) {
      std::error_code ec;
      const fs::path before = fs::current_path(ec);
      if (ClickDirEntry(index, 51 + 10 * k)) {
        // One press enters one directory: the new list waits for the button to go up.
        while (screen::MouseButtons & 1) screen::MouseStatus();
        const bool moved = !ec && CurrentDirectory() != before.string();
        BuildDialog(mask, moved ? &before : nullptr);
      }
    }
  }
  return Next::Stay;
}

}  // namespace

bool ClickFileEntry(int index, int rowY) {
  if (index < 1 || static_cast<std::size_t>(index) >= FileNames.size()) return false;
  const std::string& entry = FileNames[static_cast<std::size_t>(index)];
  shell::HighlightItem(formats::ShortFileName(entry), 61, rowY);
  if (screen::MouseButtons == 1) {
    shell::ChosenFile = entry;
    return !(shell::ChosenFile == "bgtile.til" || shell::ChosenFile == ".");
  }
  // The pointer left the entry (or another button was down): nothing is chosen.
  screen::MouseHide();
  screen::FillBox(kFileClear.x1, rowY, kFileClear.x2, rowY + 8, kPanelFace);
  DrawText(formats::ShortFileName(entry), 62, rowY + 1, kFileColour);
  screen::MouseShow();
  return false;
}

bool ClickDirEntry(int index, int rowY) {
  if (index < 1 || static_cast<std::size_t>(index) >= DirNames.size()) return false;
  const std::string& entry = DirNames[static_cast<std::size_t>(index)];
  shell::HighlightItem(formats::ShortDirName(entry), 161, rowY);
  if (screen::MouseButtons == 1) {
    EnterDirectory(entry);
    return true;
  }
  screen::MouseHide();
  screen::FillBox(kDirClear.x1, rowY, kDirClear.x2, rowY + 8, kPanelFace);
  WriteDirRows();  // also takes away what the highlighted name left right of the list
  screen::MouseShow();
  return false;
}

void FileBrowser(std::string& mask) {
  screen::MouseHide();
  shell::ScreenStash(kDialogLeft, kDialogTop, kDialogRight, kDialogBottom, "get");
  int x1 = kDialogLeft, y1 = kDialogTop, x2 = kDialogRight, y2 = kDialogBottom;
  shell::ZoomBox(x1, y1, x2, y2);
  DrawPanel(kDialogLeft, kDialogTop, kDialogRight, kDialogBottom, shell::kRaised);
  dirMargin.clear();
  BuildDialog(mask);
  for (;;) {
    screen::MouseStatus();
    if (screen::MouseButtons == 1 && Press(mask) == Next::Close) break;
    screen::MouseShow();
    shell::Delay(0.125f);
    if (screen::ReadKey() == screen::kKeyEsc) {
      shell::ChosenFile = "Esc";
      break;
    }
  }
  FileNames.clear();
  DirNames.clear();
  fileCount = dirCount = 0;
  shell::ScreenStash(kDialogLeft, kDialogTop, kDialogRight, kDialogBottom, "put");
  screen::MouseShow();
}

}  // namespace tilka::browser
