// fonthistory.h -- the font editor's history: every change of the font's glyphs,
// stepped back with Ctrl+Z and forward with Ctrl+Y.
#pragma once

#include "shell/history.h"

namespace tilka::font {

// The states of the font in this visit; started on entry, recorded after every key and
// File menu command.
extern shell::History FontHistory;

// A new history whose first state is the font as it is now.
void StartFontHistory();
// Records the font as it is now: a new step when a command changed it.
void RecordFont();
// One step back (Ctrl+Z) or forward (Ctrl+Y), drawn at once: the glyph shown, or the
// glyph the step changed when the shown one stayed as it was; nothing at either end.
void StepFontBack();
void StepFontForward();

}  // namespace tilka::font
