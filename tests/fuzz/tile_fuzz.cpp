// tile_fuzz.cpp -- any bytes as a tile file: the form the loader takes it for, then every
// tile reader over it (picture-save tiles and masks, number dumps, pixel text, sheets).
// What a reader accepts must make sense and come back unchanged through its writer.
#include <cstdint>
#include <string_view>

#include "formats/picturebytes.h"
#include "formats/tilefile.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using namespace tilka;
using files::TileError;

bool SideIn(int side, int lo, int hi) { return side >= lo && side <= hi; }

void PictureForms(std::string_view bytes) {
  const auto tile = files::ReadPictureTile(bytes);
  fuzz::Check(tile.error != TileError::None || tile.words.size() == files::kTileLoadWords,
              "a picture-save tile fills the whole load block");

  const auto read = files::ReadPictureImage(bytes);
  if (read.error != TileError::None) return;
  const files::TileImage& image = read.image;
  const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
  fuzz::Check(image.width >= 1 && image.height >= 1 && image.pixels.size() == count,
              "a block's picture has the block's size");
  // The editor's own sizes must survive a save and a load, as tile and as mask.
  if (SideIn(image.width, files::kTileMinSide, files::kTileMaxSide) &&
      SideIn(image.height, files::kTileMinSide, files::kTileMaxSide)) {
    const auto again = files::ReadPictureImage(files::FormatTileFile(image));
    fuzz::Check(again.error == TileError::None && again.image == image, "a tile saved reads back the same");
    const files::TileImage mask = files::MaskOf(image);
    const auto maskAgain = files::ReadPictureImage(files::FormatMaskFile(mask));
    fuzz::Check(maskAgain.error == TileError::None && maskAgain.image == mask,
                "a mask saved reads back the same");
  }
}

void TextForms(std::string_view bytes) {
  const auto dump = files::ReadNumberDump(bytes);
  if (dump.error == TileError::None) {
    fuzz::Check(
        SideIn(dump.width, 1, files::kTextTileMaxSide) && SideIn(dump.height, 1, files::kTextTileMaxSide),
        "a number dump's size is within the text forms' range");
    fuzz::Check(files::BlockToImage(dump.words).error == TileError::None, "a number dump holds its block");
  }
  const auto pixels = files::ReadPixelText(bytes);
  if (pixels.error == TileError::None) {
    const files::TileImage& image = pixels.image;
    fuzz::Check(SideIn(image.width, 1, files::kTextTileMaxSide) &&
                    SideIn(image.height, 1, files::kTextTileMaxSide) &&
                    image.pixels.size() == std::size_t(image.width) * std::size_t(image.height) &&
                    pixels.blockSize >= 0,
                "pixel text gives a whole picture within range");
    const auto block = files::BlockToImage(files::ImageToBlock(image));
    fuzz::Check(block.error == TileError::None && block.image == image,
                "pixel text survives the block layout");
  }
}

void SheetForm(std::string_view bytes) {
  const auto read = files::ReadSheet(bytes);
  fuzz::Check(read.error == TileError::NotSheet || files::IsSheet(bytes),
              "only a sheet's mark is read as a sheet");
  if (read.error != TileError::None) return;
  const files::Sheet& sheet = read.sheet;
  fuzz::Check(
      SideIn(sheet.side, 1, files::kSheetMaxSide) &&
          sheet.pixels.size() == std::size_t(files::kSheetLast + 1) * std::size_t(sheet.side * sheet.side),
      "a sheet holds 70 images of its side");
  const std::string again = files::FormatSheet(sheet);
  fuzz::Check(bytes.substr(0, again.size()) == again,
              "a sheet written again gives the bytes it was read from");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const files::TileForm form = files::DetectTileForm(bytes);
  fuzz::Check(form != files::TileForm::Picture || data[0] == files::kPictureMark,
              "the picture form has the mark");
  fuzz::Check((form == files::TileForm::NumberDump) ==
                  (form != files::TileForm::Picture && files::IsNumberDump(bytes)),
              "the number dump is told apart as the loader tells it");
  PictureForms(bytes);
  TextForms(bytes);
  SheetForm(bytes);
  return 0;
}
