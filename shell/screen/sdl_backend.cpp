// sdl_backend.cpp -- the window backend: shows the display in an SDL2 window, feeds mouse and keys in.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "shell/screen/backend.h"
#include "shell/screen/overlay.h"
#include "shell/screen/screen.h"

namespace tilka::screen::backend {

namespace {

// A frame is presented when the program has stopped drawing (it reads the input or the
// clock without having drawn since its previous read), but never sooner than kMinGapMs
// after the previous frame; while it keeps drawing, kFrameMs after the first change not
// yet shown at the latest, and at a pause on a cadence of about 66 frames a second
// (a change after a quiet spell is shown at once).
constexpr std::uint64_t kFrameMs = 15;
constexpr std::uint64_t kMinGapMs = 4;
// The program sees time only through the clock, which moves in ticks of 1/18.2065 s;
// a waiting Poll sleeps until an event comes or, at the latest, just past the next tick.
constexpr double kTickMs = 1000.0 / 18.2065;
// The program is waiting, not working, after this many reads of the input and the clock
// in a row that brought no event, took no key and changed nothing on the screen: a
// routine that reads the mouse again before it draws is not kept asleep, a polling
// loop sleeps after a few microseconds.
constexpr int kQuietPolls = 16;
// The longest sleep of a program that waits for input without reading the clock.
constexpr int kInputWaitMs = 250;
// While the program draws, reading the clock or the input takes in events at most this
// often (a clock read per pixel would otherwise ask the X server per pixel).
constexpr std::int64_t kPumpGapUs = 500;
// ... and looks at the display (64,000 bytes compared) at most this often.
constexpr std::int64_t kLookGapUs = 100;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* picture = nullptr;   // 320 x 200
SDL_Texture* textPage = nullptr;  // the fatal page, made when first needed
bool opened = false;
bool openFailed = false;  // the last Open found no window to be had
bool fullscreen = false;
bool inputSetUp = false;           // the cursor hidden and text input started, after the first frame
int windowedW = 0, windowedH = 0;  // the window's size before it went full screen

// What the window shows now, to tell a real change from a redraw of the same thing
// (a hide and show of the pointer marks the display changed without changing it).
struct Seen {
  std::array<std::uint8_t, kPixels> pixels{};
  std::array<Rgb, 256> dac{};
  bool pointer = false;
  int pointerX = 0, pointerY = 0;
  Mode mode = Mode::Graphics320;
  std::string text;
};
Seen shown;
bool shownValid = false;
bool pending = false;            // something is to be shown that is not on the window yet
bool forceRedraw = false;        // the window lost its picture (exposed, resized)
std::uint64_t nextFrameAt = 0;   // the next frame of the cadence
std::uint64_t lastFrameAt = 0;   // when the last frame was presented
std::uint64_t pendingSince = 0;  // when the change still to be shown was first seen
Seen looked;                     // the display at the last look
bool lookedValid = false;
bool unlooked = false;        // something changed since the last look
bool lastDrew = false;        // the last look found the display changed
std::int64_t lastLookUs = 0;  // when it was

// A warp produces a motion event at the warped spot; it is not a move by the user.
bool warpPending = false;
int warpWindowX = 0, warpWindowY = 0;

int buttonBits = 0;
int quietPolls = 0;           // Polls in a row that saw nothing happen
int keysSeen = 0;             // keys waiting at the end of the previous Poll
std::int64_t lastPumpUs = 0;  // when events were last taken in
bool clockRead = false;       // the program read the clock since the last sleep

void Report(const char* what) { std::fprintf(stderr, "tilka: %s: %s\n", what, SDL_GetError()); }

// Where the 8:5 picture sits in an area of w x h: as large as fits, centred, the rest black.
SDL_Rect PictureRect(int w, int h) {
  double scale = std::min(w / double(kWidth), h / double(kHeight));
  SDL_Rect r;
  r.w = std::max(1, int(std::lround(kWidth * scale)));
  r.h = std::max(1, int(std::lround(kHeight * scale)));
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

SDL_Rect WindowPictureRect() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return PictureRect(w, h);
}

std::uint32_t Argb(int r, int g, int b) {
  return 0xFF000000u | std::uint32_t(EightBit(r)) << 16 | std::uint32_t(EightBit(g)) << 8 | EightBit(b);
}

void CaptureSeen(Seen& s) {
  s.pixels = Display();
  s.dac = Dac();
  s.pointer = PointerVisible();
  if (s.pointer) PointerScreenPosition(s.pointerX, s.pointerY);
  s.mode = CurrentMode();
  s.text = TextPage();
}

// True when the display, the DAC and the pointer are as `s` holds them.
bool SameAs(const Seen& s) {
  Mode mode = CurrentMode();
  if (mode != s.mode) return false;
  if (mode != Mode::Graphics320) return TextPage() == s.text;
  if (PointerVisible() != s.pointer) return false;
  if (s.pointer) {
    int x = 0, y = 0;
    PointerScreenPosition(x, y);
    if (x != s.pointerX || y != s.pointerY) return false;
  }
  if (Dac() != s.dac) return false;
  return std::memcmp(Display().data(), s.pixels.data(), s.pixels.size()) == 0;
}

bool SameAsShown() { return shownValid && SameAs(shown); }

void FillPicture(std::uint32_t* out, int pitchPixels) {
  std::array<std::uint32_t, 256> lut;
  const auto& dac = Dac();
  for (int i = 0; i < 256; ++i)
    lut[std::size_t(i)] = Argb(dac[std::size_t(i)].r, dac[std::size_t(i)].g, dac[std::size_t(i)].b);
  const auto& pixels = Display();
  for (int y = 0; y < kHeight; ++y) {
    std::uint32_t* row = out + std::size_t(y) * std::size_t(pitchPixels);
    const std::uint8_t* src = pixels.data() + y * kWidth;
    for (int x = 0; x < kWidth; ++x) row[x] = lut[src[x]];
  }
  ForEachPointerPixel([&](int x, int y, bool outline) {
    out[std::size_t(y) * std::size_t(pitchPixels) + std::size_t(x)] = outline ? 0xFF000000u : 0xFFFFFFFFu;
  });
}

void FillTextPage(std::uint32_t* out, int pitchPixels) {
  const std::uint32_t ink = 0xFFAAAAAAu, paper = 0xFF000000u;
  for (int y = 0; y < kTextHeight; ++y)
    std::fill(out + std::size_t(y) * std::size_t(pitchPixels),
              out + std::size_t(y) * std::size_t(pitchPixels) + kTextWidth, paper);
  ForEachTextPageInk(
      [&](int x, int y) { out[std::size_t(y) * std::size_t(pitchPixels) + std::size_t(x)] = ink; });
}

void Present() {
  bool graphics = CurrentMode() == Mode::Graphics320;
  SDL_Texture*& texture = graphics ? picture : textPage;
  if (!texture) {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                graphics ? kWidth : kTextWidth, graphics ? kHeight : kTextHeight);
    if (!texture) {
      Report("SDL_CreateTexture");
      return;
    }
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
    Report("SDL_LockTexture");
    return;
  }
  if (graphics)
    FillPicture(static_cast<std::uint32_t*>(pixels), pitch / 4);
  else
    FillTextPage(static_cast<std::uint32_t*>(pixels), pitch / 4);
  SDL_UnlockTexture(texture);

  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) {
    Report("SDL_GetRendererOutputSize");
    SDL_GetWindowSize(window, &ow, &oh);
  }
  SDL_Rect dst = PictureRect(ow, oh);
  if (SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) != 0) Report("SDL_SetRenderDrawColor");
  if (SDL_RenderClear(renderer) != 0) Report("SDL_RenderClear");
  if (SDL_RenderCopy(renderer, texture, nullptr, &dst) != 0) Report("SDL_RenderCopy");
  SDL_RenderPresent(renderer);
  if (!inputSetUp) {
    // After the first picture, which they would hold back: the system cursor hidden
    // and text input on (no key can be meant for a screen not yet shown).
    inputSetUp = true;
    if (SDL_ShowCursor(SDL_DISABLE) < 0) Report("SDL_ShowCursor");
    SDL_StartTextInput();
  }

  CaptureSeen(shown);
  shownValid = true;
  pending = false;
  forceRedraw = false;
}

