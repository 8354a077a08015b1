// fonteditor.h -- Glyphsmith, the editor of 8 x 8 bitmap fonts.
#pragma once

namespace tilka::font {

// The tool: a new, empty font, edited until the user leaves.
void FontEditor();
// The font editor's start values, put back by every rebuild of the main screen: the
// cursor at 0, 0.
void ResetFontStartValues();
// After a font was loaded: "A" becomes the character shown, its grid redrawn.
void ShowLoadedFont();

}  // namespace tilka::font
