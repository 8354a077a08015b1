// replay.cpp -- the replay script: reading it, carrying its lines out as the suite
// waits for input, and the runner that tilka-replay and the tests share.
#include "shell/screen/replay.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>
#include <sstream>
#include <string_view>
#include <system_error>

#include "formats/safewrite.h"
#include "shell/screen/backend.h"
#include "shell/screen/png.h"

namespace tilka::screen::replay {

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kLineGapMs = 50;  // between two lines, and from a move to its press
constexpr int kDefaultHoldMs = 200;
// A click or drag goes on without the suite's sight of the pointer after this long.
constexpr std::int64_t kPatienceMs = 1000;
// No line could run for this long: the suite has stalled (it reads only the mouse while
// keys wait, or reads no input at all), so the run stops as if it had ended there.
constexpr std::int64_t kStallMs = 600'000;
constexpr std::int64_t kMaxMs = 86'400'000;

enum class Op { Move, Down, Up, Click, Drag, Hold, Key, Type, Wait, Shot, Dump, Print };

struct Line {
  int number = 0;      // in the script, from 1
  std::string source;  // as written, for messages
  Op op = Op::Move;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int buttons = 1;                // Down, Click, Drag
  std::int64_t ms = 0;            // Hold, Wait
  std::vector<std::string> keys;  // Key: one; Type: one per character
  std::string text;               // Shot, Dump: the file name; Print: the text
};

constexpr std::int64_t kNoonMs = 43'200'000;

struct Script {
  std::vector<Line> lines;
  std::int64_t startMs = kNoonMs;
};

struct BadLine {
  std::string message;
};

// The run stopped before the suite ended (script done, a file not written, a stall).
struct RunStop {
  int status;
  std::string message;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Describe(const Line& line) {
  return "script line " + std::to_string(line.number) + " (" + line.source + ")";
}

// The words of a line and, for each, where the rest of the line after it begins.
struct Words {
  std::vector<std::string_view> words;
  std::vector<std::size_t> ends;
};

Words Split(std::string_view text) {
  Words w;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size()) break;
    std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    w.words.push_back(text.substr(start, i - start));
    w.ends.push_back(i);
  }
  return w;
}

std::int64_t Number(std::string_view word, std::int64_t min, std::int64_t max, const char* what) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || v < min || v > max)
    throw BadLine{std::string(what) + " must be a whole number " + std::to_string(min) + ".." +
                  std::to_string(max) + ", not \"" + std::string(word) + "\""};
  return v;
}

int Button(std::string_view word, bool bothAllowed) {
  const std::string w = Lower(word);
  if (w == "left") return 1;
  if (w == "right") return 2;
  if (bothAllowed && w == "both") return 3;
  throw BadLine{"unknown button \"" + std::string(word) + "\""};
}

// A key as ReadKey returns it.
std::string KeyCode(std::string_view word) {
  if (word.size() == 1 && word[0] > 32 && word[0] < 127) return std::string(word);
  const std::string w = Lower(word);
  struct Named {
    const char* name;
    std::string key;
  };
  static const Named kNamed[] = {
      {"enter", kKeyEnter},
      {"esc", kKeyEsc},
      {"tab", kKeyTab},
      {"backspace", kKeyBackspace},
      {"space", " "},
      {"up", kKeyUp},
      {"down", kKeyDown},
      {"left", kKeyLeft},
      {"right", kKeyRight},
      {"f1", ScanKey(kScanF1)},
      {"f2", ScanKey(kScanF1 + 1)},
      {"f3", ScanKey(kScanF1 + 2)},
      {"f4", ScanKey(kScanF1 + 3)},
      {"f5", ScanKey(kScanF1 + 4)},
      {"f6", ScanKey(kScanF1 + 5)},
      {"f7", ScanKey(kScanF1 + 6)},
      {"f8", ScanKey(kScanF1 + 7)},
      {"f9", kKeyF9},
      {"f10", ScanKey(kScanF1 + 9)},
      {"f11", ScanKey(kScanF11)},
      {"f12", ScanKey(kScanF12)},
  };
  for (const Named& n : kNamed)
    if (w == n.name) return n.key;
  // Ctrl with a letter gives the letter's control code, 1..26.
  if (w.size() == 6 && w.starts_with("ctrl+") && w[5] >= 'a' && w[5] <= 'z')
    return std::string(1, static_cast<char>(w[5] - 'a' + 1));
  throw BadLine{"unknown key \"" + std::string(word) + "\""};
}

