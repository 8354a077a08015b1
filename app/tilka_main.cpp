// tilka_main.cpp -- the window program: the suite on the SDL2 backend.
#include "app/suite_tools.h"
#include "shell/startup.h"

int main() {
  tilka::app::InstallSuiteTools();
  return tilka::shell::RunSuite();
}
