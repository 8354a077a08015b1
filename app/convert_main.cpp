// convert_main.cpp -- tilka-convert: tiles, palettes, maps and fonts to and from the
// files of other tools.
#include <iostream>
#include <string>
#include <vector>

#include "tools/convert/convert.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tilka::convert::RunConvert(args, std::cout, std::cerr);
}
