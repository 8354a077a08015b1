// browser_bench.cpp -- how long the file browser takes to open on a directory of 10,000
// files, and to page through it, on the headless services.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "browser/browser.h"
#include "files/fontfile.h"
#include "formats/listing.h"
#include "shell/entry.h"
#include "shell/screen/replay.h"
#include "shell/text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 10'000;

// A directory of 10,000 tile files (a tenth of them with long names), a few others
// and some directories, with the suite's own font loaded; removed at the end.
class BigDirectory {
 public:
  BigDirectory() {
    dir_ = fs::temp_directory_path() / "tilka-bench-browser";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (int i = 0; i < kFiles; ++i) {
      char name[40];
      std::snprintf(name, sizeof name, i % 10 ? "t%05d.til" : "a long tile name %05d.til", i);
      std::ofstream(dir_ / name);
    }
    for (int i = 0; i < 500; ++i) std::ofstream(dir_ / ("other" + std::to_string(i) + ".pal"));
    for (int i = 0; i < 50; ++i) fs::create_directory(dir_ / ("dir" + std::to_string(i)));
    std::ifstream font(fs::path(TILKA_SUITE_DIR) / "tilka.qbf", std::ios::binary);
    font.read(reinterpret_cast<char*>(tilka::shell::UiFont.data()), tilka::formats::kFontBytes);
  }
  ~BigDirectory() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

const BigDirectory& Big() {
  static const BigDirectory big;
  return big;
}

// Opens the browser on the directory, runs the script, and closes it with Esc.
void Browse(benchmark::State& state, const std::string& script) {
  const fs::path& dir = Big().dir();
  for (auto _ : state) {
    std::string mask = "*.til";
    const auto r = tilka::screen::replay::RunReplay(script + "key Esc\n", dir,
                                                    [&mask] {
                                                      tilka::browser::FileBrowser(mask);
                                                      return 0;
                                                    },
                                                    {.writeFiles = false});
    if (r.status != tilka::screen::replay::kDone || tilka::shell::ChosenFile != "Esc") {
      state.SkipWithError("the browser did not close as scripted");
      break;
    }
    benchmark::DoNotOptimize(r.screen.data());
  }
}

// The directory scan alone: names read, matched and sorted.
void BM_ScanOf10000Files(benchmark::State& state) {
  const fs::path& dir = Big().dir();
  for (auto _ : state) benchmark::DoNotOptimize(tilka::formats::ScanDirectory(dir, "*.til"));
}
BENCHMARK(BM_ScanOf10000Files)->Unit(benchmark::kMillisecond);

// Opening: one scan of the directory, the lists sorted, the dialog drawn, then closed.
void BM_OpenOn10000Files(benchmark::State& state) { Browse(state, ""); }
BENCHMARK(BM_OpenOn10000Files)->Unit(benchmark::kMillisecond);

// Opening and then state.range(0) presses of the file list's page-down button; the
// time per page is the difference to the plain opening, divided by the pages.
void BM_OpenAndPageOn10000Files(benchmark::State& state) {
  std::string script = "hold 20\n";
  for (int i = 0; i < state.range(0); ++i) script += "click 146 129\nwait 150\n";
  Browse(state, script);
  state.counters["pages"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenAndPageOn10000Files)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