// What the program is doing when a frame may be presented.
enum class Doing {
  Drawing,  // it drew since its previous read of the input or the clock
  Settled,  // it read them again without drawing: what it drew is complete
  Pausing,  // a counted pause of an animation
};

// When the next frame may be presented.
std::uint64_t FrameDueAt(Doing doing) {
  switch (doing) {
    case Doing::Drawing:
      return std::max(nextFrameAt, pendingSince + kFrameMs);
    case Doing::Settled:
      return lastFrameAt + kMinGapMs;
    case Doing::Pausing:
    default:
      return nextFrameAt;
  }
}

// Presents when something is waiting to be shown and its frame has come.
void PresentIfDue(Doing doing) {
  if (!pending && !forceRedraw) return;
  std::uint64_t now = SDL_GetTicks64();
  if (now < FrameDueAt(doing)) return;
  if (!forceRedraw && SameAsShown()) {  // drawn back as it was before its frame came
    pending = false;
    return;
  }
  Present();
  nextFrameAt = std::max(nextFrameAt + kFrameMs, now + kMinGapMs);
  lastFrameAt = now;
}

std::int64_t MonotonicUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Looks at the display: true when it differs from the last look. A difference from the
// window is then a change to be shown.
bool Look() {
  unlooked = false;
  lastLookUs = MonotonicUs();
  const bool differs = !lookedValid || !SameAs(looked);
  if (differs) {
    CaptureSeen(looked);
    lookedValid = true;
    if (!pending && !SameAsShown()) {
      pending = true;
      pendingSince = SDL_GetTicks64();
    }
  }
  lastDrew = differs;
  return differs;
}

