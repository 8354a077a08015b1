// latency.cpp -- times the window program from input to picture (a measuring tool, not a test).
//
//   tilka-latency FRAMEBUFFER open-editor
//   tilka-latency FRAMEBUFFER editor N [ROUNDS]
//   tilka-latency FRAMEBUFFER startup N PROGRAM...
//
// FRAMEBUFFER is the XWD file that `Xvfb -fbdir` keeps of its screen; it is mapped and
// read in place, so watching the screen costs a few memory reads. Input goes to the X
// server through XTest from this process, so no program start is timed.
//
// "open-editor": passes the welcome box and opens the tile editor.
//
// "editor": tilka must be in its tile editor with a fresh 16 x 16 tile and the pointer
// over the window. Times N presses on the grid (each after a motion to the cell), N
// keys, N releases (the press on the Image menu's label opens the drop-down when it is
// released), then makes the tile 60 x 60 and times each effect and image operation N
// times (ROUNDS times, N unless given) from the key or the press on the menu item to
// the changed grid.
//
// "startup": runs each PROGRAM (a command line, split at blanks) N times in turn and
// times from its start to the first picture in the middle of the screen (neither the
// screen as it was nor black); for tilka also how long each panel of the welcome box's
// opening zoom stayed on the screen (from the second run on, when the window's place is
// known). Each run is ended with SIGTERM after its picture.
//
// Prints min / median / max in milliseconds for every kind of sample.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void SleepMs(double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "tilka-latency: %s\n", what.c_str());
  std::exit(1);
}

// The screen as Xvfb keeps it: an XWD header, a colour map, then the pixels, 32 bits each.
struct Framebuffer {
  const std::uint8_t* base = nullptr;
  std::size_t size = 0;
  std::size_t pixelsAt = 0;
  std::uint32_t bytesPerLine = 0, width = 0, height = 0;

  void Open(const char* name) {
    int fd = ::open(name, O_RDONLY);
    if (fd < 0) Die(std::string("cannot open ") + name);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 100) Die("the framebuffer file is too short");
    size = std::size_t(st.st_size);
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) Die("cannot map the framebuffer file");
    base = static_cast<const std::uint8_t*>(p);
    auto word = [this](int i) {
      const std::uint8_t* w = base + 4 * i;
      return std::uint32_t(w[0]) << 24 | std::uint32_t(w[1]) << 16 | std::uint32_t(w[2]) << 8 | w[3];
    };
    const std::uint32_t headerSize = word(0), bitsPerPixel = word(11), ncolors = word(19);
    width = word(4);
    height = word(5);
    bytesPerLine = word(12);
    if (bitsPerPixel != 32) Die("the X screen must be 24 bits deep (32 bits a pixel)");
    pixelsAt = headerSize + std::size_t(ncolors) * 12;
    if (pixelsAt + std::size_t(bytesPerLine) * height > size) Die("the framebuffer file is cut short");
  }
  // The colour of screen pixel (x, y), without its unused byte.
  std::uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || std::uint32_t(x) >= width || std::uint32_t(y) >= height) return 0;
    std::uint32_t v;
    std::memcpy(&v, base + pixelsAt + std::size_t(y) * bytesPerLine + std::size_t(x) * 4, 4);
    return v & 0xFFFFFFu;
  }
};

Framebuffer fb;
Display* dpy = nullptr;

struct Geometry {
  int x = 0, y = 0, w = 0, h = 0;
};

std::optional<Window> FindNamed(Window w, const char* name) {
  char* title = nullptr;
  if (XFetchName(dpy, w, &title) && title) {
    const bool match = std::strcmp(title, name) == 0;
    XFree(title);
    XWindowAttributes a;
    if (match && XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable) return w;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, w, &root, &parent, &children, &n)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < n && !found; ++i) found = FindNamed(children[i], name);
  if (children) XFree(children);
  return found;
}

