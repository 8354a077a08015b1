// textvalue.cpp -- reading the leading number of a text field's answer.
#include "map/textvalue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tilka::map {

// Copies the numeric start of the text piece by piece into a string of its own, so that strtod
// sees only what the scan accepted, then rounds and limits the result.
int RoundedValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  const auto digits = [&] {
    std::size_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++n) number += text[i];
    return n;
  };
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    mantissa += digits();
  }
  if (mantissa == 0) return 0;
  // An exponent counts only with a digit after it: "5e" gives 5, while "2d1" is passed on as "2e1"
  // and gives 20.
  if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent += text[j++];
    if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      i = j;
      number += exponent;
      digits();
    }
  }
  const double v = std::strtod(number.c_str(), nullptr);
  // "1e999" overflows to infinity and takes the limit of its sign.
  if (!std::isfinite(v)) return v < 0 ? -1000000 : 1000000;
  return static_cast<int>(std::clamp(std::nearbyint(v), -1000000.0, 1000000.0));
}

}  // namespace tilka::map
