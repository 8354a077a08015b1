// replay.h -- runs the suite from a replay script on the headless backend: the runner
// behind tilka-replay, and the harness that tests of the whole suite drive it with.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/screen/screen.h"

namespace tilka::screen::replay {

// Exit statuses of a run, as tilka-replay returns them.
constexpr int kDone = 0;        // every line was carried out
constexpr int kBadScript = 1;   // unreadable script, a bad line, or a file it could not write
constexpr int kEndedEarly = 2;  // the suite ended before the script did
constexpr int kFatal = 4;       // the suite ended on its fatal "file not found" path

struct ReplayResult {
  int status = kDone;
  std::string output;  // what the print lines wrote, each with "\n"
  // Why the run did not finish (status 1 and 2: for 2, whether the suite ended or
  // stalled), or the fatal text (4); with status 0, a stall after the last line.
  std::string message;
  std::array<std::uint8_t, kPixels> screen{};              // the display when the run stopped
  std::array<Rgb, 256> dac{};                              // the DAC when the run stopped
  std::map<std::string, std::vector<std::uint8_t>> dumps;  // dump lines' bytes, by name as written
  std::map<std::string, std::vector<std::uint8_t>> shots;  // shot lines' PNG files, by name as written
};

struct ReplayOptions {
  bool writeFiles = true;  // shot and dump lines also write their files
  bool echoPrint = false;  // print lines also go to standard output as they run
};

// Runs `suite` (the whole suite is app::RunSuite) with `homeDir` as the current
// directory, which so becomes HomeDir, from fresh screen services and a fresh headless
// clock, fed by `scriptText`. Relative file names of the script are taken in `homeDir`.
// The previous current directory is restored afterwards. Exceptions other than the
// suite's own end pass through; an empty `suite` throws std::invalid_argument.
ReplayResult RunReplay(const std::string& scriptText, const std::filesystem::path& homeDir,
                       const std::function<int()>& suite, const ReplayOptions& options = {});

// A new temporary directory holding a copy of every file of `suiteDir` (a fresh home
// for the suite; empty when no directory is given), removed again with everything in
// it when this object goes.
class TempHome {
 public:
  explicit TempHome(const std::filesystem::path& suiteDir = {});
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace tilka::screen::replay

// --- the headless backend's controls, used by the runner only ------------------------
namespace tilka::screen::headless {

// Called at every Poll with the milliseconds since the run started and whether the
// suite's previous read, the one before this Poll, was of the mouse or the keyboard
// (a clock read is told apart by its call of NowMs).
using PollHook = std::function<void(std::int64_t elapsedMs, bool afterInputRead)>;

// Puts the backend as at program start: the clock at `startMs` since midnight, no
// fatal message seen, and `hook` (may be empty) called at every Poll.
void Reset(std::int64_t startMs, PollHook hook);
// True once ShowFatalPage was called since the last Reset.
bool FatalShown();

}  // namespace tilka::screen::headless
