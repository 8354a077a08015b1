// homedir.h -- the start-up directory, where the suite's own files are read.
#pragma once

#include <string>

namespace tilka::shell {

// The current directory at start-up, absolute; set by RunSuite.
extern std::string HomeDir;

}  // namespace tilka::shell
