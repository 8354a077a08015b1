// fuzz_input.cpp -- the scratch file and the fresh suite of the fuzz targets.
#include "tests/fuzz/fuzz_input.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "shell/homedir.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/panels.h"
#include "shell/screen/backend.h"
#include "shell/screen/replay.h"

namespace tilka::fuzz {

namespace {

namespace fs = std::filesystem;

// A directory of this process's own, removed when it ends.
struct Scratch {
  Scratch() {
    dir = fs::temp_directory_path() / ("tilka-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    file = (dir / "input").string();
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::string file;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

bool throughFiles = false;

}  // namespace

bool ThroughFiles() { return throughFiles; }

const std::string& InputFile(const std::uint8_t* data, std::size_t size) {
  const Scratch& s = TheScratch();
  std::ofstream out(s.file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return s.file;
}

void FreshSuite() {
  screen::headless::Reset(43'200'000, {});
  screen::backend::ResetServices();
  shell::StashBuffer.assign(1, 0);
  shell::MenuState = 0;
  shell::LastError = "BadFile";
  shell::HomeDir = TheScratch().dir.string();
  for (int k = 0; k < 4; ++k) screen::backend::PushKey("x");
}

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

}  // namespace tilka::fuzz

// Called once before the first input, by libFuzzer (which leaves arguments that begin
// with "--" to the target) and by the corpus driver.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i)
    if (std::string_view((*argv)[i]) == "--through-files") tilka::fuzz::throughFiles = true;
  return 0;
}
