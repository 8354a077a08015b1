// textnumbers.cpp -- the number reader of the suite's text files.
#include "formats/textnumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tilka::formats {

namespace {

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> FieldNumber(std::string_view field) {
  std::size_t at = 0;
  const bool negative = !field.empty() && field[0] == '-';
  if (!field.empty() && (field[0] == '-' || field[0] == '+')) at = 1;
  // The common case: a few plain digits.
  const std::string_view body = field.substr(at);
  if (!body.empty() && body.size() <= 9 && std::all_of(body.begin(), body.end(), IsDigit)) {
    long v = 0;
    for (char c : body) v = v * 10 + (c - '0');
    return static_cast<double>(negative ? -v : v);
  }
  // Digits, fraction and exponent, checked by hand so that hex, "inf" and "nan" do not
  // pass; strtod then reads the value.
  std::string number(negative ? "-" : "");
  std::size_t i = at, digits = 0;
  for (; i < field.size() && IsDigit(field[i]); ++i, ++digits) number += field[i];
  if (i < field.size() && field[i] == '.') {
    number += field[i++];
    for (; i < field.size() && IsDigit(field[i]); ++i, ++digits) number += field[i];
  }
  if (digits == 0) return std::nullopt;
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E' || field[i] == 'd' || field[i] == 'D')) {
    number += 'e';
    ++i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) number += field[i++];
    std::size_t expDigits = 0;
    for (; i < field.size() && IsDigit(field[i]); ++i, ++expDigits) number += field[i];
    if (expDigits == 0) return std::nullopt;
  }
  if (i != field.size()) return std::nullopt;
  // strtod rather than from_chars, which the web page's C++ library lacks for reals; the
  // program never changes the C locale, so the point is ".".
  char* stop = nullptr;
  const double v = std::strtod(number.c_str(), &stop);
  if (stop != number.c_str() + number.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

void NumberReader::SkipSeparators() {
  while (at_ < text_.size() && IsSeparator(text_[at_])) ++at_;
}

bool NumberReader::AtEnd() {
  SkipSeparators();
  return at_ >= text_.size();
}

std::optional<double> NumberReader::Next() {
  SkipSeparators();
  if (at_ >= text_.size()) return std::nullopt;
  const std::size_t from = at_;
  while (at_ < text_.size() && !IsSeparator(text_[at_])) ++at_;
  return FieldNumber(text_.substr(from, at_ - from));
}

}  // namespace tilka::formats
