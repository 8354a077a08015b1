// explanations.h -- the lines that explain each kind of code before the target is chosen.
#pragma once

#include <span>
#include <string_view>

namespace tilka::codeadd {

struct ExplanationLine {
  int x, y, colour;
  std::string_view text;
};

// The explanation of a kind, in drawing order; empty for any other name.
std::span<const ExplanationLine> ExplanationFor(std::string_view kind);

}  // namespace tilka::codeadd
