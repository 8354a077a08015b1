// help.h -- the help pages of the three editors.
#pragma once

#include <string_view>

namespace tilka::shell {

// toolName "Tilka Draw", "Glyphsmith" or "Map Maker" (two pages); any key turns the
// page or closes the box, and the screen under it is restored.
void ShowHelp(std::string_view toolName);

}  // namespace tilka::shell
