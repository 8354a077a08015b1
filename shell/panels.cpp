// panels.cpp -- 3-D panels, the button press, the saved rectangle, zoom, pauses and
// the tiled desktop.
#include "shell/panels.h"

#include <cmath>

#include "shell/menus.h"
#include "shell/text.h"

namespace tilka::shell {

screen::WordArray StashBuffer;
screen::WordArray BgTile(kBgTileWords, 0);

namespace {

// Real durations of the two counted pauses: short enough to be brief, long enough to
// be seen on a fast machine. Each step of a zoom stays one frame of a 60 Hz screen, so
// every panel of it is seen.
constexpr int kZoomStepMs = 17;
constexpr int kQuickDelayMs = 4;

int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

void DrawPanel(int x1, int y1, int x2, int y2, int style) {
  const bool sunken = style == kSunkenOutline || style == kSunken;
  const int topLeft = sunken ? kPanelDark : kPanelLight;
  const int bottomRight = sunken ? kPanelLight : kPanelDark;
  if (style == kRaised || style == kSunken)
    screen::FillBox(x1, y1, x2, y2, kPanelFace);
  else
    screen::DrawBox(x1, y1, x2, y2, kPanelFace);
  screen::DrawLine(x1, y1, x2, y1, topLeft);
  screen::DrawLine(x1, y1, x1, y2, topLeft);
  screen::DrawLine(x2, y2, x2, y1, bottomRight);
  screen::DrawLine(x2, y2, x1, y2, bottomRight);
}

void PressButton(int x1, int y1, int x2, int y2) {
  screen::MouseHide();
  DrawPanel(x1, y1, x2, y2, kSunkenOutline);
  screen::MouseShow();
  Delay(0.125f);
  screen::MouseHide();
  DrawPanel(x1, y1, x2, y2, kRaisedOutline);
  screen::MouseShow();
}

void ScreenStash(int x1, int y1, int x2, int y2, std::string_view mode) {
  screen::MouseHide();
  if (mode == "get") {
    const long product = long(x2 - x1 + 2) * long(y2 - y1 + 2);
    const long n = std::lround(std::nearbyint(double(product) / 2.0));
    StashBuffer.assign(static_cast<std::size_t>(n > 0 ? n + 1 : 1), 0);
    screen::CaptureBlock(x1, y1, x2, y2, StashBuffer, 0);
  } else if (mode == "put") {
    screen::PutBlock(x1, y1, StashBuffer, 0, screen::Action::Pset);
  }
  screen::MouseShow();
}

void ZoomBox(int& x1, int& y1, int& x2, int& y2) {
  ++x1;
  ++y1;
  --x2;
  --y2;
  const int cx = Round((x2 - x1) / 2.0 + x1);
  const int cy = Round((y2 - y1) / 2.0 + y1);
  const double hw = cx - x1, hh = cy - y1;
  for (int k = 5; k >= 1; --k) {
    DrawPanel(Round(cx - hw / k + 2), Round(cy - hh / k + 2), Round(cx + hw / k - 2), Round(cy + hh / k - 2),
              kRaised);
    screen::Pause(kZoomStepMs);
  }
}

void Delay(float seconds) {
  if (seconds == 0.0005f) {
    screen::Pause(kQuickDelayMs);
    return;
  }
  if (!(seconds > 0.0f)) return;
  const double start = screen::ClockSeconds();
  for (;;) {
    double elapsed = double(screen::ClockSeconds()) - start;
    if (elapsed < 0) elapsed += 86400.0;  // the clock started again at midnight
    if (elapsed >= seconds) return;
  }
}

std::string WaitForKey() {
  for (;;) {
    std::string k = screen::ReadKey();
    if (!k.empty()) return k;
  }
}

void DrawBackdrop(int barIndex) {
  screen::MouseHide();
  for (int i = 0; i <= 20; ++i)
    for (int j = 0; j <= 12; ++j) screen::PutBlock(15 * i, 15 * j, BgTile, 0, screen::Action::Pset);
  DrawPanel(0, 0, 315, 10, kRaised);
  DrawText(MenuBars[static_cast<std::size_t>(barIndex)], 5, 2, kMenuText);
  screen::MouseShow();
}

}  // namespace tilka::shell
