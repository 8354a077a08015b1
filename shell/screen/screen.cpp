// screen.cpp -- the display, DAC, input state and clock behind screen.h.
#include "shell/screen/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>

#include "shell/screen/backend.h"
#include "shell/screen/charset.h"

namespace tilka::screen {

// Holds a 256-colour picture, its DAC, the mouse and a key queue as file-level state, and draws in
// software. Drawing writes palette indexes into the display and raises a shared changed flag,
// which the backend collects with TakeChanged. Input travels the other way: the backend stores
// keys, pointer and buttons here, and MouseStatus and ReadKey poll it before they look at that
// state. Failure to open the backend, and every program end, leaves by throwing ProgramEnd.
std::int16_t MouseX = 0;
std::int16_t MouseY = 0;
std::int16_t MouseButtons = 0;

namespace {

// One palette index per pixel, row after row: pixel (x, y) is at y * kWidth + x.
std::array<std::uint8_t, kPixels> display{};
std::array<Rgb, 256> dac{};
// Cleared only by TakeChanged. The replay engine takes a clear flag to mean that the suite has
// settled, so raising it for a write that alters nothing would delay script lines.
bool changed = true;
Mode mode = Mode::Graphics320;
std::string textPage;
int textRow = 1;
int textColumn = 1;
int textColour = 15;

// Mouse driver state, in driver units.
int pointerX = 320;
int pointerY = 100;
// The limits are applied when the position is read; pointerX and pointerY themselves may lie
// outside them.
int rangeXMin = 0, rangeXMax = 639, rangeYMin = 0, rangeYMax = 199;
int buttons = 0;
int latchedButtons = 0;  // pressed since the last MouseStatus
int showCount = -1;      // the pointer is drawn while this is 0

std::deque<std::string> keys;
constexpr std::size_t kKeyBuffer = 16;

std::mt19937 generator{12345};

// Fill stamps: a pixel is visited by the current fill when its stamp equals fillStamp.
// Two bytes a pixel keep the marks in the cache; they are cleared once every 65,535 fills.
std::array<std::uint16_t, kPixels> fillMarks{};
// Zero is the value of a cleared mark, so FloodFill steps past it before using the stamp.
std::uint16_t fillStamp = 0;

constexpr double kTickSeconds = 1.0 / 18.2065;

inline bool OnScreen(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

// Clips to the display and keeps the low byte of the colour, so 256 draws as 0.
inline void Plot(int x, int y, int colour) {
  if (!OnScreen(x, y)) return;
  auto& p = display[static_cast<std::size_t>(y * kWidth + x)];
  auto c = static_cast<std::uint8_t>(colour & 0xFF);
  if (p != c) {
    p = c;
    changed = true;
  }
}

// Both ends are included and may come in either order. They must be sorted before clamping, since
// each end is clamped on one side only.
void HorizontalRun(int x1, int x2, int y, int colour) {
  if (y < 0 || y >= kHeight) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kWidth - 1);
  if (x1 > x2) return;
  auto c = static_cast<std::uint8_t>(colour & 0xFF);
  auto* row = display.data() + y * kWidth;
  for (int x = x1; x <= x2; ++x) {
    if (row[x] != c) {
      row[x] = c;
      changed = true;
    }
  }
}

}  // namespace

// The even byte is the low half of its word: byte 4 is the low half of word 2, byte 5 the high
// half. Past the end it reads 0.
std::uint8_t ArrayByte(const WordArray& array, std::size_t byteOffset) {
  std::size_t word = byteOffset / 2;
  if (word >= array.size()) return 0;
  return static_cast<std::uint8_t>((byteOffset % 2 == 0) ? (array[word] & 0xFF) : (array[word] >> 8));
}

// Never grows the array; CaptureBlock resizes first because a write past the end is dropped.
void SetArrayByte(WordArray& array, std::size_t byteOffset, std::uint8_t value) {
  std::size_t word = byteOffset / 2;
  if (word >= array.size()) return;
  if (byteOffset % 2 == 0)
    array[word] = static_cast<std::uint16_t>((array[word] & 0xFF00) | value);
  else
    array[word] = static_cast<std::uint16_t>((array[word] & 0x00FF) | (value << 8));
}

namespace {

// No window and no input can be had: the one message the suite can still give.
[[noreturn]] void NoMouse() {
  // Text mode must come first: it sends TextPrint to the text page and stderr, and SetScreenMode
  // calls back here only for Graphics320, so a failed open cannot recurse.
  SetScreenMode(Mode::Text);
  TextPrint("", true);
  TextPrint("Mouse Driver Could Not Be Loaded", true);
  EndAfterFatalMessage();
}

}  // namespace

void SetScreenMode(Mode newMode) {
  const bool opened = backend::Open();
  mode = newMode;
  textPage.clear();
  ClearScreen();
  if (!opened && newMode == Mode::Graphics320) NoMouse();
}

void ClearScreen() {
  display.fill(0);
  changed = true;
  textRow = 1;
  textColumn = 1;
}

void PutPixel(int x, int y, int colour) { Plot(x, y, colour); }

// The -1 for a point off the display cannot be a colour; CaptureBlock and PutBlock test for it.
int GetPixel(int x, int y) {
  if (!OnScreen(x, y)) return -1;
  return display[static_cast<std::size_t>(y * kWidth + x)];
}

void DrawLine(int x1, int y1, int x2, int y2, int colour) {
  if (y1 == y2) {
    HorizontalRun(x1, x2, y1, colour);
    return;
  }
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // Bresenham's error term, with dy held negative. From (0,0) to (2,1) it starts at 2 - 1 = 1, and
  // the loop plots (0,0), (1,1) and (2,1).
  int err = dx + dy;
  for (;;) {
    Plot(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void DrawBox(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  HorizontalRun(x1, x2, y1, colour);
  HorizontalRun(x1, x2, y2, colour);
  for (int y = y1 + 1; y < y2; ++y) {
    Plot(x1, y, colour);
    Plot(x2, y, colour);
  }
}

void FillBox(int x1, int y1, int x2, int y2, int colour) {
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kHeight - 1);
  for (int y = y1; y <= y2; ++y) HorizontalRun(x1, x2, y, colour);
}

void DrawCircle(int cx, int cy, double r, int colour) {
  // Midpoint ellipse with the 320 x 200 display's aspect: vertical radius 5/6 of r.
  long rx = std::lround(std::fabs(r));
  long ry = std::lround(std::fabs(r) * 5.0 / 6.0);
  // A small radius can round to zero on one axis: 0.5 gives rx 1 and ry 0, drawn as a row of three
  // pixels.
  if (rx == 0 || ry == 0) {
    for (long x = -rx; x <= rx; ++x) Plot(cx + int(x), cy, colour);
    for (long y = -ry; y <= ry; ++y) Plot(cx, cy + int(y), colour);
    return;
  }
  auto plot4 = [&](long x, long y) {
    Plot(cx + int(x), cy + int(y), colour);
    Plot(cx - int(x), cy + int(y), colour);
    Plot(cx + int(x), cy - int(y), colour);
    Plot(cx - int(x), cy - int(y), colour);
  };
  double rx2 = double(rx) * rx, ry2 = double(ry) * ry;
  long x = 0, y = ry;
  double d1 = ry2 - rx2 * ry + 0.25 * rx2;
  // While the arc is flatter than 45 degrees x advances on each pass, and the sign of d1 decides
  // whether y drops too.
  while (ry2 * x < rx2 * y) {
    plot4(x, y);
    if (d1 < 0) {
      d1 += ry2 * (2 * x + 3);
    } else {
      d1 += ry2 * (2 * x + 3) + rx2 * (-2 * y + 2);
      --y;
    }
    ++x;
  }
  // On the steep part the roles swap: y drops on each pass down to 0, and d2, worked out afresh
  // from the point reached, decides whether x advances.
  double d2 = ry2 * (x + 0.5) * (x + 0.5) + rx2 * (y - 1.0) * (y - 1.0) - rx2 * ry2;
  while (y >= 0) {
    plot4(x, y);
    if (d2 > 0) {
      d2 += rx2 * (-2 * y + 3);
    } else {
      d2 += ry2 * (2 * x + 2) + rx2 * (-2 * y + 3);
      ++x;
    }
    --y;
  }
}

// Paints over every colour connected to the start except the border colour, span by span, with a
// stack of seeds in place of recursion.
void FloodFill(int x, int y, int paintColour, int borderColour) {
  if (!OnScreen(x, y)) return;
  const auto border = static_cast<std::uint8_t>(borderColour & 0xFF);
  const auto paint = static_cast<std::uint8_t>(paintColour & 0xFF);
  std::uint8_t* const pixels = display.data();
  if (pixels[y * kWidth + x] == border) return;
  if (++fillStamp == 0) {  // the stamps wrapped: start again from clean marks
    fillMarks.fill(0);
    fillStamp = 1;
  }
  const std::uint16_t stamp = fillStamp;
  std::uint16_t* const marks = fillMarks.data();
  // The mark is needed because a painted pixel usually still differs from the border; by colour
  // alone the fill would visit it again without end.
  auto open = [&](int i) { return pixels[i] != border && marks[i] != stamp; };
  struct Seed {
    std::int16_t x, y;
  };
  // Static so that its storage is reused from one fill to the next; it must be cleared at the
  // start.
  static std::vector<Seed> stack;
  stack.clear();
  stack.push_back({std::int16_t(x), std::int16_t(y)});
  bool painted = false;
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    const int row = s.y * kWidth;
    // An earlier span may have covered this seed since it was pushed.
    if (!open(row + s.x)) continue;
    int left = s.x, right = s.x;
    while (left > 0 && open(row + left - 1)) --left;
    while (right < kWidth - 1 && open(row + right + 1)) ++right;
    for (int i = row + left; i <= row + right; ++i) {
      marks[i] = stamp;
      painted |= pixels[i] != paint;
      pixels[i] = paint;
    }
    // Seed each run of open pixels in the rows above and below the span.
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= kHeight) continue;
      const int nrow = ny * kWidth;
      bool inRun = false;
      for (int i = left; i <= right; ++i) {
        const bool o = open(nrow + i);
        // Only the first pixel of a run is pushed: open, open, border, open gives two seeds. The
        // run finds its full width when popped, even beyond this span.
        if (o && !inRun) stack.push_back({std::int16_t(i), std::int16_t(ny)});
        inRun = o;
      }
    }
  }
  if (painted) changed = true;
}