// True when the program drew since its previous read of the input or the clock. The
// display is looked at no more often than every kLookGapUs (`now`: at once); in between
// a program that changes something is taken to go on doing what it did at the last look
// (drawing, or hiding and showing the pointer without changing the picture).
bool NoteDrawing(bool now) {
  if (TakeChanged()) unlooked = true;
  if (!unlooked) return false;
  if (now || MonotonicUs() - lastLookUs >= kLookGapUs) return Look();
  return lastDrew;
}

void MapToDriver(int windowX, int windowY, int& driverX, int& driverY) {
  SDL_Rect r = WindowPictureRect();
  driverX = std::clamp(int(std::floor((windowX - r.x) * 640.0 / r.w)), 0, 639);
  driverY = std::clamp(int(std::floor((windowY - r.y) * 200.0 / r.h)), 0, 199);
}

void PointerAt(int windowX, int windowY) {
  int dx = 0, dy = 0;
  MapToDriver(windowX, windowY, dx, dy);
  SetPointer(dx, dy);
}

void ToggleFullscreen() {
  if (!fullscreen) SDL_GetWindowSize(window, &windowedW, &windowedH);
  if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Report("SDL_SetWindowFullscreen");
    return;
  }
  fullscreen = !fullscreen;
  // Back in a window, the size it had; without a window manager nothing else restores it.
  if (!fullscreen && windowedW > 0 && windowedH > 0) SDL_SetWindowSize(window, windowedW, windowedH);
  forceRedraw = true;
}

void Scan(int code) { PushKey(ScanKey(code)); }

