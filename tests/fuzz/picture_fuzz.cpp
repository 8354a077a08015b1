// picture_fuzz.cpp -- any bytes as a picture-save file, read for targets of several sizes
// and for display memory; the first input byte picks the target's size. Replaying the
// corpus also loads each input from a file into a word array and onto the display, with
// the error box.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "files/picture.h"
#include "formats/picturebytes.h"
#include "shell/menus.h"
#include "shell/screen/screen.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using namespace tilka;

void BytesIn(std::string_view bytes, std::size_t targetBytes) {
  const auto n = formats::PictureLength(bytes);
  fuzz::Check(n.has_value() == (bytes.size() >= formats::kPictureHeader &&
                                std::uint8_t(bytes[0]) == formats::kPictureMark),
              "a length needs the mark and a whole header");
  // Each input is tried against two sizes: the small one picked by its first byte, which may be 0,
  // and the whole display.
  for (const std::size_t target : {targetBytes, std::size_t(screen::kPixels)}) {
    const auto data = formats::PictureData(bytes, target);
    // The length the file gives is cut to the target, so a file that claims 100 bytes but holds 12
    // still loads into a 12-byte target, and fails for a larger one.
    const std::size_t wanted = n ? std::min(*n, target) : 0;
    // n is tested first: without a length the input may be shorter than the header, and the
    // unsigned subtraction would wrap to a huge count.
    fuzz::Check(data.has_value() == (n && bytes.size() - formats::kPictureHeader >= wanted),
                "a picture loads when its mark and data are there");
    if (data)
      fuzz::Check(*data == bytes.substr(formats::kPictureHeader, wanted), "the data bytes come in order");
  }
  // Here the whole input, header and all, serves as plain picture data; what lies beyond
  // kPictureMaxData is expected to be cut off.
  const std::string again = formats::PictureFileBytes(bytes);
  const std::size_t kept = std::min(bytes.size(), formats::kPictureMaxData);
  fuzz::Check(
      formats::PictureLength(again) == kept && formats::PictureData(again, kept) == bytes.substr(0, kept),
      "data written as a picture reads back the same");
}

void ThroughTheLoader(const std::uint8_t* data, std::size_t size, std::size_t words) {
  fuzz::FreshSuite();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string& file = fuzz::InputFile(data, size);
  const auto n = formats::PictureLength(bytes);

  // Both bytes of the fill word are 0x5A, so an untouched byte looks the same whichever half of
  // the word it is in.
  screen::WordArray target(words, 0x5A5A);
  const bool loaded = files::PictureLoad(file, target);
  fuzz::Check(target.size() == words, "the target keeps its size");
  const std::size_t copied = n ? std::min(*n, words * 2) : 0;
  const bool whole = n && size - formats::kPictureHeader >= copied;
  fuzz::Check(loaded == whole, "a picture loads when its mark and data are there");
  // After a failed load every byte must still be 0x5A, so a load that stops halfway may not leave
  // part of its data behind.
  for (std::size_t i = 0; i < words * 2; ++i) {
    const std::uint8_t expected = loaded && i < copied ? data[formats::kPictureHeader + i] : 0x5A;
    fuzz::Check(screen::ArrayByte(target, i) == expected, "the data bytes land in order, the rest is kept");
  }

  // The array load may have set MenuState and used up the waiting keys; without a second reset the
  // error box check below could pass on the first load's failure. The input file stays as written.
  fuzz::FreshSuite();
  screen::ClearScreen();
  const bool shown = files::PictureLoadDisplay(file);
  const std::size_t onScreen = n ? std::min<std::size_t>(*n, screen::kPixels) : 0;
  fuzz::Check(shown == (n && size - formats::kPictureHeader >= onScreen), "display loads like arrays");
  fuzz::Check(shown || shell::MenuState == 1, "a failed load shows the error box");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The size byte gives 0 to 765 words in steps of three: a byte of 2 makes 6 words, a target of
  // 12 bytes. It is read before the pointer moves on, so the picture file proper starts at the
  // second byte.
  const std::size_t words = std::size_t(data[0]) * 3;
  ++data, --size;
  BytesIn(std::string_view(reinterpret_cast<const char*>(data), size), words * 2);
  if (fuzz::ThroughFiles()) ThroughTheLoader(data, size, words);
  return 0;
}