void CaptureBlock(int x1, int y1, int x2, int y2, WordArray& array, std::size_t index) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  // Four header bytes plus one byte per pixel, rounded up to whole words: a 3 x 3 block takes (4 +
  // 9 + 1) / 2 = 7 words.
  const std::size_t words = (4 + std::size_t(w) * h + 1) / 2;
  if (array.size() < index + words) array.resize(index + words, 0);
  // The width is stored times eight, so 16 pixels give 128; PutBlock divides it back.
  array[index] = static_cast<std::uint16_t>(w * 8);
  array[index + 1] = static_cast<std::uint16_t>(h);
  std::size_t at = index * 2 + 4;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      int c = GetPixel(x, y);
      SetArrayByte(array, at++, static_cast<std::uint8_t>(c < 0 ? 0 : c));
    }
}

void PutBlock(int x, int y, const WordArray& array, std::size_t index, Action action) {
  // Both header words must be present before they are read.
  if (index + 1 >= array.size()) return;
  const int w = array[index] / 8, h = array[index + 1];
  std::size_t at = index * 2 + 4;
  const std::size_t end = array.size() * 2;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i, ++at) {
      if (at >= end) return;
      int c = ArrayByte(array, at);
      if (action == Action::Xor) {
        int under = GetPixel(x + i, y + j);
        // Skips the pixel but not its byte: the loop header still advances the array position, so
        // a partly hidden block stays aligned.
        if (under < 0) continue;
        c ^= under;
      }
      Plot(x + i, y + j, c);
    }
}