void KeyDown(const SDL_KeyboardEvent& k) {
  const SDL_Keycode sym = k.keysym.sym;
  const Uint16 mod = k.keysym.mod;
  if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
    if (!k.repeat) ToggleFullscreen();
    return;
  }
  const bool numLock = (mod & KMOD_NUM) != 0;
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      PushKey(kKeyEnter);
      return;
    case SDLK_ESCAPE:
      PushKey(kKeyEsc);
      return;
    case SDLK_BACKSPACE:
      PushKey(kKeyBackspace);
      return;
    case SDLK_TAB:
      PushKey(kKeyTab);
      return;
    case SDLK_UP:
      Scan(kScanUp);
      return;
    case SDLK_LEFT:
      Scan(kScanLeft);
      return;
    case SDLK_RIGHT:
      Scan(kScanRight);
      return;
    case SDLK_DOWN:
      Scan(kScanDown);
      return;
    case SDLK_HOME:
      Scan(kScanHome);
      return;
    case SDLK_END:
      Scan(kScanEnd);
      return;
    case SDLK_PAGEUP:
      Scan(kScanPageUp);
      return;
    case SDLK_PAGEDOWN:
      Scan(kScanPageDown);
      return;
    case SDLK_INSERT:
      Scan(kScanInsert);
      return;
    case SDLK_DELETE:
      Scan(kScanDelete);
      return;
    case SDLK_F11:
      Scan(kScanF11);
      return;
    case SDLK_F12:
      Scan(kScanF12);
      return;
    default:
      break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    Scan(kScanF1 + int(sym - SDLK_F1));
    return;
  }
  // Ctrl with a letter gives the letter's control code, 1..26 (no text input comes with
  // it); Ctrl+Shift+Z is Ctrl+Y, as in most programs. Ctrl with Alt is AltGr, left alone.
  if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z) {
    const bool redo = sym == SDLK_z && (mod & KMOD_SHIFT);
    PushKey(std::string(1, static_cast<char>(redo ? kCtrlY : sym - SDLK_a + 1)));
    return;
  }
  // The keypad without Num Lock is the cursor block, as on the old keyboard.
  if (!numLock) {
    switch (sym) {
      case SDLK_KP_8:
        Scan(kScanUp);
        return;
      case SDLK_KP_4:
        Scan(kScanLeft);
        return;
      case SDLK_KP_6:
        Scan(kScanRight);
        return;
      case SDLK_KP_2:
        Scan(kScanDown);
        return;
      case SDLK_KP_7:
        Scan(kScanHome);
        return;
      case SDLK_KP_1:
        Scan(kScanEnd);
        return;
      case SDLK_KP_9:
        Scan(kScanPageUp);
        return;
      case SDLK_KP_3:
        Scan(kScanPageDown);
        return;
      case SDLK_KP_0:
        Scan(kScanInsert);
        return;
      case SDLK_KP_PERIOD:
        Scan(kScanDelete);
        return;
      default:
        break;
    }
  }
}

void TextInput(const char* text) {
  // Plain ASCII only; any byte of a longer UTF-8 sequence is left out.
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 32 && c <= 126) PushKey(std::string(1, char(c)));
  }
}

int ButtonBit(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return 1;
  if (button == SDL_BUTTON_RIGHT) return 2;
  return 0;
}

void Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      EndProgram(0);
    case SDL_MOUSEMOTION:
      if (warpPending && e.motion.x == warpWindowX && e.motion.y == warpWindowY) {
        warpPending = false;
        return;
      }
      warpPending = false;
      PointerAt(e.motion.x, e.motion.y);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int bit = ButtonBit(e.button.button);
      if (!bit) return;
      if (!warpPending || e.button.x != warpWindowX || e.button.y != warpWindowY)
        PointerAt(e.button.x, e.button.y);
      buttonBits = e.type == SDL_MOUSEBUTTONDOWN ? (buttonBits | bit) : (buttonBits & ~bit);
      SetButtons(buttonBits);
      return;
    }
    case SDL_KEYDOWN:
      KeyDown(e.key);
      return;
    case SDL_TEXTINPUT:
      TextInput(e.text.text);
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          forceRedraw = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Buttons held when the window lost focus would never be seen released.
          if (buttonBits) {
            buttonBits = 0;
            SetButtons(0);
          }
          break;
        default:
          break;
      }
      return;
    default:
      return;
  }
}

