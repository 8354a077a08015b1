// overlay.cpp -- the fatal page's lines, for the backends that show the display.
#include "shell/screen/overlay.h"

namespace tilka::screen::backend {

// Splits the printed text at newlines, wraps each piece to the page width and keeps the newest
// rows, so ForEachTextPageInk stays inside the page.
std::vector<std::string> TextPageLines() {
  const std::string& text = TextPage();
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (line.size() > std::size_t(kTextColumns)) {
      // Searching from index 80 lets a blank just after 80 characters end a full line; that blank
      // is dropped, while a hard cut loses nothing.
      const std::size_t cut = line.rfind(' ', std::size_t(kTextColumns));
      if (cut == std::string::npos || cut == 0) {
        lines.push_back(line.substr(0, std::size_t(kTextColumns)));
        line.erase(0, std::size_t(kTextColumns));
      } else {
        lines.push_back(line.substr(0, cut));
        line.erase(0, cut + 1);
      }
    }
    lines.push_back(line);
    start = end + 1;
  }
  if (lines.size() > std::size_t(kTextRows)) lines.erase(lines.begin(), lines.end() - kTextRows);
  return lines;
}

}  // namespace tilka::screen::backend