// Writes through this reference bypass the changed flag, so the writer must call DisplayChanged.
std::array<std::uint8_t, kPixels>& Display() { return display; }
void DisplayChanged() { changed = true; }

void TextLocate(int row, int column) {
  textRow = row;
  textColumn = column;
}

void TextColour(int colour) { textColour = colour; }

void TextPrint(std::string_view text, bool newline) {
  if (mode != Mode::Graphics320) {
    // The fatal messages: kept for the backend's text page and told on stderr too.
    textPage.append(text);
    if (newline) textPage.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
    if (newline) std::fputc('\n', stderr);
    std::fflush(stderr);
    changed = true;
    return;
  }
  for (char ch : text) {
    // Wrapping waits for the next character, so a full 40-column line followed by a newline moves
    // down one row, not two.
    if (textColumn > 40) {
      textColumn = 1;
      ++textRow;
    }
    int code = static_cast<unsigned char>(ch);
    int x0 = (textColumn - 1) * 8, y0 = (textRow - 1) * 8;
    for (int r = 0; r < 8; ++r) {
      // Codes outside 32..127 draw an empty cell.
      std::uint8_t bits = (code >= 32 && code < 128) ? kBuiltinCharset[std::size_t(code - 32) * 8 + r] : 0;
      // The lowest bit is the leftmost pixel, and clear bits paint colour 0, so a character wipes
      // what was under it.
      for (int b = 0; b < 8; ++b) Plot(x0 + b, y0 + r, (bits >> b) & 1 ? textColour : 0);
    }
    ++textColumn;
  }
  if (newline) {
    textColumn = 1;
    ++textRow;
  }
}

