// suite_monkey.cpp -- tilka-monkey: drives the whole suite with random replay scripts,
// each in a home of its own, and checks after each run that the suite did not crash or
// hang, wrote or removed nothing outside its home, and can still start from its files.
//
//   tilka-monkey SUITE_DIR [--seed N] [--scripts K] [--events E] [--keep DIR]
//
// The scripts lean towards each screen's controls: the menu bars and their drop-downs,
// the file browser's fields, lists and buttons, the editors' grids, panels and arrows,
// the dialogs in the middle of the screen, and the keys the screens take. A script that
// fails is written to DIR (default: the current directory) as monkey-SEED.txt, so that
// tilka-replay can run it again.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/suite.h"
#include "browser/browser.h"
#include "shell/screen/backend.h"
#include "shell/screen/replay.h"

namespace {

namespace fs = std::filesystem;
namespace replay = tilka::screen::replay;

// A run may take this long on the wall clock (sanitizers included) before it counts as
// hung; the suite's own clock is bounded by the runner, which stops a suite that no
// longer waits for input.
constexpr unsigned kWallSecondsPerRun = 60;

struct Area {
  int x1, y1, x2, y2;
  int weight;
};

// Where the screens have their controls.
constexpr Area kAreas[] = {
    {5, 2, 45, 8, 10},       // menu bar: the first word (Window, Font, Map, File)
    {47, 2, 70, 8, 6},       // Utility, Edit
    {89, 2, 112, 8, 4},      // View
    {131, 2, 160, 8, 4},     // Image
    {285, 2, 312, 8, 3},     // Help
    {5, 12, 90, 100, 14},    // the drop-downs under the left words
    {50, 12, 200, 100, 10},  // the drop-downs further right
    {60, 50, 150, 60, 3},    // browser: the mask field
    {60, 70, 150, 140, 8},   // browser: the file list
    {160, 50, 269, 140, 6},  // browser: the directory list and its arrows
    {50, 140, 270, 159, 4},  // browser: buttons and status line
    {11, 24, 99, 112, 6},    // the font editor's grid
    {160, 20, 250, 131, 3},  // the font editor's panel and step buttons
    {0, 11, 245, 158, 8},    // the tile editor's grid and preview
    {246, 11, 319, 169, 6},  // the tile editor's palette and tools
    {0, 159, 319, 199, 6},   // the tile editor's colour bar and arrows
    {50, 40, 270, 160, 6},   // dialogs and boxes in the middle
    {0, 0, 319, 199, 4},     // anywhere
};

const char* const kKeys[] = {"Esc",  "Enter", "Enter", "Space", "Tab",    "Backspace", "Up",
                             "Down", "Left",  "Right", "F1",    "y",      "n",         "a",
                             "s",    "l",     "x",     "1",     "5",      "+",         "-",
                             "c",    "p",     "m",     "u",     "Ctrl+Z", "Ctrl+Z",    "Ctrl+Y"};
const char* const kNames[] = {"a.til",  "b.pal", "c.qbf", "d.map", "game.bas", "x", "..", "new.til",
                              "t1.zzd", "*.til", "*.*",   "e.msk", "z.gfx",    "q", "12", "sub"};

// One step of input: at `atMs` of the run, the pointer, the buttons and perhaps a key.
struct Step {
  std::int64_t atMs;
  int x = -1, y = -1;  // -1: the pointer stays
  int buttons = -1;    // -1: the buttons stay
  std::string key{};   // "" : no key
};

// A random run as steps on the suite's clock, and the same run as a replay script for
// reading (tilka-replay paces lines by the suite's reads, so its timing differs).
struct RandomRun {
  std::vector<Step> steps;
  std::string script;
};

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : rng_(seed) {
    std::vector<int> weights;
    for (const Area& a : kAreas) weights.push_back(a.weight);
    areas_ = std::discrete_distribution<int>(weights.begin(), weights.end());
  }

