// textnumbers.h -- reading the numbers of the suite's text files one by one.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tilka::formats {

// A field of a text file read as a number, by the one rule of every text form: an
// optional sign, digits with an optional fraction, and an optional exponent (E, or D as
// BASIC writes double precision) with its own optional sign; "2", "-4", "+5", "2.5",
// ".5", "3e0", "6D0". Nothing for any other field ("0x10", "inf", "nan", "1,5", "")
// and for a value beyond the range of a double.
std::optional<double> FieldNumber(std::string_view field);

// Numbers separated by commas, blanks, tabs or line ends (CR LF, LF or CR), each read
// by FieldNumber. Holds a view of the text, which must outlive it.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text) {}
  // True when nothing but separators is left.
  bool AtEnd();
  // The next number; nothing at the end of the text or when the field is not a number.
  std::optional<double> Next();
  // How many more numbers the rest of the text could hold at most.
  std::size_t MostLeft() const { return (text_.size() - at_) / 2 + 1; }

 private:
  void SkipSeparators();
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace tilka::formats
