// startup.h -- start-up, the main screen and its loop, and switching to a tool.
#pragma once

#include <string>

namespace tilka::shell {

// The current directory at start-up, absolute; the suite's own files are read there.
extern std::string HomeDir;

// The "Changing to" box, the fade out and the call of the tool with this name.
void ChangeTool(const std::string& toolName);

// Runs the suite from start-up to its end; returns the exit status (0, or 1 after a
// fatal message).
int RunSuite();

}  // namespace tilka::shell
