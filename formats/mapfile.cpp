// mapfile.cpp -- the map file's writer and reader (no screen: other programs link them
// too).
#include "formats/mapfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace tilka::formats {

namespace {

// A number as the suite writes it to a text file: a leading blank or minus sign, the
// digits and one trailing blank.
void AppendNumber(std::string& out, long value) {
  if (value >= 0) out += ' ';
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
  out += ' ';
}

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; }

// The numbers of a text one by one.
class Fields {
 public:
  explicit Fields(std::string_view text) : text_(text) {}
  // The next field, empty at the end of the text.
  std::string_view Next() {
    while (at_ < text_.size() && IsSeparator(text_[at_])) ++at_;
    const std::size_t from = at_;
    while (at_ < text_.size() && !IsSeparator(text_[at_])) ++at_;
    return text_.substr(from, at_ - from);
  }
  // How many more numbers the rest of the text could hold at most.
  std::size_t MostLeft() const { return (text_.size() - at_) / 2 + 1; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// A field read as a 16-bit integer: optional sign, digits with an optional fraction and
// exponent (E or D), rounded halves to even. Nothing when it is not such a number.
std::optional<std::int16_t> FieldValue(std::string_view field) {
  std::size_t at = 0;
  const bool negative = !field.empty() && field[0] == '-';
  if (!field.empty() && (field[0] == '-' || field[0] == '+')) at = 1;
  // The common case: plain digits.
  const std::string_view body = field.substr(at);
  if (!body.empty() && body.size() <= 6 &&
      std::all_of(body.begin(), body.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    long v = 0;
    for (char c : body) v = v * 10 + (c - '0');
    if (negative) v = -v;
    if (v < -32768 || v > 32767) return std::nullopt;
    return static_cast<std::int16_t>(v);
  }
  // Digits, fraction and exponent, checked by hand so that "inf", "nan" and hex do not pass.
  std::string number(negative ? "-" : "");
  std::size_t i = at, digits = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, ++digits) number += field[i];
  if (i < field.size() && field[i] == '.') {
    number += field[i++];
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, ++digits) number += field[i];
  }
  if (digits == 0) return std::nullopt;
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E' || field[i] == 'd' || field[i] == 'D')) {
    number += 'e';
    ++i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) number += field[i++];
    std::size_t expDigits = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, ++expDigits) number += field[i];
    if (expDigits == 0) return std::nullopt;
  }
  if (i != field.size()) return std::nullopt;
  double v = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), v);
  if (result.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  v = std::nearbyint(v);
  if (v < -32768.0 || v > 32767.0) return std::nullopt;
  return static_cast<std::int16_t>(v);
}

// The next field's value into `value`; EndsEarly at the end of the text, NotANumber for
// a field that is not a 16-bit number.
MapError NextValue(Fields& fields, std::int16_t& value) {
  const std::string_view field = fields.Next();
  if (field.empty()) return MapError::EndsEarly;
  const auto v = FieldValue(field);
  if (!v) return MapError::NotANumber;
  value = *v;
  return MapError::None;
}

}  // namespace

std::string FormatMapFile(std::int16_t width, std::int16_t height, std::span<const std::int16_t> cells) {
  std::string out;
  const std::size_t count = width > 0 && height > 0 ? static_cast<std::size_t>(width) * height : 0;
  out.reserve(20 + 8 * count);
  AppendNumber(out, width);
  // The comma of the print list: on to the next 14-column zone.
  out.append(14 - out.size() % 14, ' ');
  AppendNumber(out, height);
  out += "\r\n";
  for (std::size_t i = 0; i < count; ++i) {
    AppendNumber(out, i < cells.size() ? cells[i] : 0);
    out += "\r\n";
  }
  return out;
}

MapRead ParseMapFile(std::string_view text) {
  MapRead result;
  Fields fields(text);
  std::int16_t sizes[2] = {0, 0};
  for (std::int16_t& size : sizes) {
    result.error = NextValue(fields, size);
    if (result.error != MapError::None) return result;
  }
  if (sizes[0] < 1 || sizes[1] < 1 || sizes[0] > kMapMaxSide || sizes[1] > kMapMaxSide) {
    result.error = MapError::BadSize;
    return result;
  }
  const std::size_t count = static_cast<std::size_t>(sizes[0]) * static_cast<std::size_t>(sizes[1]);
  std::vector<std::int16_t> cells;
  // Room only for as many cells as the rest of the text can hold.
  cells.reserve(std::min(count, fields.MostLeft()));
  while (cells.size() < count) {
    std::int16_t cell = 0;
    result.error = NextValue(fields, cell);
    if (result.error != MapError::None) return result;
    cells.push_back(cell);
  }
  result.map.width = sizes[0];
  result.map.height = sizes[1];
  result.map.cells = std::move(cells);
  return result;
}

}  // namespace tilka::formats