Geometry WindowGeometry(double limitMs) {
  const auto t0 = Clock::now();
  for (;;) {
    if (auto w = FindNamed(DefaultRootWindow(dpy), "Tilka")) {
      XWindowAttributes a;
      Window child;
      Geometry g;
      if (XGetWindowAttributes(dpy, *w, &a) &&
          XTranslateCoordinates(dpy, *w, DefaultRootWindow(dpy), 0, 0, &g.x, &g.y, &child)) {
        g.w = a.width;
        g.h = a.height;
        return g;
      }
    }
    if (MsSince(t0) > limitMs) Die("no window named Tilka");
    SleepMs(20);
  }
}

Geometry win;

// The screen point at the middle of picture pixel (px, py): the 320 x 200 picture is
// scaled to fit the window, centred.
void ToScreen(double px, double py, int& sx, int& sy) {
  const double s = std::min(win.w / 320.0, win.h / 200.0);
  sx = win.x + int((win.w - 320 * s) / 2 + (px + 0.5) * s);
  sy = win.y + int((win.h - 200 * s) / 2 + (py + 0.5) * s);
}

std::uint32_t Picture(int px, int py) {
  int sx = 0, sy = 0;
  ToScreen(px, py, sx, sy);
  return fb.At(sx, sy);
}

// --- input ---------------------------------------------------------------------------

int pointerX = 160, pointerY = 100;  // in picture pixels

void Move(int px, int py) {
  int sx = 0, sy = 0;
  ToScreen(px, py, sx, sy);
  XTestFakeMotionEvent(dpy, -1, sx, sy, CurrentTime);
  XFlush(dpy);
  pointerX = px;
  pointerY = py;
}

void Button(int button, bool down) {
  XTestFakeButtonEvent(dpy, unsigned(button), down ? True : False, CurrentTime);
  XFlush(dpy);
}

void Key(KeySym sym, bool down) {
  const KeyCode code = XKeysymToKeycode(dpy, sym);
  if (!code) Die("no key for a keysym");
  XTestFakeKeyEvent(dpy, code, down ? True : False, CurrentTime);
  XFlush(dpy);
}

void Tap(KeySym sym) {
  Key(sym, true);
  SleepMs(15);
  Key(sym, false);
}

void Click(int px, int py, double settleMs = 150) {
  Move(px, py);
  SleepMs(60);
  Button(1, true);
  SleepMs(40);
  Button(1, false);
  SleepMs(settleMs);
}

// --- watching -------------------------------------------------------------------------

// Waits until `changed` holds; the milliseconds from t0, or nothing after limitMs.
std::optional<double> WaitFor(Clock::time_point t0, const std::function<bool()>& changed,
                              double limitMs = 2000) {
  for (;;) {
    const double t = MsSince(t0);
    if (changed()) return t;
    if (t > limitMs) return std::nullopt;
  }
}

// True when picture pixel (x, y) may be under the pointer at (px, py).
bool UnderPointer(int x, int y, int px, int py) {
  return x >= px - 1 && x <= px + 9 && y >= py - 1 && y <= py + 12;
}

// Points of a picture rectangle, every `step` pixels, but for those under the pointer,
// where it is and where the tile editor puts it when it starts a new command cycle
// after a menu (the middle of the screen).
struct Area {
  std::vector<std::pair<int, int>> screenPoints;
  std::vector<std::uint32_t> before;
  Area(int x1, int y1, int x2, int y2, int step) {
    for (int y = y1; y <= y2; y += step)
      for (int x = x1; x <= x2; x += step) {
        if (UnderPointer(x, y, pointerX, pointerY) || UnderPointer(x, y, 160, 100)) continue;
        int sx = 0, sy = 0;
        ToScreen(x, y, sx, sy);
        screenPoints.emplace_back(sx, sy);
      }
    Snap(before);
  }
  void Snap(std::vector<std::uint32_t>& out) const {
    out.resize(screenPoints.size());
    for (std::size_t i = 0; i < screenPoints.size(); ++i)
      out[i] = fb.At(screenPoints[i].first, screenPoints[i].second);
  }
};

