// web_backend.cpp -- the web page backend: shows the display on the page's canvas and
// feeds mouse and keys in from the browser's events. The suite's loops wait as they do
// in the window; each wait here yields to the browser (Asyncify), which then delivers
// events and paints the canvas.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/screen/backend.h"
#include "shell/screen/keys.h"
#include "shell/screen/overlay.h"
#include "shell/screen/screen.h"
#include "shell/screen/web.h"

// --- the page's side: a few lines on the canvas, the rest in page.js ------------------

// Puts width x height RGBA pixels on the canvas, resizing it when the size differs.
EM_JS(void, tilka_present, (const std::uint8_t* rgba, int width, int height),
      { Module.tilkaPresent(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });

// Milliseconds since local midnight.
EM_JS(double, tilka_now_ms, (), {
  const d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
});

// Waits until an event comes in or `ms` have passed; gives the browser its turn. `idle`
// when the suite has nothing to do but wait for input.
EM_ASYNC_JS(void, tilka_wait, (int ms, int idle), { await Module.tilkaWait(ms, idle); });

// Ends a wait at once (an event came in).
EM_JS(void, tilka_wake, (), { Module.tilkaWake(); });

// The canvas's rectangle on the page in CSS pixels: left, top, width, height.
EM_JS(void, tilka_canvas_rect, (double* out), {
  const r = Module.canvas.getBoundingClientRect();
  HEAPF64[out >> 3] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
});

// Whether the page lets the pointer be locked to the canvas (a page may turn it off).
EM_JS(int, tilka_lock_wanted, (), { return Module.tilkaLockWanted() ? 1 : 0; });

// The suite has waited for input once more (the page's checks send their next event then).
EM_JS(void, tilka_waited_for_input, (), { ++Module.tilkaInputWaits; });

EM_JS(void, tilka_fullscreen, (), { Module.tilkaToggleFullscreen(); });

EM_ASYNC_JS(void, tilka_open_home, (), { await Module.tilkaOpenHome(); });
EM_ASYNC_JS(int, tilka_keep_files, (), { return (await Module.tilkaKeep()) ? 1 : 0; });
EM_JS(void, tilka_ended, (int status), { Module.tilkaEnded(status); });
// Whether a directory (relative to the current one, or absolute) lies in a folder of the
// disk opened into the home, and reading it again from the disk (the wait only where it does).
EM_JS(int, tilka_in_folder, (const char* dir),
      { return Module.tilkaInFolder && Module.tilkaInFolder(UTF8ToString(dir)) ? 1 : 0; });
EM_ASYNC_JS(void, tilka_refresh_folder, (const char* dir),
            { await Module.tilkaRefreshFolder(UTF8ToString(dir)); });

namespace tilka::screen {

namespace backend {

namespace {

// Frames are shown at most about 66 times a second, a change after a quiet spell at once.
constexpr double kFrameMs = 15;
// A busy suite (no quiet poll) still gives the browser a turn this often, so the page
// paints and takes events.
constexpr double kYieldMs = 30;
// The program sees time through the clock's ticks of 1/18.2065 s; a quiet poll waits
// for an event or, at the latest, just past the next tick.
constexpr double kTickMs = 1000.0 / 18.2065;
// A suite that has not read the clock for this many polls waits on input alone, and an
// event ends the wait; only a longer limit remains, so an idle page seldom wakes.
constexpr int kPollsWithoutClock = 40;
constexpr int kInputOnlyWaitMs = 1000;

bool opened = false;
std::vector<std::uint8_t> frame;  // what is composed for the canvas, RGBA
std::vector<std::uint8_t> shown;  // what the canvas shows
int shownWidth = 0;
bool pending = true;  // a change may be waiting to be shown
double nextFrameAt = 0;
double lastYieldAt = 0;
bool eventCame = false;      // an event came since the previous poll
bool quietPoll = false;      // the previous poll saw no event and no change
bool waitedQuietly = false;  // the previous poll waited in the quiet branch
// True from a poll until the clock is read: a poll that is not followed by a clock read
// was a read of the mouse or the keyboard.
bool pollUnclaimed = false;
int pollsSinceClock = 0;

// The pointer in driver units, kept with fractions for relative motion.
double pointerX = 320, pointerY = 100;
bool locked = false;
int buttonBits = 0;
bool fatalKey = false;  // a key came while the fatal page was shown
bool onFatalPage = false;

double Now() { return emscripten_get_now(); }

void Yield(int ms, bool idle = false) {
  lastYieldAt = Now();
  tilka_wait(ms, idle ? 1 : 0);
  lastYieldAt = Now();
}

void ComposePicture() {
  frame.resize(std::size_t(kPixels) * 4);
  std::array<std::array<std::uint8_t, 4>, 256> lut;
  const auto& dac = Dac();
  for (std::size_t i = 0; i < 256; ++i)
    lut[i] = {EightBit(dac[i].r), EightBit(dac[i].g), EightBit(dac[i].b), 255};
  const auto& pixels = Display();
  std::uint8_t* out = frame.data();
  for (int i = 0; i < kPixels; ++i, out += 4) std::memcpy(out, lut[pixels[std::size_t(i)]].data(), 4);
  ForEachPointerPixel([&](int x, int y, bool outline) {
    std::uint8_t* p = frame.data() + (std::size_t(y) * kWidth + std::size_t(x)) * 4;
    p[0] = p[1] = p[2] = outline ? 0 : 255;
    p[3] = 255;
  });
}

void ComposeTextPage() {
  frame.assign(std::size_t(kTextWidth) * kTextHeight * 4, 0);
  for (std::size_t i = 3; i < frame.size(); i += 4) frame[i] = 255;
  ForEachTextPageInk([&](int x, int y) {
    std::uint8_t* p = frame.data() + (std::size_t(y) * kTextWidth + std::size_t(x)) * 4;
    p[0] = p[1] = p[2] = 0xAA;
  });
}

// Shows the display on the canvas when it differs from what is there and its frame has come.
void PresentIfDue() {
  if (TakeChanged()) pending = true;
  if (!pending) return;
  const double now = Now();
  if (now < nextFrameAt) return;
  const bool graphics = CurrentMode() == Mode::Graphics320;
  if (graphics)
    ComposePicture();
  else
    ComposeTextPage();
  const int width = graphics ? kWidth : kTextWidth;
  pending = false;
  if (frame == shown && width == shownWidth) return;
  tilka_present(frame.data(), width, graphics ? kHeight : kTextHeight);
  shown = frame;
  shownWidth = width;
  nextFrameAt = std::max(nextFrameAt + kFrameMs, now + kFrameMs / 2);
}

// Milliseconds until just past the clock's next tick.
int MsToNextTick() {
  const double now = tilka_now_ms();
  const double next = (std::floor(now / kTickMs) + 1.0) * kTickMs;
  return std::clamp(int(std::ceil(next - now)) + 1, 1, int(kTickMs) + 2);
}

void Came() {
  eventCame = true;
  tilka_wake();
}

void SetDriverPointer() {
  SetPointer(std::clamp(int(std::floor(pointerX)), 0, 639), std::clamp(int(std::floor(pointerY)), 0, 199));
}

// A position on the page to driver units through the canvas's rectangle.
void PointerAtClient(long clientX, long clientY) {
  double r[4];
  tilka_canvas_rect(r);
  if (r[2] <= 0 || r[3] <= 0) return;
  const int x = std::clamp(int(std::floor((double(clientX) - r[0]) * kWidth / r[2])), 0, kWidth - 1);
  const int y = std::clamp(int(std::floor((double(clientY) - r[1]) * kHeight / r[3])), 0, kHeight - 1);
  pointerX = 2 * x;
  pointerY = y;
  SetDriverPointer();
}

// Relative motion of a locked pointer, in CSS pixels, scaled as the canvas is.
void PointerBy(long dx, long dy) {
  double r[4];
  tilka_canvas_rect(r);
  if (r[2] <= 0 || r[3] <= 0) return;
  pointerX = std::clamp(pointerX + double(dx) * 2 * kWidth / r[2], 0.0, 639.999);
  pointerY = std::clamp(pointerY + double(dy) * kHeight / r[3], 0.0, 199.999);
  SetDriverPointer();
}

int ButtonBit(unsigned short button) { return button == 0 ? 1 : button == 2 ? 2 : 0; }

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void*) {
  if (!opened) return EM_FALSE;
  if (locked)
    PointerBy(e->movementX, e->movementY);
  else
    PointerAtClient(e->clientX, e->clientY);
  Came();
  return EM_FALSE;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void*) {
  if (!opened) return EM_FALSE;
  const int bit = ButtonBit(e->button);
  if (!bit) return EM_TRUE;
  if (!locked) {
    PointerAtClient(e->clientX, e->clientY);
    if (tilka_lock_wanted()) emscripten_request_pointerlock("#screen", EM_FALSE);
  }
  buttonBits |= bit;
  SetButtons(buttonBits);
  Came();
  return EM_TRUE;
}

EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void*) {
  if (!opened) return EM_FALSE;
  const int bit = ButtonBit(e->button);
  if (!bit || !(buttonBits & bit)) return EM_FALSE;
  buttonBits &= ~bit;
  SetButtons(buttonBits);
  Came();
  return EM_TRUE;
}

EM_BOOL OnPointerLock(int, const EmscriptenPointerlockChangeEvent* e, void*) {
  locked = e->isActive;
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  // Buttons held when the page lost focus would never be seen released.
  if (buttonBits) {
    buttonBits = 0;
    SetButtons(0);
    Came();
  }
  return EM_FALSE;
}

void Scan(int code) { PushKey(ScanKey(code)); }

// The suite's key for a browser key name; false for a key the suite does not take.
bool KeyFor(const char* key) {
  struct Named {
    const char* name;
    const char* chars;
    int scan;
  };
  static constexpr Named kNamed[] = {
      {"Enter", "\r", 0},
      {"Escape", "\x1b", 0},
      {"Backspace", "\b", 0},
      {"Tab", "\t", 0},
      {"ArrowUp", "", kScanUp},
      {"ArrowLeft", "", kScanLeft},
      {"ArrowRight", "", kScanRight},
      {"ArrowDown", "", kScanDown},
      {"Home", "", kScanHome},
      {"End", "", kScanEnd},
      {"PageUp", "", kScanPageUp},
      {"PageDown", "", kScanPageDown},
      {"Insert", "", kScanInsert},
      {"Delete", "", kScanDelete},
      {"F1", "", kScanF1},
      {"F2", "", kScanF1 + 1},
      {"F3", "", kScanF1 + 2},
      {"F4", "", kScanF1 + 3},
      {"F5", "", kScanF1 + 4},
      {"F6", "", kScanF1 + 5},
      {"F7", "", kScanF1 + 6},
      {"F8", "", kScanF1 + 7},
      {"F9", "", kScanF9},
      {"F10", "", kScanF1 + 9},
      {"F11", "", kScanF11},
      {"F12", "", kScanF12},
  };
  for (const Named& n : kNamed)
    if (std::strcmp(key, n.name) == 0) {
      if (n.scan)
        Scan(n.scan);
      else
        PushKey(n.chars);
      return true;
    }
  // Plain ASCII characters only.
  const unsigned char c = static_cast<unsigned char>(key[0]);
  if (c >= 32 && c <= 126 && key[1] == '\0') {
    PushKey(std::string(1, char(c)));
    return true;
  }
  return false;
}

// The letter of a key pressed with Ctrl, 'a'..'z', or 0: by its name, or by its place
// on the keyboard where the layout's letters are not Latin ones.
char CtrlLetter(const EmscriptenKeyboardEvent* e) {
  const char c = e->key[0];
  if (e->key[1] == '\0' && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return char(c | 0x20);
  if (std::strncmp(e->code, "Key", 3) == 0 && e->code[3] >= 'A' && e->code[3] <= 'Z' && e->code[4] == '\0')
    return char(e->code[3] | 0x20);
  return 0;
}

// Ctrl with a letter gives the suite the letter's control code, 1..26, and Ctrl+Shift+Z
// is Ctrl+Y. The editors step through their history with Ctrl+Z and Ctrl+Y (with Cmd as
// well on a Mac), so the browser does not get those two; every other Ctrl or Cmd
// shortcut stays the browser's.
EM_BOOL CtrlKey(const EmscriptenKeyboardEvent* e) {
  const char letter = CtrlLetter(e);
  if (letter == 0) return EM_FALSE;
  const bool redo = letter == 'y' || (letter == 'z' && e->shiftKey);
  const bool history = letter == 'z' || letter == 'y';
  if (e->metaKey && !history) return EM_FALSE;
  PushKey(std::string(1, char(redo ? kCtrlY : letter - 'a' + 1)));
  Came();
  return history ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
  if (!opened) return EM_FALSE;
  if ((e->ctrlKey || e->metaKey) && !e->altKey && !onFatalPage) return CtrlKey(e);
  // The browser's own shortcuts stay the browser's.
  if (e->ctrlKey || e->metaKey) return EM_FALSE;
  if (e->altKey) {
    if (std::strcmp(e->key, "Enter") != 0) return EM_FALSE;
    if (!e->repeat) tilka_fullscreen();
    return EM_TRUE;
  }
  if (onFatalPage) {
    const bool modifier = std::strcmp(e->key, "Shift") == 0 || std::strcmp(e->key, "Control") == 0 ||
                          std::strcmp(e->key, "Alt") == 0 || std::strcmp(e->key, "Meta") == 0 ||
                          std::strcmp(e->key, "CapsLock") == 0 || std::strcmp(e->key, "NumLock") == 0;
    if (modifier) return EM_FALSE;
    fatalKey = true;
    Came();
    return EM_TRUE;
  }
  if (!KeyFor(e->key)) return EM_FALSE;
  Came();
  return EM_TRUE;
}

void Listen() {
  emscripten_set_mousedown_callback("#screen", nullptr, EM_TRUE, OnMouseDown);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouseMove);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouseUp);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnKeyDown);
  emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                            OnPointerLock);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnBlur);
}

}  // namespace

