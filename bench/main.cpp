// main.cpp -- the benchmark program: the suite's tools in force, then every benchmark.
#include <benchmark/benchmark.h>

#include "app/suite_tools.h"

int main(int argc, char** argv) {
  tilka::app::InstallSuiteTools();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