void Arity(const Words& w, std::size_t min, std::size_t max) {
  const std::size_t n = w.words.size() - 1;
  if (n < min) throw BadLine{"too few words"};
  if (n > max) throw BadLine{"too many words"};
}

bool IsInput(Op op) {
  switch (op) {
    case Op::Move:
    case Op::Down:
    case Op::Up:
    case Op::Click:
    case Op::Drag:
    case Op::Key:
    case Op::Type:
      return true;
    default:
      return false;
  }
}

// Reads the whole script; a bad line throws BadLine with its number in the message.
Script ParseScript(const std::string& text) {
  Script script;
  bool inputSeen = false;
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const Words w = Split(raw);
    if (w.words.empty() || w.words[0].front() == '#') continue;
    Line line;
    line.number = number;
    line.source = std::string(raw.substr(raw.find_first_not_of(" \t")));
    while (!line.source.empty() && IsBlank(line.source.back())) line.source.pop_back();
    // The rest of the line after the command word and one blank, as it stands.
    const std::size_t restAt = std::min(raw.size(), w.ends[0] + 1);
    const std::string rest = raw.substr(restAt);
    try {
      const std::string command = Lower(w.words[0]);
      auto x = [&](std::size_t i) { return int(Number(w.words[i], 0, kWidth - 1, "x")); };
      auto y = [&](std::size_t i) { return int(Number(w.words[i], 0, kHeight - 1, "y")); };
      if (command == "clock") {
        Arity(w, 1, 1);
        if (inputSeen) throw BadLine{"clock must come before the first input line"};
        double seconds = -1;
        const std::string_view s = w.words[1];
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), seconds);
        if (ec != std::errc() || end != s.data() + s.size() || !(seconds >= 0) || seconds >= 86400)
          throw BadLine{"clock must be seconds 0..86399, not \"" + std::string(s) + "\""};
        script.startMs = std::min<std::int64_t>(std::llround(seconds * 1000), kMaxMs - 1);
        continue;  // sets the clock the run starts with; nothing to carry out later
      } else if (command == "move") {
        Arity(w, 2, 2);
        line.op = Op::Move;
        line.x1 = x(1), line.y1 = y(2);
      } else if (command == "down") {
        Arity(w, 0, 1);
        line.op = Op::Down;
        if (w.words.size() == 2) line.buttons = Button(w.words[1], true);
      } else if (command == "up") {
        Arity(w, 0, 0);
        line.op = Op::Up;
      } else if (command == "click") {
        Arity(w, 2, 3);
        line.op = Op::Click;
        line.x1 = x(1), line.y1 = y(2);
        if (w.words.size() == 4) line.buttons = Button(w.words[3], false);
      } else if (command == "drag") {
        Arity(w, 4, 5);
        line.op = Op::Drag;
        line.x1 = x(1), line.y1 = y(2), line.x2 = x(3), line.y2 = y(4);
        if (w.words.size() == 6) line.buttons = Button(w.words[5], false);
      } else if (command == "hold" || command == "wait") {
        Arity(w, 1, 1);
        line.op = command == "hold" ? Op::Hold : Op::Wait;
        line.ms = Number(w.words[1], 0, kMaxMs, "milliseconds");
      } else if (command == "key") {
        Arity(w, 1, 1);
        line.op = Op::Key;
        line.keys.push_back(KeyCode(w.words[1]));
      } else if (command == "type") {
        line.op = Op::Type;
        if (rest.empty()) throw BadLine{"type needs text"};
        for (char c : rest) {
          if (c < 32 || c > 126) throw BadLine{"type takes printable characters only"};
          line.keys.emplace_back(1, c);
        }
      } else if (command == "shot" || command == "dump") {
        line.op = command == "shot" ? Op::Shot : Op::Dump;
        if (w.words.size() < 2) throw BadLine{command + " needs a file name"};
        line.text = std::string(raw.substr(w.ends[0]));
        line.text.erase(0, line.text.find_first_not_of(" \t"));
        while (IsBlank(line.text.back())) line.text.pop_back();
      } else if (command == "print") {
        line.op = Op::Print;
        line.text = rest;
      } else {
        throw BadLine{"unknown command \"" + std::string(w.words[0]) + "\""};
      }
    } catch (const BadLine& bad) {
      throw BadLine{"script line " + std::to_string(number) + ": " + bad.message};
    }
    inputSeen = inputSeen || IsInput(line.op);
    script.lines.push_back(std::move(line));
  }
  return script;
}

