// source.h -- what appending code does to the bytes of a BASIC source: the check for the
// binary form, the marker line and the template. Bytes in, bytes out; no screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "codeadd/templates.h"

namespace tilka::codeadd {

// The first byte of a source saved in the BASIC editor's binary form.
constexpr std::uint8_t kBinaryMark = 252;
// Appended at every check of a text target; its text asks the user to delete it.
constexpr std::string_view kMarkerLine = "'Delete this line (TILKA 2 test)";
constexpr std::string_view kLineEnd = "\r\n";

// True for a source in the binary form, which is never written to.
bool IsBinarySource(std::string_view bytes);

// The source with the marker line appended; nothing for a binary source. A source whose
// last line has no line end gets one first, so the marker stays a line of its own.
std::optional<std::string> MarkedSource(std::string_view bytes);

// What follows the old bytes of a text source once the code is appended: it depends on
// the last byte alone (a line end is added when it is not one), so a source of any size
// can be copied piece by piece and this put after it.
std::string CodeToAppend(std::string_view source, const CodeTemplate& code);

// The whole new source: the old bytes, the marker line, the template's lines (with the
// second check and marker after a "'Created with" line), each line ending in CR LF.
// Nothing for a binary source.
std::optional<std::string> SourceWithCode(std::string_view bytes, const CodeTemplate& code);

}  // namespace tilka::codeadd
