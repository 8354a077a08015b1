// suite_tools.cpp -- which routine of which editor stands behind each entry point.
#include "app/suite_tools.h"

namespace tilka::app {

shell::ToolTable SuiteTools() {
  shell::ToolTable t;
  return t;
}

void InstallSuiteTools() { shell::Tools = SuiteTools(); }

}  // namespace tilka::app