std::vector<std::uint8_t> DumpBytes() {
  std::vector<std::uint8_t> bytes(Display().begin(), Display().end());
  for (const Rgb& c : Dac()) {
    bytes.push_back(static_cast<std::uint8_t>(c.r));
    bytes.push_back(static_cast<std::uint8_t>(c.g));
    bytes.push_back(static_cast<std::uint8_t>(c.b));
  }
  return bytes;
}

std::vector<std::uint8_t> ShotBytes() {
  std::array<png::Rgb8, 256> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = {backend::EightBit(Dac()[i].r), backend::EightBit(Dac()[i].g),
                  backend::EightBit(Dac()[i].b)};
  return png::EncodeIndexed(std::span<const std::uint8_t>(Display()), kWidth, kHeight, palette);
}

// Carries the lines out, one step at a time, from the headless backend's Poll.
class Engine {
 public:
  Engine(const Script& script, fs::path home, const ReplayOptions& options, ReplayResult& result)
      : lines_(script.lines), home_(std::move(home)), options_(options), result_(result) {}

  void OnPoll(std::int64_t now, bool afterInputRead) {
    // The suite waits when it reads input again without having drawn anything since its
    // last read: it has done all it does with the input so far. A screen that never
    // settles (an animation) is waited for only so long.
    const bool settled = !backend::TakeChanged() || now - doneAt_ >= kPatienceMs;
    if (afterInputRead) inputReadAt_ = now;
    if (active_) {
      Advance(now);
      if (active_) {
        if (lines_[next_ - 1].op == Op::Type) CheckStall(now);
        return;
      }
    }
    if (!afterInputRead || !settled || backend::KeysWaiting() > 0 || now - doneAt_ < kLineGapMs) {
      CheckStall(now);
      return;
    }
    if (next_ == lines_.size()) throw RunStop{kDone, ""};
    Begin(now);
  }

  // True when every line has at least begun: a suite that ends now ended at the last line.
  bool AllBegun() const { return next_ == lines_.size(); }
  const Line& FirstNotBegun() const { return lines_[next_]; }

 private:
  enum class Phase { Moved, Pressed };

  void Begin(std::int64_t now) {
    const Line& line = lines_[next_++];
    progressAt_ = now;
    switch (line.op) {
      case Op::Move:
        backend::SetPointer(line.x1 * 2, line.y1);
        break;
      case Op::Down:
        SetButtons(buttons_ | line.buttons);
        break;
      case Op::Up:
        SetButtons(0);
        break;
      case Op::Hold:
        holdMs_ = line.ms;
        break;
      case Op::Key:
        backend::PushKey(line.keys[0]);
        keyLine_ = next_ - 1;
        break;
      case Op::Shot:
      case Op::Dump:
        Save(line);
        break;
      case Op::Print:
        result_.output += line.text + "\n";
        if (options_.echoPrint) {
          std::fwrite(line.text.data(), 1, line.text.size(), stdout);
          std::fputc('\n', stdout);
          std::fflush(stdout);
        }
        break;
      case Op::Click:
      case Op::Drag:
        backend::SetPointer(line.x1 * 2, line.y1);
        phase_ = Phase::Moved;
        stepX_ = line.x1, stepY_ = line.y1;
        active_ = true;
        break;
      case Op::Type:
        backend::PushKey(line.keys[0]);
        keyLine_ = next_ - 1;
        typed_ = 1;
        active_ = typed_ < line.keys.size();
        break;
      case Op::Wait:
        active_ = line.ms > 0;
        break;
    }
    if (active_) Advance(now);
    if (!active_) doneAt_ = now;
  }

