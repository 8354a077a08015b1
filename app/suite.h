// suite.h -- the suite itself: start-up, the main screen and its loop, and switching to
// a tool.
#pragma once

#include <functional>
#include <string>

namespace tilka::app {

// Every editor's start values and the tile browser's mask, as every rebuild of the main
// screen puts them back: no editor keeps its settings from one visit to the next.
void ResetStartValues();

// The "Changing to" box, the fade out and the call of the tool with this name.
void ChangeTool(const std::string& toolName);

// Runs the suite from start-up to its end; returns the exit status (0, or 1 after a
// fatal message).
int RunSuite();

// Called, when set, just before the main screen starts a tool (with its name, as
// ChangeTool takes it) or a Utility item (with its kind); lets a test driver count the
// visits. Empty in the programs.
extern std::function<void(const std::string& name)> ToolStarting;

}  // namespace tilka::app
