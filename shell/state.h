// state.h -- the shell's shared values put back as they are when the program starts.
#pragma once

namespace tilka::shell {

// The stash and background tile, the menus, the error state, the text field's mode and
// result, both fonts and PalArray as at program start (empty or zero).
void ResetProgramValues();

}  // namespace tilka::shell
