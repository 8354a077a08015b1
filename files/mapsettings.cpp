// mapsettings.cpp -- reading and writing the map editor's settings line.
#include "files/mapsettings.h"

#include <charconv>
#include <cmath>

namespace tilka::files {

namespace {

// Turns the map editor's settings line into a MapSettings value and back, working only on strings.
// The parser cuts the line at its first two commas into directory, size and pattern, and stops at
// the first part that fails, so the settings may be partly filled when error is set.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The number the field begins with, rounded halves to even; nothing without one.
bool LeadingNumber(std::string_view field, int& value) {
  field = Trimmed(field);
  // from_chars takes a minus sign but no plus, so a leading plus is dropped here.
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  if (ec != std::errc() || end == field.data() || std::abs(v) > 1e6) return false;
  value = static_cast<int>(std::nearbyint(v));
  return true;
}

}  // namespace

const char* MapSettingsErrorText(MapSettingsError error) {
  switch (error) {
    case MapSettingsError::None: return "";
    case MapSettingsError::Empty: return "empty settings file";
    case MapSettingsError::AskUser: return "holds no settings (it begins with \"!\")";
    case MapSettingsError::BadLine: return "not a line of a quoted directory, a tile size and a quoted pattern";
  }
  return "";
}

MapSettingsRead ParseMapSettings(std::string_view text) {
  MapSettingsRead r;
  if (text.empty()) {
    r.error = MapSettingsError::Empty;
    return r;
  }
  if (text.front() == '!') {
    r.error = MapSettingsError::AskUser;
    return r;
  }
  std::string_view line = text.substr(1);
  line = line.substr(0, line.find_first_of("\r\n"));
  const std::size_t dirEnd = line.find(',');
  // A comma at 0 leaves no closing quote to cut, and dirEnd - 1 would wrap round.
  if (dirEnd == std::string_view::npos || dirEnd == 0) {
    r.error = MapSettingsError::BadLine;
    return r;
  }
  // For "ab",16,"*.x" the line now starts at ab, the comma is at 3 and two characters are kept.
  r.settings.tileDir = std::string(line.substr(0, dirEnd - 1));
  line.remove_prefix(dirEnd + 1);
  const std::size_t sizeEnd = line.find(',');
  if (sizeEnd == std::string_view::npos || !LeadingNumber(line.substr(0, sizeEnd), r.settings.tileSize)) {
    r.error = MapSettingsError::BadLine;
    return r;
  }
  std::string_view pattern = Trimmed(line.substr(sizeEnd + 1));
  // An unquoted pattern is kept as trimmed; without a closing quote, find gives npos and the rest
  // of the line is taken.
  if (!pattern.empty() && pattern.front() == '"') {
    pattern.remove_prefix(1);
    pattern = pattern.substr(0, pattern.find('"'));
  }
  r.settings.tilePattern = std::string(pattern);
  return r;
}

std::string FormatMapSettings(const MapSettings& settings) {
  return '"' + settings.tileDir + "\"," + std::to_string(settings.tileSize) + ",\"" + settings.tilePattern + "\"\r\n";
}

}  // namespace tilka::files
