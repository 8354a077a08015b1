// suite_tools.h -- the table of the editors' entry points that the programs hand to the
// shell at start-up.
#pragma once

#include "shell/tools.h"

namespace tilka::app {

// Every editor and utility of the suite, with its start-value reset and its parts of
// the file commands.
shell::ToolTable SuiteTools();

// Puts SuiteTools() in force (shell::Tools); called by each program before RunSuite.
void InstallSuiteTools();

}  // namespace tilka::app