// Takes in every waiting event; true when there was any.
bool DrainEvents() {
  bool any = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    any = true;
    Handle(e);
  }
  return any;
}

// Milliseconds since local midnight.
std::int64_t DayMs() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The local time of day is worked out once a second; effects read the clock per pixel.
  static std::time_t lastSecond = -1;
  static std::int64_t lastSecondOfDay = 0;
  if (seconds != lastSecond) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    lastSecond = seconds;
    lastSecondOfDay = std::int64_t(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec;
  }
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return lastSecondOfDay * 1000 + (ms < 0 ? ms + 1000 : ms);
}

// Milliseconds until just past the clock's next tick.
int MsToNextTick() {
  const double now = double(DayMs());
  const double next = (std::floor(now / kTickMs) + 1.0) * kTickMs;
  return std::clamp(int(std::ceil(next - now)) + 1, 1, int(kTickMs) + 2);
}

int StartScale() {
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
    Report("SDL_GetDisplayUsableBounds");
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
      Report("SDL_GetDesktopDisplayMode");
      return 2;
    }
    bounds.w = mode.w;
    bounds.h = mode.h;
  }
  return std::max(2, std::min(bounds.w / kWidth, bounds.h / kHeight));
}

}  // namespace

bool Open() {
  if (opened) return true;
  if (openFailed) return false;  // told once; nothing has changed since
  openFailed = true;
  SDL_SetMainReady();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The window surface straight through the system, without a GL context behind it: a
  // 320 x 200 picture scales quickly on the processor, and setting up GL (a software GL
  // above all) would hold the first frame back by most of a tenth of a second.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    Report("SDL_Init");
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing and take no input.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    std::fprintf(stderr, "tilka: no display to open a window on (video driver %s)\n",
                 driver ? driver : "none");
    SDL_Quit();
    return false;
  }
  const int scale = StartScale();
  window = SDL_CreateWindow("Tilka", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * scale,
                            kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (!window) {
    Report("SDL_CreateWindow");
    SDL_Quit();
    return false;
  }
  SDL_SetWindowMinimumSize(window, kWidth, kHeight);
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    Report("SDL_CreateRenderer (software)");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  }
  if (!renderer) {
    Report("SDL_CreateRenderer (accelerated)");
    SDL_DestroyWindow(window);
    window = nullptr;
    SDL_Quit();
    return false;
  }
  inputSetUp = false;
  opened = true;
  openFailed = false;
  fullscreen = false;
  shownValid = false;
  pending = true;
  forceRedraw = true;
  nextFrameAt = lastFrameAt = 0;
  warpPending = false;
  buttonBits = 0;
  quietPolls = 0;
  keysSeen = 0;
  lookedValid = unlooked = lastDrew = false;
  // The first frame is the program's first picture, shown at its first poll or pause.
  return true;
}

