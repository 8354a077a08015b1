// picture_fuzz.cpp -- any bytes as a picture-save file, loaded into word arrays of
// several sizes and into display memory. The first input byte picks the array size.
#include <algorithm>
#include <cstdint>

#include "files/picture.h"
#include "shell/menus.h"
#include "shell/screen/screen.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilka;
  if (size == 0) return 0;
  const std::size_t words = std::size_t(data[0]) * 3;
  ++data, --size;
  fuzz::FreshSuite();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string& file = fuzz::InputFile(data, size);
  const auto n = formats::PictureLength(bytes);

  screen::WordArray target(words, 0x5A5A);
  const bool loaded = files::PictureLoad(file, target);
  fuzz::Check(target.size() == words, "the target keeps its size");
  const std::size_t copied = n ? std::min(*n, words * 2) : 0;
  const bool whole = n && size - formats::kPictureHeader >= copied;
  fuzz::Check(loaded == whole, "a picture loads when its mark and data are there");
  for (std::size_t i = 0; i < words * 2; ++i) {
    const std::uint8_t expected = loaded && i < copied ? data[formats::kPictureHeader + i] : 0x5A;
    fuzz::Check(screen::ArrayByte(target, i) == expected, "the data bytes land in order, the rest is kept");
  }

  fuzz::FreshSuite();
  screen::ClearScreen();
  const bool shown = files::PictureLoadDisplay(file);
  const std::size_t onScreen = n ? std::min<std::size_t>(*n, screen::kPixels) : 0;
  fuzz::Check(shown == (n && size - formats::kPictureHeader >= onScreen), "display loads like arrays");
  fuzz::Check(shown || shell::MenuState == 1, "a failed load shows the error box");
  return 0;
}