// The time from t0 of the last change of the area before it stayed as it was for
// quietMs; nothing when it never changed within limitMs.
std::optional<double> LastChange(const Area& area, Clock::time_point t0, double quietMs = 200,
                                 double limitMs = 3000) {
  std::vector<std::uint32_t> last = area.before, now;
  std::optional<double> at;
  for (;;) {
    area.Snap(now);
    const double t = MsSince(t0);
    if (now != last) {
      at = t;
      last.swap(now);
    }
    if (at && t - *at > quietMs) return at;
    if (t > limitMs) return at;
  }
}

// --- reporting -------------------------------------------------------------------------

struct Samples {
  std::vector<double> ms;
  int missed = 0;
};
std::vector<std::pair<std::string, Samples>> results;

Samples& Row(const std::string& name) {
  for (auto& r : results)
    if (r.first == name) return r.second;
  results.emplace_back(name, Samples{});
  return results.back().second;
}

void Note(const std::string& name, std::optional<double> ms) {
  Samples& s = Row(name);
  if (ms)
    s.ms.push_back(*ms);
  else
    ++s.missed;
}

void Report() {
  std::printf("%-44s %5s %8s %8s %8s %8s\n", "sample (ms)", "n", "min", "median", "max", "> 16.7");
  for (auto& [name, s] : results) {
    std::vector<double> v = s.ms;
    std::sort(v.begin(), v.end());
    const long over = std::count_if(v.begin(), v.end(), [](double t) { return t > 1000.0 / 60; });
    if (v.empty()) {
      std::printf("%-44s %5d %8s %8s %8s %8s", name.c_str(), 0, "-", "-", "-", "-");
    } else {
      const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
      std::printf("%-44s %5zu %8.2f %8.2f %8.2f %8ld", name.c_str(), v.size(), v.front(), median, v.back(),
                  over);
    }
    if (s.missed) std::printf("   (%d showed no change)", s.missed);
    std::printf("\n");
  }
  std::fflush(stdout);
}

// --- the tile editor ---------------------------------------------------------------------

// Presses on grid cell (2, 3) of the 16 x 16 tile, right and left buttons in turn so
// that every press changes the cell; its top-left pixel and the tile's pixel (2, 3) in
// the preview are watched.
void GridPresses(int n) {
  for (int k = 0; k < n; ++k) {
    Move(17, 60);  // another cell
    SleepMs(40);
    Move(17, 33);
    SleepMs(80);
    const std::uint32_t cell = Picture(14, 30), preview = Picture(138, 16);
    const int button = k % 2 ? 1 : 3;
    const auto t0 = Clock::now();
    Button(button, true);
    std::optional<double> gridAt, previewAt;
    WaitFor(t0, [&] {
      if (!gridAt && Picture(14, 30) != cell) gridAt = MsSince(t0);
      if (!previewAt && Picture(138, 16) != preview) previewAt = MsSince(t0);
      return gridAt && previewAt;
    });
    Note("press: grid cell", gridAt);
    Note("press: preview pixel", previewAt);
    SleepMs(20);
    Button(button, false);
    SleepMs(260);  // the pause after a stroke
  }
}

// "E" and "P" in turn: the Erase and the Pen buttons are drawn pressed; the Pen button's
// top-left corner turns from light to dark and back.
void Keys(int n) {
  Move(240, 165);
  SleepMs(100);
  for (int k = 0; k < n; ++k) {
    const std::uint32_t corner = Picture(285, 40);
    const auto t0 = Clock::now();
    Key(k % 2 ? XK_p : XK_e, true);
    Note("key: tool button", WaitFor(t0, [&] { return Picture(285, 40) != corner; }));
    SleepMs(15);
    Key(k % 2 ? XK_p : XK_e, false);
    SleepMs(60);
  }
  if (n % 2) {
    Tap(XK_p);
    SleepMs(100);
  }
}

