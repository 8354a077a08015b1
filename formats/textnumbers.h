// textnumbers.h -- reading the numbers of the suite's text files one by one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tilka::formats {

// Numbers separated by commas, blanks, tabs or line ends (CR LF, LF or CR).
class NumberReader {
 public:
  explicit NumberReader(std::string text) : text_(std::move(text)) {}
  // True when nothing but separators is left.
  bool AtEnd();
  // The next number; nothing at the end of the text or when the field is not a number.
  std::optional<double> Next();

 private:
  void SkipSeparators();
  std::string text_;
  std::size_t at_ = 0;
};

// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& fileName);

}  // namespace tilka::formats
