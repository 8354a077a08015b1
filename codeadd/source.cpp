// source.cpp -- the bytes a target holds after code is appended to it.
#include "codeadd/source.h"

namespace tilka::codeadd {

bool IsBinarySource(std::string_view bytes) {
  return !bytes.empty() && static_cast<std::uint8_t>(bytes.front()) == kBinaryMark;
}

namespace {

// The marker line that follows `before`: on a line of its own, so a line end comes first
// when `before` does not end in one.
std::string MarkerAfter(std::string_view before) {
  std::string out;
  if (!before.empty() && before.back() != '\n' && before.back() != '\r') out += kLineEnd;
  out += kMarkerLine;
  out += kLineEnd;
  return out;
}

}  // namespace

std::optional<std::string> MarkedSource(std::string_view bytes) {
  if (IsBinarySource(bytes)) return std::nullopt;
  return std::string(bytes) + MarkerAfter(bytes);
}

std::string CodeToAppend(std::string_view source, const CodeTemplate& code) {
  std::string out = MarkerAfter(source);
  std::size_t next = 0;
  if (code.createdLine && !code.lines.empty()) {
    // The second check appends its marker line after the "'Created with" line.
    out += code.lines.front();
    out += kLineEnd;
    out += MarkerAfter(out);
    next = 1;
  }
  for (; next < code.lines.size(); ++next) {
    out += code.lines[next];
    out += kLineEnd;
  }
  return out;
}

std::optional<std::string> SourceWithCode(std::string_view bytes, const CodeTemplate& code) {
  if (IsBinarySource(bytes)) return std::nullopt;
  return std::string(bytes) + CodeToAppend(bytes, code);
}

}  // namespace tilka::codeadd
