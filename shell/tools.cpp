// tools.cpp -- the table of the editors' entry points.
#include "shell/tools.h"

namespace tilka::shell {

ToolTable Tools;

}  // namespace tilka::shell
