// shapes.h -- lines, boxes and circles drawn by two clicks on the grid.
#pragma once

namespace tilka::draw {

// Each reads ToolName for its form ("Line"/"Line2", "Box"/"BoxFill",
// "Circle"/"CircleFill").
void LineTool();
void BoxTool();
void CircleTool();
// Where a click lies: 0 the grid, 1 the colour bar, 2 the tool buttons, 3 elsewhere.
int RegionAt(int x, int y);

}  // namespace tilka::draw