  // The later steps of the line in progress.
  void Advance(std::int64_t now) {
    const Line& line = lines_[next_ - 1];
    switch (line.op) {
      case Op::Click:
        if (phase_ == Phase::Moved && ReadyToPress(now)) {
          SetButtons(buttons_ | line.buttons);
          phase_ = Phase::Pressed;
          progressAt_ = now;
        }
        if (phase_ == Phase::Pressed && now - progressAt_ >= holdMs_) {
          SetButtons(buttons_ & ~line.buttons);
          active_ = false;
        }
        break;
      case Op::Drag:
        if (phase_ == Phase::Moved) {
          if (!ReadyToPress(now)) break;
          SetButtons(buttons_ | line.buttons);
          phase_ = Phase::Pressed;
          progressAt_ = now;
          break;
        }
        if (!SuiteSawPointer(line.buttons) && now - progressAt_ < kPatienceMs) break;
        progressAt_ = now;
        if (stepX_ == line.x2 && stepY_ == line.y2) {
          SetButtons(buttons_ & ~line.buttons);
          active_ = false;
        } else {
          StepTowards(line.x1, line.y1, line.x2, line.y2);
          backend::SetPointer(stepX_ * 2, stepY_);
        }
        break;
      case Op::Type:
        if (backend::KeysWaiting() == 0) {
          backend::PushKey(line.keys[typed_++]);
          progressAt_ = now;
          active_ = typed_ < line.keys.size();
        }
        break;
      case Op::Wait:
        active_ = now - progressAt_ < line.ms;
        break;
      default:
        active_ = false;
        break;
    }
    if (!active_) doneAt_ = now;
  }

  // The suite has read the mouse since the pointer reached its present place (and,
  // with `button`, since that button went down).
  bool SuiteSawPointer(int button) const {
    int x = 0, y = 0;
    backend::PointerScreenPosition(x, y);
    return MouseX == x && MouseY == y && (MouseButtons & button) == button;
  }

  // A click's or drag's press comes 50 ms after its move, and once the suite has seen
  // the pointer arrive, so that a loop that reads the mouse only now and then still
  // sees the arrival before the press.
  bool ReadyToPress(std::int64_t now) const {
    const std::int64_t since = now - progressAt_;
    return since >= kLineGapMs && (SuiteSawPointer(0) || since >= kPatienceMs);
  }

  // One pixel along the line from (x1, y1) to (x2, y2), from the present step.
  void StepTowards(int x1, int y1, int x2, int y2) {
    // The pixel of the line after (stepX_, stepY_): the one of the next larger major
    // coordinate, so the walk always visits the same pixels as a line drawn end to end.
    const int dx = x2 - x1, dy = y2 - y1;
    if (std::abs(dx) >= std::abs(dy)) {
      stepX_ += dx > 0 ? 1 : -1;
      stepY_ = y1 + int(std::lround(double(dy) * (stepX_ - x1) / dx));
    } else {
      stepY_ += dy > 0 ? 1 : -1;
      stepX_ = x1 + int(std::lround(double(dx) * (stepY_ - y1) / dy));
    }
  }

  void SetButtons(int bits) {
    buttons_ = bits;
    backend::SetButtons(bits);
  }

  void Save(const Line& line) {
    std::vector<std::uint8_t> bytes = line.op == Op::Shot ? ShotBytes() : DumpBytes();
    if (options_.writeFiles) {
      const fs::path path = fs::path(line.text).is_absolute() ? fs::path(line.text) : home_ / line.text;
      std::error_code why;
      if (!formats::WriteFileReplacing(
              path.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
              &why))
        throw RunStop{kBadScript, Describe(line) + ": cannot write " + path.string() + ": " +
                                      formats::WriteFailureText(why)};
    }
    (line.op == Op::Shot ? result_.shots : result_.dumps)[line.text] = std::move(bytes);
  }

