// tilka_main.cpp -- the window program: the suite on the SDL2 backend.
#include "shell/startup.h"

int main() { return tilka::shell::RunSuite(); }
