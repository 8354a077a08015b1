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
using formats::TileError;

// Both ends count as in range, so a side equal to a limit passes.
bool SideIn(int side, int lo, int hi) { return side >= lo && side <= hi; }

// Runs two readers over the same bytes, one for load-block words and one for a picture, each
// judged by its own error. Neither result is compared with the other.
void PictureForms(std::string_view bytes) {
  const auto tile = formats::ReadPictureTile(bytes);
  // Reads as "if accepted, then full": a refused tile may hold any number of words.
  fuzz::Check(tile.error != TileError::None || tile.words.size() == formats::kTileLoadWords,
              "a picture-save tile fills the whole load block");

  const auto read = formats::ReadPictureImage(bytes);
  // Refusing the bytes is a valid outcome. Leaving here keeps the checks below off an image that
  // was never read.
  if (read.error != TileError::None) return;
  const formats::TileImage& image = read.image;
  // Each side is widened before multiplying, so the product is not formed in int.
  const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
  fuzz::Check(image.width >= 1 && image.height >= 1 && image.pixels.size() == count,
              "a block's picture has the block's size");
  // The editor's own sizes must survive a save and a load, as tile and as mask.
  if (SideIn(image.width, formats::kTileMinSide, formats::kTileMaxSide) &&
      SideIn(image.height, formats::kTileMinSide, formats::kTileMaxSide)) {
    // The round trip is held only to sides from kTileMinSide to kTileMaxSide, while the check
    // above lets a read picture be any size from 1 by 1 upwards.
    const auto again = formats::ReadPictureImage(formats::FormatTileFile(image));
    fuzz::Check(again.error == TileError::None && again.image == image, "a tile saved reads back the same");
    const formats::TileImage mask = formats::MaskOf(image);
    // The mask goes through its own writer but the same reader, and is compared with the mask, not
    // with the image it came from.
    const auto maskAgain = formats::ReadPictureImage(formats::FormatMaskFile(mask));
    fuzz::Check(maskAgain.error == TileError::None && maskAgain.image == mask,
                "a mask saved reads back the same");
  }
}

void TextForms(std::string_view bytes) {
  const auto dump = formats::ReadNumberDump(bytes);
  if (dump.error == TileError::None) {
    fuzz::Check(
        SideIn(dump.width, 1, formats::kTextTileMaxSide) && SideIn(dump.height, 1, formats::kTextTileMaxSide),
        "a number dump's size is within the text forms' range");
    // The size check alone says nothing about the words, so they must also decode as a block
    // without error.
    fuzz::Check(formats::BlockToImage(dump.words).error == TileError::None, "a number dump holds its block");
  }
  const auto pixels = formats::ReadPixelText(bytes);
  if (pixels.error == TileError::None) {
    const formats::TileImage& image = pixels.image;
    // The sides are tested first, and && stops there if one is out of range, so the product is
    // only formed from sides already within limits.
    fuzz::Check(SideIn(image.width, 1, formats::kTextTileMaxSide) &&
                    SideIn(image.height, 1, formats::kTextTileMaxSide) &&
                    image.pixels.size() == std::size_t(image.width) * std::size_t(image.height) &&
                    pixels.blockSize >= 0,
                "pixel text gives a whole picture within range");
    // This round trip stays in memory, from image to block words and back, with no file writer
    // involved.
    const auto block = formats::BlockToImage(formats::ImageToBlock(image));
    fuzz::Check(block.error == TileError::None && block.image == image,
                "pixel text survives the block layout");
  }
}

void SheetForm(std::string_view bytes) {
  const auto read = formats::ReadSheet(bytes);
  // Any result other than NotSheet, including another error, requires IsSheet to agree.
  fuzz::Check(read.error == TileError::NotSheet || formats::IsSheet(bytes),
              "only a sheet's mark is read as a sheet");
  if (read.error != TileError::None) return;
  const formats::Sheet& sheet = read.sheet;
  fuzz::Check(
      SideIn(sheet.side, 1, formats::kSheetMaxSide) &&
          sheet.pixels.size() == std::size_t(formats::kSheetLast + 1) * std::size_t(sheet.side * sheet.side),
      "a sheet holds 70 images of its side");
  // Only a prefix is compared, so input may carry extra bytes after the sheet. Input shorter than
  // the written sheet fails, because substr then returns fewer bytes.
  const std::string again = formats::FormatSheet(sheet);
  fuzz::Check(bytes.substr(0, again.size()) == again,
              "a sheet written again gives the bytes it was read from");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const formats::TileForm form = formats::DetectTileForm(bytes);
  // data[0] is read only when the form is Picture, since || skips it otherwise.
  fuzz::Check(form != formats::TileForm::Picture || data[0] == formats::kPictureMark,
              "the picture form has the mark");
  // Equality checks both directions: a dump must be reported as one, and nothing else may be.
  // Picture wins when both tests would match.
  fuzz::Check((form == formats::TileForm::NumberDump) ==
                  (form != formats::TileForm::Picture && formats::IsNumberDump(bytes)),
              "the number dump is told apart as the loader tells it");
  // All three run whatever form was detected, so each reader also meets bytes meant for another.
  PictureForms(bytes);
  TextForms(bytes);
  SheetForm(bytes);
  return 0;
}
