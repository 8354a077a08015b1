// backend.h -- the seam between the screen services and a platform backend.
//
// Exactly one backend is linked into a program: sdl_backend.cpp (the window) or
// headless_backend.cpp (scripted input, for the replay tool and the tests). The
// services in screen.cpp call the first group; backends call the second group to
// read what to show and to feed input in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/screen/screen.h"

namespace tilka::screen::backend {

// --- implemented by each backend ---------------------------------------------------

// Prepares the display and input. False when none can be had (the suite then takes
// its fatal mouse path).
bool Open();
// Called at every read of the mouse, the keyboard and the clock: takes in pending
// input, shows the display when it changed, and may idle briefly when nothing happens.
void Poll();
// Milliseconds since local midnight, 0 .. 86,399,999.
std::int64_t NowMs();
// A short real pause (the window) or none (headless).
void Pause(int milliseconds);
// The pointer was moved by the program (MouseSetPos, MouseReset), in driver units.
void WarpPointer(int driverX, int driverY);
// A fatal message is in TextPage(): show it until a key or the window closes.
void ShowFatalPage();
// The program ends now.
void Close();

// --- implemented by the services, for the backends -----------------------------------

// A DAC component (6 bits) as the 8 bits a picture shows: v x 255 / 63, rounded. The
// window, the web page and the replay's shots all show colours by this rule.
constexpr std::uint8_t EightBit(int six) { return static_cast<std::uint8_t>((six * 255 + 31) / 63); }

// Queues a key as ReadKey returns it; dropped when 16 keys are waiting already.
void PushKey(const std::string& key);
// Number of keys waiting.
int KeysWaiting();
// The pointer as the driver sees it (x 0..639, y 0..199), before range clamping.
void SetPointer(int driverX, int driverY);
void PointerPosition(int& driverX, int& driverY);
// Current button bits. A press released before the next MouseStatus is still
// reported as down once.
void SetButtons(int bits);
// True when the program's pointer is to be drawn (the driver's show count is 0).
bool PointerVisible();
// Pointer position as MouseStatus would report it in screen pixels (clamped, halved).
void PointerScreenPosition(int& x, int& y);
// True once after any pixel or DAC entry changed.
bool TakeChanged();
// The display mode in force and the text printed since a text mode was set.
Mode CurrentMode();
const std::string& TextPage();
// Puts display, DAC, mouse, keyboard and text state back as at program start (the
// harness runs the suite several times in one process).
void ResetServices();

}  // namespace tilka::screen::backend
