// tilka_main.cpp -- the window program: the suite on the SDL2 backend.
#include "app/suite.h"

int main() { return tilka::app::RunSuite(); }
