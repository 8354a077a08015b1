// source.cpp -- the bytes a target holds after code is appended to it.
#include "codeadd/source.h"

namespace tilka::codeadd {

bool IsBinarySource(std::string_view bytes) {
  return !bytes.empty() && static_cast<std::uint8_t>(bytes.front()) == kBinaryMark;
}

std::optional<std::string> MarkedSource(std::string_view bytes) {
  if (IsBinarySource(bytes)) return std::nullopt;
  std::string out(bytes);
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += kLineEnd;
  out += kMarkerLine;
  out += kLineEnd;
  return out;
}

std::optional<std::string> SourceWithCode(std::string_view bytes, const CodeTemplate& code) {
  auto out = MarkedSource(bytes);
  if (!out) return std::nullopt;
  std::size_t next = 0;
  if (code.createdLine && !code.lines.empty()) {
    *out += code.lines.front();
    *out += kLineEnd;
    out = MarkedSource(*out);
    if (!out) return std::nullopt;
    next = 1;
  }
  for (; next < code.lines.size(); ++next) {
    *out += code.lines[next];
    *out += kLineEnd;
  }
  return out;
}

}  // namespace tilka::codeadd
