// resources.h -- the suite's pictures and the main desktop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "shell/screen/screen.h"

namespace tilka::files {

// The palette editor's strip picture, kPaletteBarWords words, put at (311, 12) by the
// tile editor.
constexpr std::size_t kPaletteBarWords = 146;
extern screen::WordArray PaletteBar;
// The tile editor's eight button pictures, kIconWords words each; picture k (1..8)
// starts at word IconIndex(k).
constexpr std::size_t kIconWords = 615;
extern screen::WordArray IconSheet;
constexpr std::size_t IconIndex(int k) { return static_cast<std::size_t>(k - 1) * kIconWords; }
// The background tile's colour ramp, top first: WallShades[e] = top - e.
extern std::array<std::int16_t, 5> WallShades;

// Reads "bgtile.til", "palbar.til" and "tilka.gfx" in HomeDir, cuts the button pictures,
// derives WallShades and draws the main desktop; resets and shows the mouse.
void LoadResources();

// The steps an editor leaves by: back to the start-up directory, then with
// Reload::Palette the suite's palette read again (MenuState 0 first; its loss is fatal),
// with Reload::PaletteAndFont the interface font too, and the screen faded out.
enum class Reload { None, Palette, PaletteAndFont };
void LeaveEditor(Reload reload);

// PaletteBar, IconSheet and WallShades as at program start: all zero.
void ResetResources();

}  // namespace tilka::files
