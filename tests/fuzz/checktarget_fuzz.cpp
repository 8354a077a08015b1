// checktarget_fuzz.cpp -- any bytes as the code generator's target: the check for a
// binary source and the text each kind appends after the old bytes. Replaying the corpus
// also checks each input as a target file, as the code generator does.
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "codeadd/addcode.h"
#include "codeadd/source.h"
#include "codeadd/templates.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using namespace tilka;

constexpr const char* kKinds[] = {"Sprite", "Font", "Map", "Pal", "Fade"};

// Fuzzing appends one kind an input, chosen by its length, so that each input costs one
// template; a corpus replay appends every kind.
void BytesIn(std::string_view old, bool everyKind) {
  const bool binary = !old.empty() && std::uint8_t(old[0]) == codeadd::kBinaryMark;
  fuzz::Check(codeadd::IsBinarySource(old) == binary, "only a first byte of 252 is the binary form");
  for (std::size_t k = 0; k < std::size(kKinds); ++k) {
    if (!everyKind && k != old.size() % std::size(kKinds)) continue;
    const codeadd::CodeTemplate* code = codeadd::TemplateFor(kKinds[k]);
    const auto whole = codeadd::SourceWithCode(old, *code);
    fuzz::Check(whole.has_value() != binary, "binary sources get no code");
    if (!whole) continue;
    fuzz::Check(std::string_view(*whole).substr(0, old.size()) == old, "the old bytes come first, unchanged");
    const std::string_view tail =
        std::string_view(*whole).substr(whole->size() - code->lines.back().size() - 2);
    fuzz::Check(tail.substr(0, tail.size() - 2) == code->lines.back() && tail.ends_with("\r\n"),
                "the code ends with its last line and a line end");
  }
}

void ThroughTheCheck(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshSuite();
  const int result = codeadd::CheckTarget(fuzz::InputFile(data, size));
  const bool binary = size > 0 && data[0] == codeadd::kBinaryMark;
  fuzz::Check(result == (binary ? 1 : 0), "only a first byte of 252 refuses the target");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  BytesIn(std::string_view(reinterpret_cast<const char*>(data), size), fuzz::ThroughFiles());
  if (fuzz::ThroughFiles()) ThroughTheCheck(data, size);
  return 0;
}
