// replay_main.cpp -- tilka-replay: runs the suite in the current directory, fed by a
// replay script, on the headless backend.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "app/suite.h"
#include "shell/screen/replay.h"

int main(int argc, char** argv) {
  using namespace tilka::screen::replay;
  if (argc != 2) {
    std::fputs("usage: tilka-replay SCRIPT\n", stderr);
    return kBadScript;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream text;
  std::error_code ec;
  const bool readable = in && !std::filesystem::is_directory(argv[1], ec);
  if (readable) text << in.rdbuf();
  if (!readable || in.bad()) {
    std::fprintf(stderr, "tilka-replay: cannot read the script %s\n", argv[1]);
    return kBadScript;
  }
  try {
    const ReplayResult result =
        RunReplay(text.str(), std::filesystem::current_path(), tilka::app::RunSuite, {.echoPrint = true});
    // The fatal text has gone to standard error already, as the suite printed it.
    if (result.status != kFatal && !result.message.empty())
      std::fprintf(stderr, "tilka-replay: %s\n", result.message.c_str());
    return result.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tilka-replay: the run failed: %s\n", e.what());
    return 3;
  }
}
