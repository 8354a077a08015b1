// fontpreview.h -- a line of typed text drawn in the font being edited.
#pragma once

namespace tilka::font {

// Opened from the File menu, whose drop-down it closes; restores the screen under it.
void FontPreview();

}  // namespace tilka::font
