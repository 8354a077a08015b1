// fade.cpp -- fading the DAC out to black or in to PalArray, one step of 1/64 at a time.
#include "shell/fade.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "shell/panels.h"
#include "shell/screen/screen.h"

namespace tilka::shell {

std::array<std::array<std::int16_t, 3>, 256> PalArray{};

namespace {

// The fastest speed has no pause of its own; this real pause per step lets a fade be
// seen as an animation of about a quarter of a second.
constexpr int kFastStepMs = 3;

void StepPause(int speed) {
  switch (speed) {
    case 1:
      Delay(0.5f);
      break;
    case 2:
      Delay(0.25f);
      break;
    case 3:
      Delay(0.05f);
      break;
    case 4:
      Delay(0.0005f);
      break;
    case 5:
      screen::Pause(kFastStepMs);
      break;
    default:
      Delay(1.0f);
      break;
  }
}

void FadeOut(int speed) {
  for (int step = 63; step >= 0; --step) {
    for (int i = 0; i <= 254; ++i) {
      screen::Rgb e = screen::GetDacColour(i);
      screen::SetDacColour(i, std::max(e.r - 1, 0), std::max(e.g - 1, 0), std::max(e.b - 1, 0));
    }
    StepPause(speed);
  }
}

void FadeIn(int speed) {
  for (int step = 0; step <= 63; ++step) {
    for (int i = 0; i <= 254; ++i) {
      screen::Rgb e = screen::GetDacColour(i);
      const auto& target = PalArray[static_cast<std::size_t>(i)];
      screen::SetDacColour(i, std::min(e.r + 1, int(target[0])), std::min(e.g + 1, int(target[1])),
                           std::min(e.b + 1, int(target[2])));
    }
    StepPause(speed);
  }
}

}  // namespace

void Fade(std::string_view mode, int speed) {
  std::string m(mode);
  std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (m == "out") {
    FadeOut(speed);
  } else if (m == "in") {
    FadeIn(speed);
  } else if (m == "in&out") {
    FadeIn(speed);
    FadeOut(speed);
  }
}

}  // namespace tilka::shell