bool Open() {
  if (opened) return true;
  Listen();
  opened = true;
  pending = true;
  shownWidth = 0;
  nextFrameAt = 0;
  PresentIfDue();
  return true;
}

void Poll() {
  if (!opened) return;
  const bool changed = TakeChanged();
  if (changed) pending = true;
  const bool came = eventCame;
  eventCame = false;
  // The previous poll read input and waited with nothing to do: the suite waits for input.
  const bool pollUnclaimedBefore = pollUnclaimed && KeysWaiting() == 0;
  if (pollUnclaimedBefore && waitedQuietly) tilka_waited_for_input();
  pollUnclaimed = true;
  waitedQuietly = false;
  if (pollsSinceClock < kPollsWithoutClock) ++pollsSinceClock;
  if (!changed && !came && quietPoll) {
    // Nothing changed and nothing came at the previous poll either: wait for an event,
    // the clock's next tick, or the frame of a change still to be shown.
    int timeout = pollsSinceClock >= kPollsWithoutClock ? kInputOnlyWaitMs : MsToNextTick();
    if (pending) timeout = std::min(timeout, std::max(0, int(std::ceil(nextFrameAt - Now()))));
    Yield(timeout, pollUnclaimedBefore);
    quietPoll = !eventCame;
    waitedQuietly = quietPoll;
  } else {
    quietPoll = !changed && !came;
    if (Now() - lastYieldAt >= kYieldMs) Yield(0);
  }
  PresentIfDue();
}