  // A run that cannot go on stops; its message says what the suite was doing. The
  // status is that of a suite that ended there (every line begun: done).
  void CheckStall(std::int64_t now) {
    const std::int64_t since = std::max(doneAt_, progressAt_);
    if (now - since <= kStallMs) return;
    std::string why;
    const int waiting = backend::KeysWaiting();
    if (now - inputReadAt_ > kPatienceMs)
      why = "it no longer reads the mouse or the keyboard";
    else if (waiting > 0)
      why = std::to_string(waiting) + (waiting == 1 ? " key" : " keys") + " of " +
            Describe(lines_[keyLine_]) + " left unread while it reads only the mouse";
    else
      why = "it stopped waiting for input";
    if (AllBegun()) throw RunStop{kDone, "the suite stalled after the last line: " + why};
    throw RunStop{kEndedEarly, Describe(FirstNotBegun()) + " was not carried out: the suite stalled: " + why};
  }

  const std::vector<Line>& lines_;
  fs::path home_;
  const ReplayOptions& options_;
  ReplayResult& result_;

  std::size_t next_ = 0;  // the next line to begin; the one before is in progress when active_
  bool active_ = false;
  std::int64_t doneAt_ = 0;      // when the last line was carried out (the run's start at first)
  std::int64_t progressAt_ = 0;  // when the line in progress took its last step
  std::int64_t holdMs_ = kDefaultHoldMs;
  int buttons_ = 0;
  Phase phase_ = Phase::Moved;
  int stepX_ = 0, stepY_ = 0;     // a drag's pointer, in screen pixels
  std::size_t typed_ = 0;         // keys of a type line given so far
  std::size_t keyLine_ = 0;       // the last line that gave a key
  std::int64_t inputReadAt_ = 0;  // the suite's last read of the mouse or the keyboard
};

// Restores the current directory and detaches the script from the backend, however
// the run ends.
struct RunScope {
  fs::path previous;
  ~RunScope() {
    headless::Reset(kNoonMs, {});
    std::error_code ec;
    fs::current_path(previous, ec);
  }
};

}  // namespace

ReplayResult RunReplay(const std::string& scriptText, const fs::path& homeDir,
                       const std::function<int()>& suite, const ReplayOptions& options) {
  if (!suite) throw std::invalid_argument("RunReplay needs the suite to run");
  ReplayResult result;
  Script script;
  try {
    script = ParseScript(scriptText);
  } catch (const BadLine& bad) {
    result.status = kBadScript;
    result.message = bad.message;
    return result;
  }
  std::error_code ec;
  const fs::path home = fs::absolute(homeDir, ec);
  RunScope scope{fs::current_path()};
  fs::current_path(home, ec);
  if (ec) {
    result.status = kBadScript;
    result.message = "cannot enter " + homeDir.string() + ": " + ec.message();
    return result;
  }

  backend::ResetServices();
  Engine engine(script, home, options, result);
  headless::Reset(script.startMs,
                  [&engine](std::int64_t now, bool afterInputRead) { engine.OnPoll(now, afterInputRead); });
  bool ended = false;
  try {
    suite();
    ended = true;
  } catch (const ProgramEnd&) {
    ended = true;
  } catch (const RunStop& stop) {
    result.status = stop.status;
    result.message = stop.message;
  }
  if (ended) {
    if (headless::FatalShown()) {
      result.status = kFatal;
      result.message = backend::TextPage();
    } else if (engine.AllBegun()) {
      result.status = kDone;
    } else {
      result.status = kEndedEarly;
      result.message = Describe(engine.FirstNotBegun()) + " was not carried out: the suite ended";
    }
  }
  result.screen = Display();
  result.dac = Dac();
  return result;
}

TempHome::TempHome(const fs::path& suiteDir) {
  std::random_device seed;
  std::mt19937_64 names(seed());
  const fs::path base = fs::temp_directory_path();
  for (;;) {
    fs::path candidate = base / ("tilka-home-" + std::to_string(names() % 1'000'000'000));
    if (fs::create_directory(candidate)) {
      dir_ = candidate;
      break;
    }
  }
  try {
    if (!suiteDir.empty()) fs::copy(suiteDir, dir_, fs::copy_options::recursive);
  } catch (...) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    throw;
  }
}

TempHome::~TempHome() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

}  // namespace tilka::screen::replay
