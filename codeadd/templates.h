// templates.h -- the BASIC code of each kind that the code generator appends.
#pragma once

#include <span>
#include <string_view>

namespace tilka::codeadd {

struct CodeTemplate {
  std::string_view kind;                    // "Sprite", "Font", "Map", "Pal" or "Fade"
  std::span<const std::string_view> lines;  // in order, without their line ends
  // The first line is a "'Created with" comment, after which the target is checked
  // and marked a second time.
  bool createdLine;
};

// The template of a kind; nothing for any other name.
const CodeTemplate* TemplateFor(std::string_view kind);

}  // namespace tilka::codeadd
