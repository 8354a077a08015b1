// entry.cpp -- the one text field: typed keys drawn in the bitmap font, Backspace,
// Enter and Esc, and the character sets of the entry modes.
#include "shell/entry.h"

#include <cstdlib>

#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::shell {

std::string ChosenFile;

namespace {

constexpr int kFieldText = 1;

bool IsLetterOrDigit(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether the field takes a key whose first character has code c. Extended keys start
// with 0 and so are never taken.
bool Accepted(int c, bool textMode) {
  if (textMode) return (c >= 32 && c <= 122) || c == 126;
  if (EntryMode == "Sourcer") return IsLetterOrDigit(c);
  if (EntryMode == "DirList") return IsLetterOrDigit(c) || c == '*' || c == '.';
  return false;  // any other mode selects no set
}

}  // namespace

std::string TextEntry(int x, int y, int& limit) {
  std::string& text = ChosenFile;
  const bool textMode = limit < 0;
  limit = std::abs(limit);
  int count = 0;
  text.clear();
  std::string k;
  do {
    k = WaitForKey();
    if (k == screen::kKeyBackspace) {
      screen::FillBox(x, y, x + 6 * count + 6, y + 8, kPanelFace);
      if (count > 0) --count;
      text.resize(static_cast<std::size_t>(count));
      DrawText(text, x, y, kFieldText);
    } else if (count < limit && Accepted(static_cast<unsigned char>(k[0]), textMode)) {
      text += k;
      ++count;
      screen::FillBox(x, y, x + 6 * count, y + 8, kPanelFace);
      DrawText(text, x, y, kFieldText);
    }
  } while (k != screen::kKeyEnter && k != screen::kKeyEsc);
  EntryMode.clear();
  return k == screen::kKeyEsc ? std::string("Esc") : text;
}

}  // namespace tilka::shell
