// tools.h -- the editors' entry points. The shell, the file commands and the browser
// never include an editor; the programs' start-up hands them this table instead.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tilka::shell {

struct ToolTable {
  // The Window menu's tools, called by ChangeTool; each draws its screen, fades in and
  // returns when the user leaves it.
  std::function<void()> tileEditor;  // "Tilka Draw"
  std::function<void()> fontEditor;  // "Glyphsmith"
  std::function<void()> mapEditor;   // "Map Maker"
  // The Utility items: kind "Sprite", "Font", "Map", "Pal", "Fade" or "Wallpaper". It
  // closes the Utility drop-down itself.
  std::function<void(const std::string& kind)> addCode;
  // Called by MenuInit on every rebuild: each editor puts its start values back.
  std::vector<std::function<void()>> resetStartValues;
  // Called when the program starts: each editor's values that live for a whole run
  // (a clipboard, the loaded sheet) begin empty.
  std::vector<std::function<void()>> resetProgramStart;

  // The editors' parts of FileCommand, for the screens that show what a command did.
  std::function<void()> colourReadout;  // after "LP" and "SP": the tile editor's read-out
  std::function<void()> fontLoaded;     // after "LF": "A" current, its grid redrawn
  std::function<void()> mapLoaded;      // after "LM": the map view redrawn
  std::function<void()> loadTile;       // the body of "LT" after the common start
  std::function<void()> saveTile;       // the body of "ST" after the common start
};

// The table in force; empty entries do nothing. Set once by the program's start-up,
// before RunSuite.
extern ToolTable Tools;

}  // namespace tilka::shell
