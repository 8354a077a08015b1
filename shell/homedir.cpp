// homedir.cpp -- the start-up directory.
#include "shell/homedir.h"

namespace tilka::shell {

std::string HomeDir;

}  // namespace tilka::shell