// Components keep six bits, so 63 is the highest and 64 wraps to 0.
void SetDacColour(int index, int red, int green, int blue) {
  Rgb v{red & 63, green & 63, blue & 63};
  auto& e = dac[static_cast<std::size_t>(index & 0xFF)];
  if (!(e == v)) {
    e = v;
    changed = true;
  }
}

Rgb GetDacColour(int index) { return dac[static_cast<std::size_t>(index & 0xFF)]; }
const std::array<Rgb, 256>& Dac() { return dac; }

void MouseReset() {
  if (!backend::Open()) NoMouse();
  showCount = -1;
  rangeXMin = 0;
  rangeXMax = 639;
  rangeYMin = 0;
  rangeYMax = 199;
  MouseSetPos(320, 100);
  changed = true;
}

// The count never rises above 0, so extra shows are not saved up, while hides nest: after two
// hides from 0 it takes two shows to bring the pointer back.
void MouseShow() {
  if (showCount < 0 && ++showCount == 0) changed = true;
}

void MouseHide() {
  if (showCount-- == 0) changed = true;
}

void MouseStatus() {
  backend::Poll();
  int dx = std::clamp(pointerX, rangeXMin, rangeXMax);
  int dy = std::clamp(pointerY, rangeYMin, rangeYMax);
  // Half the driver x, to the nearest integer, a tie going to the even neighbour.
  MouseX = static_cast<std::int16_t>(std::nearbyint(dx / 2.0));
  MouseY = static_cast<std::int16_t>(dy);
  // Includes buttons pressed and already released since the last call, so a quick click is
  // reported once.
  MouseButtons = static_cast<std::int16_t>(buttons | latchedButtons);
  latchedButtons = 0;
}

void MouseSetPos(int driverX, int driverY) {
  pointerX = driverX;
  pointerY = driverY;
  backend::WarpPointer(driverX, driverY);
  changed = true;
}