  RandomRun Run(int events, std::map<std::string, int>& counts) {
    run_ = {};
    now_ = 300;
    Key("Enter");
    Wait(300);
    for (int i = 0; i < events; ++i) Event(counts);
    Wait(2000);
    return std::move(run_);
  }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  void Point(int& x, int& y) {
    const Area& a = kAreas[areas_(rng_)];
    x = Uniform(a.x1, a.x2);
    y = Uniform(a.y1, a.y2);
  }

  void Wait(int ms) { now_ += ms; }
  void Key(const std::string& key) {
    run_.steps.push_back({.atMs = now_, .key = key == "Space" ? " " : KeyText(key)});
    now_ += 60;
  }
  static std::string KeyText(const std::string& name) {
    using namespace tilka::screen;
    static const std::map<std::string, std::string> named = {{"Esc", kKeyEsc},
                                                             {"Enter", kKeyEnter},
                                                             {"Tab", kKeyTab},
                                                             {"Backspace", kKeyBackspace},
                                                             {"Up", kKeyUp},
                                                             {"Down", kKeyDown},
                                                             {"Left", kKeyLeft},
                                                             {"Right", kKeyRight},
                                                             {"F1", ScanKey(kScanF1)},
                                                             {"Ctrl+Z", kKeyStepBack},
                                                             {"Ctrl+Y", kKeyStepForward}};
    const auto it = named.find(name);
    return it != named.end() ? it->second : name;
  }
  void Move(int x, int y) { run_.steps.push_back({.atMs = now_, .x = x, .y = y}); }
  void Buttons(int bits) { run_.steps.push_back({.atMs = now_, .buttons = bits}); }

  void Event(std::map<std::string, int>& counts) {
    std::ostringstream e;
    int x = 0, y = 0;
    const int pick = Uniform(0, 99);
    if (pick < 50) {
      Point(x, y);
      const bool right = Uniform(0, 9) == 0;
      e << "click " << x << ' ' << y << (right ? " right" : "") << '\n';
      Move(x, y);
      Wait(60);
      Buttons(right ? 2 : 1);
      Wait(hold_);
      Buttons(0);
      Wait(Uniform(60, 400));
      ++counts["click"];
    } else if (pick < 58) {
      Point(x, y);
      const int x2 = std::clamp(x + Uniform(-40, 40), 0, 319), y2 = std::clamp(y + Uniform(-40, 40), 0, 199);
      const bool right = Uniform(0, 5) == 0;
      e << "drag " << x << ' ' << y << ' ' << x2 << ' ' << y2 << (right ? " right" : "") << '\n';
      Move(x, y);
      Wait(60);
      Buttons(right ? 2 : 1);
      const int steps = std::max(std::abs(x2 - x), std::abs(y2 - y));
      for (int k = 1; k <= steps; ++k) {
        Wait(8);
        Move(x + (x2 - x) * k / steps, y + (y2 - y) * k / steps);
      }
      Wait(60);
      Buttons(0);
      Wait(200);
      ++counts["drag"];
    } else if (pick < 80) {
      const std::string key = kKeys[Uniform(0, int(std::size(kKeys)) - 1)];
      e << "key " << key << '\n';
      Key(key);
      Wait(Uniform(60, 300));
      ++counts["key"];
    } else if (pick < 88) {
      const std::string name = kNames[Uniform(0, int(std::size(kNames)) - 1)];
      e << "type " << name << "\nkey Enter\n";
      for (char c : name) Key(std::string(1, c));
      Key("Enter");
      Wait(300);
      ++counts["type"];
    } else if (pick < 97) {
      const int ms = Uniform(0, 1500);
      e << "wait " << ms << '\n';
      Wait(ms);
      ++counts["wait"];
    } else {
      hold_ = Uniform(50, 400);
      e << "hold " << hold_ << '\n';
      ++counts["hold"];
    }
    run_.script += e.str();
  }