std::int64_t NowMs() {
  pollUnclaimed = false;
  pollsSinceClock = 0;
  return std::int64_t(tilka_now_ms()) % 86'400'000;
}

// A pause lasts its whole time, as in the window: an event ends a wait early, not a pause.
void Pause(int milliseconds) {
  if (opened) PresentIfDue();
  const double end = Now() + std::max(0, milliseconds);
  do Yield(std::max(0, int(std::ceil(end - Now()))));
  while (Now() < end);
}

void WarpPointer(int driverX, int driverY) {
  pointerX = std::clamp(driverX, 0, 639);
  pointerY = std::clamp(driverY, 0, 199);
}

void ShowFatalPage() {
  if (!Open()) return;
  onFatalPage = true;
  fatalKey = false;
  pending = true;
  while (!fatalKey) {
    PresentIfDue();
    Yield(100);
  }
  onFatalPage = false;
}

void Close() {
  if (!opened) return;
  nextFrameAt = 0;  // the last picture, the closing screen, is shown at once
  PresentIfDue();
  if (locked) emscripten_exit_pointerlock();
  opened = false;
}

}  // namespace backend

namespace web {

void OpenHome() { tilka_open_home(); }

bool KeepFiles() { return tilka_keep_files() != 0; }

void RefreshFolder(const std::filesystem::path& dir) {
  if (tilka_in_folder(dir.c_str())) tilka_refresh_folder(dir.c_str());
}

void ShowEnded(int status) { tilka_ended(status); }

}  // namespace web

}  // namespace tilka::screen
