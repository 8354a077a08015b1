// headless_backend.cpp -- the backend without a window: its own clock, and input fed
// by the replay script through a hook run at every poll.
#include <cstdint>
#include <utility>

#include "shell/screen/backend.h"
#include "shell/screen/replay.h"

namespace tilka::screen {

namespace {

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kNoonMs = 43'200'000;

std::int64_t startMs = kNoonMs;
std::int64_t elapsedMs = 0;  // one per Poll since the start
// True from a Poll until NowMs is called: a Poll followed by NowMs is a clock read,
// any other was a read of the mouse or the keyboard.
bool pollUnclaimed = false;
bool fatalShown = false;
headless::PollHook pollHook;

}  // namespace

namespace headless {

void Reset(std::int64_t start, PollHook hook) {
  startMs = ((start % kDayMs) + kDayMs) % kDayMs;
  elapsedMs = 0;
  pollUnclaimed = false;
  fatalShown = false;
  pollHook = std::move(hook);
}

bool FatalShown() { return fatalShown; }

}  // namespace headless

namespace backend {

bool Open() { return true; }

void Poll() {
  ++elapsedMs;
  const bool afterInputRead = pollUnclaimed;
  pollUnclaimed = true;
  if (pollHook) pollHook(elapsedMs, afterInputRead);
}

std::int64_t NowMs() {
  pollUnclaimed = false;
  return (startMs + elapsedMs) % kDayMs;
}

void Pause(int) {}

void WarpPointer(int, int) {}

void ShowFatalPage() { fatalShown = true; }

void Close() {}

}  // namespace backend

}  // namespace tilka::screen