  std::mt19937_64 rng_;
  std::discrete_distribution<int> areas_;
  RandomRun run_;
  std::int64_t now_ = 0;
  int hold_ = 200;
};

// Every file under `root` but those under `skip`, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root, const fs::path& skip) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    if (it->is_regular_file()) bytes << in.rdbuf();
    files[fs::relative(it->path(), root).string()] = (it->is_directory() ? "dir:" : "file:") + bytes.str();
  }
  return files;
}

// The screens a run reached, by name, and how far its steps got.
std::map<std::string, int> ScreensSeen;
std::size_t StepsFed = 0;
int Restarts = 0;
// The directories the suite's current directory was in during the run.
std::set<std::string> DirsVisited;

// Counts each visit of a screen as the main screen starts its tool or utility.
void CountScreenVisits() {
  tilka::app::ToolStarting = [](const std::string& name) {
    static const std::map<std::string, std::string> kTools = {
        {"Tilka Draw", "tile editor"}, {"Glyphsmith", "font editor"}, {"Map Maker", "map editor"}};
    static const std::set<std::string> kUtilities = {"Sprite", "Font", "Map", "Pal", "Fade"};
    if (const auto tool = kTools.find(name); tool != kTools.end())
      ++ScreensSeen[tool->second];
    else if (name == "Wallpaper")
      ++ScreensSeen["wallpaper"];
    else if (kUtilities.count(name))
      ++ScreensSeen["code " + name];
  };
}

// Runs one script in a child process; its exit status or "signal N".
struct ChildOutcome {
  bool exited = false;
  int code = 0;  // exit status, or the signal
};
ChildOutcome RunInChild(const std::function<int()>& body, std::string* report = nullptr) {
  std::fflush(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) return {false, -1};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(kWallSecondsPerRun);
    const int code = body();
    // What the run reached: "steps N ended 0|1" and a line per screen.
    std::string text = "steps " + std::to_string(StepsFed) + " ended " + std::to_string(Restarts) + "\n";
    for (const auto& [name, n] : ScreensSeen) text += name + "\t" + std::to_string(n) + "\n";
    for (const auto& dir : DirsVisited) text += "dir\t" + dir + "\n";
    [[maybe_unused]] const auto written = ::write(fds[1], text.data(), text.size());
    std::_Exit(code);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
  ::close(fds[0]);
  if (report) *report = text;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) return {true, WEXITSTATUS(status)};
  return {false, WIFSIGNALED(status) ? WTERMSIG(status) : -1};
}

constexpr int kChildHung = 20;   // the suite read no mouse or key for kHangMs of its clock
constexpr int kChildThrew = 21;  // the run ended with an exception
constexpr int kChildFatal = 22;  // the suite ended on its missing-file path

// The suite reads the mouse or the keyboard at least this often on its own clock.
constexpr std::int64_t kHangMs = 120'000;

struct RunDone {};
struct RunHung {};