// A press on the Image label opens its drop-down when the button is released.
void Releases(int n) {
  for (int k = 0; k < n; ++k) {
    Move(145, 5);
    SleepMs(80);
    Button(1, true);
    SleepMs(60);
    // Inside the drop-down's first zoom step, beside the pointer it is given.
    const std::uint32_t inside = Picture(150, 30);
    const auto t0 = Clock::now();
    Button(1, false);
    Note("release: drop-down", WaitFor(t0, [&] { return Picture(150, 30) != inside; }));
    SleepMs(250);
    Move(240, 165);  // off the drop-down: it closes
    SleepMs(250);
  }
}

struct Operation {
  const char* name;
  KeySym key;     // the key that runs it, or 0
  int menuY = 0;  // else the Image menu item at this y
};

constexpr Operation kOperations[] = {
    {"effect: noise (8)", XK_8},     {"effect: smooth (5)", XK_5},         {"effect: scatter (6)", XK_6},
    {"effect: melt (9)", XK_9},      {"effect: texture (7)", XK_7},        {"image: lighten (1)", XK_1},
    {"image: darken (2)", XK_2},     {"image: flip h. (menu)", 0, 18},     {"image: flip v. (menu)", 0, 28},
    {"image: rotate (menu)", 0, 38}, {"image: invert colr (menu)", 0, 64}, {"image: pixelate (menu)", 0, 86},
};

void Operations(int n) {
  // 60 x 60: the "+" and "=" buttons, 44 steps each.
  for (int k = 0; k < 44; ++k) Click(293, 83, 90);
  for (int k = 0; k < 44; ++k) Click(293, 101, 90);
  // Left colour 200, on a shade ramp, so that lighten and darken change the texture.
  Click(107, 188, 300);
  Move(240, 165);
  SleepMs(200);
  for (int round = 0; round < n; ++round) {
    // A fresh random tile for every round, so that no operation finds nothing to change.
    Tap(XK_7);
    SleepMs(450);
    for (const Operation& op : kOperations) {
      if (op.key) {
        Move(240, 165);
        SleepMs(50);
        const Area grid(6, 14, 214, 153, 2);
        const auto t0 = Clock::now();
        Key(op.key, true);
        Note(op.name, LastChange(grid, t0));
        Key(op.key, false);
      } else {
        Click(145, 5, 600);  // the drop-down opens, with its pauses
        Move(150, op.menuY);
        SleepMs(450);  // the highlights on the way and their pauses
        const Area grid(6, 14, 214, 153, 2);
        const auto t0 = Clock::now();
        Button(1, true);
        Note(op.name, LastChange(grid, t0));
        Button(1, false);
        Move(240, 165);
      }
      SleepMs(150);
    }
  }
}

// From the welcome box to the tile editor: Enter, then Window > Tile Editor.
void OpenEditor() {
  win = WindowGeometry(5000);
  Move(160, 100);
  SleepMs(300);
  Tap(XK_Return);
  SleepMs(2500);  // the fades and the main screen
  Click(10, 5, 500);
  Click(10, 15, 3500);  // the box, the fades and the editor
}

void Editor(int n, int rounds) {
  win = WindowGeometry(5000);
  GridPresses(n);
  Keys(n);
  Releases(n);
  Operations(rounds);
  Report();
}

// --- start-up -------------------------------------------------------------------------------

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// The opening zoom of the welcome box: the top-left corner of each of its five panels,
// in picture pixels; each corner is the panel's light edge until a larger panel or the
// box itself covers it.
constexpr std::pair<int, int> kZoomCorners[] = {{139, 90}, {133, 87}, {124, 82}, {106, 72}, {53, 43}};

