// shapes.cpp -- lines, boxes and circles by two clicks on the grid.
#include "draw/shapes.h"

namespace tilka::draw {

void LineTool() {}
void BoxTool() {}
void CircleTool() {}
int RegionAt(int, int) { return 3; }

}  // namespace tilka::draw