// Feeds the steps in at their times on the suite's clock, from the backend's Poll.
int RunSteps(const std::vector<Step>& steps, const fs::path& home) {
  namespace backend = tilka::screen::backend;
  std::size_t next = 0;
  bool browserSeen = false;
  struct Tally {
    std::size_t& next;
    bool& browserSeen;
    ~Tally() {
      StepsFed = next;
      if (browserSeen) ++ScreensSeen["file browser"];
    }
  } tally{next, browserSeen};
  // A suite that ends before the steps do is started again, as a user would, and takes
  // the rest of them after its welcome box.
  for (;;) {
    // Started in its home, wherever the browser left the current directory.
    std::error_code ec;
    fs::current_path(home, ec);
    if (ec) return kChildThrew;
    const std::int64_t offset = next == 0 ? 0 : steps[next].atMs - 900;
    const std::int64_t end = (steps.empty() ? 0 : steps.back().atMs - offset) + 2000;
    std::int64_t lastInput = 0;
    bool welcomed = next == 0;
    backend::ResetServices();
    tilka::screen::headless::Reset(43'200'000, [&](std::int64_t now, bool afterInputRead) {
      if (afterInputRead) lastInput = now;
      if (!tilka::browser::FileNames.empty() || !tilka::browser::DirNames.empty()) browserSeen = true;
      if (now - lastInput > kHangMs) throw RunHung{};
      if (!welcomed && now >= 300) {
        backend::PushKey("\r");
        welcomed = true;
      }
      for (; next < steps.size() && steps[next].atMs - offset <= now; ++next) {
        // Where the input so far has taken the suite (a save lands in the directory
        // current before the next step).
        DirsVisited.insert(fs::current_path(ec).string());
        const Step& s = steps[next];
        if (s.x >= 0) backend::SetPointer(2 * s.x, s.y);
        if (s.buttons >= 0) backend::SetButtons(s.buttons);
        if (!s.key.empty()) backend::PushKey(s.key);
      }
      if (next == steps.size() && now >= end && afterInputRead) throw RunDone{};
    });
    struct LastDir {
      ~LastDir() {
        std::error_code ec;
        DirsVisited.insert(fs::current_path(ec).string());
      }
    };
    try {
      LastDir lastDir;
      tilka::app::RunSuite();
    } catch (const tilka::screen::ProgramEnd&) {
    } catch (const RunDone&) {
      break;
    } catch (const RunHung&) {
      return kChildHung;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "exception: %s\n", e.what());
      return kChildThrew;
    }
    if (tilka::screen::headless::FatalShown()) {
      if (std::getenv("TILKA_MONKEY_TRACE")) {
        std::fprintf(stderr, "fatal in %s after step %zu; the last steps:\n", fs::current_path(ec).c_str(),
                     next);
        for (std::size_t k = next > 40 ? next - 40 : 0; k < next; ++k)
          std::fprintf(stderr, "  %lld x %d y %d buttons %d key %s\n", (long long)steps[k].atMs, steps[k].x,
                       steps[k].y, steps[k].buttons, steps[k].key.c_str());
      }
      return kChildFatal;
    }
    if (next == steps.size()) break;
    ++Restarts;
  }
  return 0;
}

