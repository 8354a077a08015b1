// main.cpp -- the test program: the suite's tools in force, then every test.
#include <gtest/gtest.h>

#include "app/suite_tools.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tilka::app::InstallSuiteTools();
  return RUN_ALL_TESTS();
}