// Where each program's window was at its first start.
std::map<std::string, Geometry> placed;

void StartOne(const std::string& line, bool zoom) {
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return;
  const int cx = int(fb.width / 2), cy = int(fb.height / 2);
  // The screen as it was before any program started, again.
  static const std::uint32_t empty = fb.At(cx, cy);
  WaitFor(
      Clock::now(), [&] { return fb.At(cx, cy) == empty; }, 2000);
  const std::uint32_t centre = fb.At(cx, cy);
  // The zoom's corners as they are before the start, where the window will be.
  const bool watchZoom = zoom && placed.count(line);
  std::vector<std::uint32_t> start;
  if (watchZoom) {
    win = placed[line];
    for (auto [x, y] : kZoomCorners) start.push_back(Picture(x, y));
  }
  const auto t0 = Clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) Die("cannot fork");
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    std::_Exit(127);
  }
  const std::string tag = line.size() > 30 ? "..." + line.substr(line.size() - 27) : line;
  const auto first = WaitFor(
      t0,
      [&] {
        const std::uint32_t c = fb.At(cx, cy);
        return c != centre && c != 0;
      },
      5000);
  Note("start-up: " + tag, first);
  if (first && zoom && !watchZoom) placed[line] = WindowGeometry(2000);
  if (first && watchZoom) {
    // How long each panel's corner showed its own colour.
    std::vector<std::optional<double>> on(std::size(kZoomCorners)), off(std::size(kZoomCorners));
    std::vector<std::uint32_t> seen(start);
    WaitFor(
        t0,
        [&] {
          bool done = true;
          for (std::size_t i = 0; i < std::size(kZoomCorners); ++i) {
            const std::uint32_t c = Picture(kZoomCorners[i].first, kZoomCorners[i].second);
            if (!on[i] && c != start[i]) {
              on[i] = MsSince(t0);
              seen[i] = c;
            } else if (on[i] && !off[i] && c != seen[i]) {
              off[i] = MsSince(t0);
            }
            done = done && off[i];
          }
          return done;
        },
        3000);
    for (std::size_t i = 0; i < std::size(kZoomCorners); ++i) {
      std::optional<double> shown;
      if (on[i] && off[i]) shown = *off[i] - *on[i];
      Note("  " + tag + ": zoom panel " + std::to_string(i + 1) + " shown", shown);
    }
    std::optional<double> whole;
    if (on[std::size(kZoomCorners) - 1]) whole = *on[std::size(kZoomCorners) - 1];
    Note("  " + tag + ": zoom's last panel at", whole);
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  SleepMs(300);  // the server settles before the next start
}

void Startup(int n, const std::vector<std::string>& programs) {
  for (int k = 0; k < n; ++k)
    for (const std::string& p : programs)
      StartOne(p, p.find("tilka") != std::string::npos && p.find("firstframe") == std::string::npos);
  Report();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: tilka-latency FRAMEBUFFER open-editor\n"
                 "       tilka-latency FRAMEBUFFER editor N [ROUNDS]\n"
                 "       tilka-latency FRAMEBUFFER startup N PROGRAM...\n");
    return 2;
  }
  fb.Open(argv[1]);
  dpy = XOpenDisplay(nullptr);
  if (!dpy) Die("cannot open the X display");
  int ev = 0, err = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(dpy, &ev, &err, &major, &minor)) Die("the X server has no XTest");
  const std::string mode = argv[2];
  const int n = std::max(1, argc > 3 ? std::atoi(argv[3]) : 1);
  if (mode == "editor") {
    Editor(n, argc > 4 ? std::max(1, std::atoi(argv[4])) : n);
  } else if (mode == "open-editor") {
    OpenEditor();
  } else if (mode == "startup") {
    Startup(n, std::vector<std::string>(argv + 4, argv + argc));
  } else {
    Die("unknown mode " + mode);
  }
  XCloseDisplay(dpy);
  return 0;
}