void MouseRange(int xMin, int xMax, int yMin, int yMax) {
  rangeXMin = std::min(xMin, xMax);
  rangeXMax = std::max(xMin, xMax);
  rangeYMin = std::min(yMin, yMax);
  rangeYMax = std::max(yMin, yMax);
}

// Does not wait: an empty string means no key. Polling first lets a key that arrives during the
// poll be returned at once.
std::string ReadKey() {
  backend::Poll();
  if (keys.empty()) return "";
  std::string k = keys.front();
  keys.pop_front();
  return k;
}

float ClockSeconds() {
  backend::Poll();
  double seconds = double(backend::NowMs()) / 1000.0;
  // Rounds down to a whole tick: 1000 ms is 18.2 ticks, so the result is 18 ticks, about 0.989
  // seconds.
  return static_cast<float>(std::floor(seconds / kTickSeconds) * kTickSeconds);
}

void SeedRandom(double seed) { generator.seed(static_cast<std::uint32_t>(std::llround(seed * 1000.0))); }

float Random() {
  std::uniform_real_distribution<float> d(0.0f, 1.0f);
  float r = d(generator);
  // Rounding to float can yield exactly 1.0 in some libraries; this keeps the result below 1.
  return r >= 1.0f ? 0.0f : r;
}

void Pause(int milliseconds) { backend::Pause(milliseconds); }

// Never returns: the exception unwinds to the program's runner, such as RunReplay, which counts it
// as the suite's end.
void EndProgram(int status) {
  backend::Close();
  throw ProgramEnd{status, false};
}

void EndAfterFatalMessage() {
  backend::ShowFatalPage();
  backend::Close();
  throw ProgramEnd{1, true};
}

namespace backend {

void PushKey(const std::string& key) {
  // With sixteen keys waiting, a further one is dropped without notice.
  if (keys.size() < kKeyBuffer) keys.push_back(key);
}

int KeysWaiting() { return static_cast<int>(keys.size()); }

void SetPointer(int driverX, int driverY) {
  if (driverX != pointerX || driverY != pointerY) {
    pointerX = driverX;
    pointerY = driverY;
    if (showCount == 0) changed = true;
  }
}

void PointerPosition(int& driverX, int& driverY) {
  driverX = pointerX;
  driverY = pointerY;
}

void SetButtons(int bits) {
  // Must run before buttons is replaced, as it picks out the newly pressed bits: going from 1 to 3
  // latches only 2.
  latchedButtons |= bits & ~buttons;
  buttons = bits;
}

bool PointerVisible() { return showCount == 0; }

// Has to clamp and round exactly as MouseStatus does, because the replay engine compares the two
// for equality to learn whether the suite has seen the pointer.
void PointerScreenPosition(int& x, int& y) {
  x = static_cast<int>(std::nearbyint(std::clamp(pointerX, rangeXMin, rangeXMax) / 2.0));
  y = std::clamp(pointerY, rangeYMin, rangeYMax);
}

bool TakeChanged() {
  bool c = changed;
  changed = false;
  return c;
}

Mode CurrentMode() { return mode; }

// Repeats the starting values above, so that one replay run does not inherit from another. The
// fill marks can stay, since the stamp carries on from its last value.
void ResetServices() {
  display.fill(0);
  dac.fill(Rgb{});
  changed = true;
  mode = Mode::Graphics320;
  textPage.clear();
  textRow = textColumn = 1;
  textColour = 15;
  pointerX = 320;
  pointerY = 100;
  rangeXMin = 0, rangeXMax = 639, rangeYMin = 0, rangeYMax = 199;
  buttons = latchedButtons = 0;
  showCount = -1;
  keys.clear();
  generator.seed(12345);
  MouseX = MouseY = MouseButtons = 0;
}
const std::string& TextPage() { return textPage; }

}  // namespace backend

}  // namespace tilka::screen