std::string Describe(const ChildOutcome& o) {
  if (!o.exited)
    return o.code == SIGALRM ? "hung (wall clock)" : "crashed with signal " + std::to_string(o.code);
  switch (o.code) {
    case kChildHung:
      return "hung (no mouse or key read for " + std::to_string(kHangMs / 1000) + " s of the suite's clock)";
    case kChildThrew:
      return "ended with an exception";
    case kChildFatal:
      return "ended on the missing-file path";
    default:
      return "exited with " + std::to_string(o.code) + " (a sanitizer report?)";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: tilka-monkey SUITE_DIR [--seed N] [--scripts K] [--events E] [--keep DIR]\n", stderr);
    return 2;
  }
  const fs::path suiteDir = fs::absolute(argv[1]);
  std::uint64_t seed = 1;
  int scripts = 10, events = 200;
  fs::path keep = fs::current_path();
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--seed")
      seed = std::stoull(argv[i + 1]);
    else if (opt == "--scripts")
      scripts = std::stoi(argv[i + 1]);
    else if (opt == "--events")
      events = std::stoi(argv[i + 1]);
    else if (opt == "--keep")
      keep = argv[i + 1];
  }
  CountScreenVisits();
  std::map<std::string, int> screens;
  std::size_t stepsPlanned = 0, stepsFed = 0;
  int restarts = 0, overwrote = 0;

  std::map<std::string, int> counts;
  int failures = 0;
  for (int s = 0; s < scripts; ++s) {
    const std::uint64_t scriptSeed = seed + std::uint64_t(s);
    Generator gen(scriptSeed);
    const RandomRun run = gen.Run(events, counts);

    // The home sits in a box of its own beside a directory of other files, which the
    // suite must leave alone.
    replay::TempHome box;
    const fs::path home = box.dir() / "home";
    fs::copy(suiteDir, home, fs::copy_options::recursive);
    fs::create_directories(box.dir() / "other");
    std::ofstream(box.dir() / "other" / "keep.til", std::ios::binary) << "not the suite's";
    std::ofstream(box.dir() / "notes.bas", std::ios::binary) << "10 PRINT\r\n";
    const auto before = Snapshot(box.dir(), home);

    std::vector<std::string> faults;
    std::string report;
    std::set<std::string> visited;
    const ChildOutcome outcome = RunInChild([&] { return RunSteps(run.steps, home); }, &report);
    stepsPlanned += run.steps.size();
    {
      std::istringstream in(report);
      std::string word, line;
      std::size_t fed = 0;
      int ended = 0;
      if (in >> word >> fed >> word >> ended) {
        stepsFed += fed;
        restarts += ended;
      }
      std::getline(in, line);
      while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        if (line.substr(0, tab) == "dir")
          visited.insert(line.substr(tab + 1));
        else
          screens[line.substr(0, tab)] += std::stoi(line.substr(tab + 1));
      }
    }
    // The user may have saved over one of the suite's own files in the browser; the
    // suite then rightly ends on its missing-file path when it reads that file again.
    const auto homeAfter = Snapshot(home, {});
    std::string changed;
    for (const auto& [name, bytes] : Snapshot(suiteDir, {}))
      if (!homeAfter.contains(name) || homeAfter.at(name) != bytes) changed += " " + name;
    if (!changed.empty()) ++overwrote;
    const bool excused = !changed.empty() && outcome.exited && outcome.code == kChildFatal;
    if ((!outcome.exited || outcome.code != 0) && !excused) faults.push_back("the run " + Describe(outcome));
    // Outside the home, files may be saved only where the user took the browser; none
    // may go.
    const auto after = Snapshot(box.dir(), home);
    std::string which;
    for (const auto& [name, bytes] : after)
      if ((!before.contains(name) || before.at(name) != bytes) &&
          !visited.contains((box.dir() / name).parent_path().string()))
        which += " " + name;
    for (const auto& [name, bytes] : before)
      if (!after.contains(name)) which += " -" + name;
    if (!which.empty()) faults.push_back("files outside the home were written or removed:" + which);
    // With its own files untouched, the suite still starts from its home.
    if (changed.empty()) {
      const ChildOutcome restart = RunInChild([&] { return RunSteps({{.atMs = 300, .key = "\r"}}, home); });
      if (!restart.exited || restart.code != 0)
        faults.push_back("the suite no longer starts: " + Describe(restart));
    }
    if (!faults.empty() && !changed.empty())
      faults.push_back("the suite's files changed in the home:" + changed);
    if (!faults.empty()) {
      ++failures;
      const fs::path file = keep / ("monkey-" + std::to_string(scriptSeed) + ".txt");
      std::ofstream(file, std::ios::binary) << "key Enter\nwait 300\n" << run.script;
      for (const auto& f : faults)
        std::fprintf(stderr, "script %llu: %s\n", (unsigned long long)scriptSeed, f.c_str());
      std::fprintf(stderr, "  kept as %s\n", file.string().c_str());
    }
  }
  int total = 0;
  for (const auto& [kind, n] : counts) total += n;
  std::printf("%d scripts, %d events (", scripts, total);
  bool first = true;
  for (const auto& [kind, n] : counts)
    std::printf("%s%s %d", first ? "" : ", ", kind.c_str(), n), first = false;
  std::printf(
      "); %zu of %zu input steps fed, %d times the suite ended and was started again, %d runs saved over a "
      "suite file\nscreens:",
      stepsFed, stepsPlanned, restarts, overwrote);
  for (const auto& [name, n] : screens) std::printf(" %s %d,", name.c_str(), n);
  std::printf("\n%d failed\n", failures);
  return failures == 0 ? 0 : 1;
}
