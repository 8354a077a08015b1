// freehand.h -- what a press held on the grid does: pen, eraser, whole-tile fill and
// the colour picker; and the colour replacement.
#pragma once

namespace tilka::draw {

// One drawing step of the current freehand tool, repeated while a button is held.
void PenStroke();
// Erases 2 x 2 cells at a time in RightColor while the left button is held.
void EraseStroke();
// Fills the whole tile with the colour of the button.
void FillTile();
// Takes the colour under the pointer as left or right colour.
void DropColor();
// Replaces every pixel of one colour, clicked on the screen, by another.
void ReplaceColor();

}  // namespace tilka::draw
