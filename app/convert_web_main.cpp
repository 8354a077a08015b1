// convert_web_main.cpp -- tilka-convert in the web page: the same program, run by the
// page's Convert panel in the page's home.
#include <sys/stat.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/convert/convert.h"

int main(int argc, char** argv) {
  // The page's C library starts with a mask that takes every permission from a new file.
  ::umask(022);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tilka::convert::RunConvert(args, std::cout, std::cerr);
}
