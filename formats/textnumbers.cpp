// textnumbers.cpp -- the number reader of the suite's text files.
#include "formats/textnumbers.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tilka::formats {

namespace {
bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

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
  std::size_t end = at_;
  while (end < text_.size() && !IsSeparator(text_[end])) ++end;
  std::string field = text_.substr(at_, end - at_);
  at_ = end;
  char* stop = nullptr;
  double v = std::strtod(field.c_str(), &stop);
  if (stop == field.c_str() || *stop != '\0') return std::nullopt;
  return v;
}

std::optional<std::string> ReadWholeFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace tilka::formats
