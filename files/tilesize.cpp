// tilesize.cpp -- the shared tile size.
#include "files/tilesize.h"

namespace tilka::files {

std::int16_t Sizex = 16, Sizey = 16;

}  // namespace tilka::files