void Poll() {
  if (!opened) return;
  bool drew = NoteDrawing(false);
  bool active = drew;
  if (KeysWaiting() < keysSeen) active = true;  // the program took a key
  if (active) quietPolls = 0;
  PresentIfDue(drew ? Doing::Drawing : Doing::Settled);
  bool events = false;
  if (quietPolls >= kQuietPolls && !(unlooked && Look())) {
    // The program is waiting: sleep until an event comes (one already queued ends the
    // wait at once), the frame of a change still to be shown, or, when it reads the
    // clock, the clock's next tick, whichever is first (a loop that reads only the
    // input has nothing else to wake for).
    int timeout = clockRead ? MsToNextTick() : kInputWaitMs;
    clockRead = false;
    if (pending || forceRedraw) {
      const std::uint64_t now = SDL_GetTicks64(), due = FrameDueAt(Doing::Settled);
      timeout = now >= due ? 0 : int(std::min<std::uint64_t>(std::uint64_t(timeout), due - now));
    }
    SDL_Event e;
    if (timeout > 0 && SDL_WaitEventTimeout(&e, timeout)) {
      Handle(e);
      DrainEvents();
      events = true;
    } else {
      events = DrainEvents();
    }
    lastPumpUs = MonotonicUs();
    if (events) quietPolls = 0;
  } else if (quietPolls >= kQuietPolls) {
    quietPolls = 0;  // it drew after all
    drew = true;
  } else {
    const std::int64_t now = MonotonicUs();
    if (!active || now - lastPumpUs >= kPumpGapUs) {
      lastPumpUs = now;
      events = DrainEvents();
    }
    quietPolls = active || events ? 0 : quietPolls + 1;
  }
  keysSeen = KeysWaiting();
  // What the events changed (the pointer) is shown as soon as the program has stopped drawing.
  if (events) NoteDrawing(true);
  PresentIfDue(drew ? Doing::Drawing : Doing::Settled);
}

std::int64_t NowMs() {
  clockRead = true;
  return DayMs();
}

void Pause(int milliseconds) {
  if (opened) {
    NoteDrawing(true);
    PresentIfDue(Doing::Pausing);
  }
  if (milliseconds > 0) SDL_Delay(Uint32(milliseconds));
}

void WarpPointer(int driverX, int driverY) {
  if (!opened) return;
  // Only while the pointer is over the window: the user's cursor is not pulled in
  // from elsewhere on the desktop.
  if (SDL_GetMouseFocus() != window) return;
  SDL_Rect r = WindowPictureRect();
  int wx = r.x + int((std::clamp(driverX, 0, 639) + 0.5) * r.w / 640.0);
  int wy = r.y + int((std::clamp(driverY, 0, 199) + 0.5) * r.h / 200.0);
  SDL_WarpMouseInWindow(window, wx, wy);
  warpPending = true;
  warpWindowX = wx;
  warpWindowY = wy;
}

void ShowFatalPage() {
  if (!Open()) return;  // no window: the message is on stderr already
  // Keys typed before the message appeared do not dismiss it.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  forceRedraw = true;
  for (;;) {
    NoteDrawing(true);
    PresentIfDue(Doing::Pausing);
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, 100)) continue;
    switch (e.type) {
      case SDL_QUIT:
        return;
      case SDL_KEYDOWN: {
        SDL_Keycode sym = e.key.keysym.sym;
        if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
          if (!e.key.repeat) ToggleFullscreen();
          break;
        }
        // A modifier alone is not yet a key.
        switch (sym) {
          case SDLK_LSHIFT:
          case SDLK_RSHIFT:
          case SDLK_LCTRL:
          case SDLK_RCTRL:
          case SDLK_LALT:
          case SDLK_RALT:
          case SDLK_LGUI:
          case SDLK_RGUI:
          case SDLK_CAPSLOCK:
          case SDLK_NUMLOCKCLEAR:
          case SDLK_MODE:
            break;
          default:
            return;
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
          forceRedraw = true;
        break;
      default:
        break;
    }
  }
}

void Close() {
  if (!opened) return;
  // The program ends right after this. Under X11, SDL ends a wait by sending an event to
  // the window over a second connection to the server; the one sent as the close message
  // came may reach the server after the window is destroyed, and SDL_Quit then reads the
  // error and Xlib ends the program with status 1. So there the window, its renderer and
  // the connections are left to the system, which takes them away with the program.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) {
    opened = false;
    shownValid = false;
    return;
  }
  if (picture) SDL_DestroyTexture(picture);
  if (textPage) SDL_DestroyTexture(textPage);
  picture = textPage = nullptr;
  SDL_DestroyRenderer(renderer);
  renderer = nullptr;
  SDL_DestroyWindow(window);
  window = nullptr;
  SDL_Quit();
  opened = false;
  shownValid = false;
}

}  // namespace tilka::screen::backend
