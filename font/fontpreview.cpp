// fontpreview.cpp -- the font preview: a text field, then the text in EditFont, plain or
// as fade text when it begins with "+" or "-".
#include "font/fontpreview.h"

#include <string>

#include "shell/entry.h"
#include "shell/panels.h"
#include "shell/text.h"

namespace tilka::font {

void FontPreview() {
  shell::ScreenStash(3, 0, 0, 0, "put");
  shell::ScreenStash(5, 115, 315, 170, "get");
  shell::DrawPanel(5, 115, 315, 170, shell::kRaised);
  shell::DrawText("Type Text to View Font With", -1, 119, 1);
  shell::DrawText("Add - or + to the front to Fade Font", -1, 129, 1);
  shell::DrawPanel(10, 140, 310, 150, shell::kSunkenOutline);
  shell::DrawText("_", 11, 142, 1);
  shell::DrawPanel(10, 155, 310, 165, shell::kSunkenOutline);
  // While typing, a leading "+" or "-" is shown as typed.
  shell::EntryMode = "FontPre";
  int limit = -44;
  const std::string text = shell::TextEntry(17, 141, limit);
  if (text == "Esc") {
    shell::ScreenStash(5, 115, 0, 0, "put");
    return;
  }
  const bool fade = !text.empty() && (text[0] == '+' || text[0] == '-');
  // Any mode but "FontPre": the "|" selects EditFont and the prefixes act.
  shell::EntryMode = "tilka";
  shell::DrawText("|" + text, 11, 156, fade ? 253 : 4);
  shell::WaitForKey();
  shell::ScreenStash(5, 115, 0, 0, "put");
}

}  // namespace tilka::font
