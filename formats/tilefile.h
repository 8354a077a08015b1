// tilefile.h -- the tile forms as bytes: picture-save tiles and masks, the number dump,
// the ZUZED pixel text and the binary sheet. Bytes in, data or a reason out; no screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilka::formats {

// The tile editor's sizes run 2..kTileMaxSide; the text forms are read up to
// kTextTileMaxSide, a sheet's side up to kSheetMaxSide.
constexpr int kTileMinSide = 2;
constexpr int kTileMaxSide = 60;
constexpr int kTextTileMaxSide = 61;
constexpr int kSheetMaxSide = 35;
// The number of the last image of every sheet the loader recognises (images 0..69).
constexpr int kSheetLast = 69;
// The words of the block a picture-save tile is loaded into (7,302 bytes).
constexpr std::size_t kTileLoadWords = 3651;
// The most bytes of a tile file the loader reads. The largest sheet (side 35) is
// 171,506 bytes and a picture-save tile uses at most 7,309; the text forms hold at most
// 3,724 numbers, which fit many times over. A text form longer than this is refused.
constexpr std::size_t kTileFileLimit = 256 * 1024;

// A picture of palette indexes, row by row, left pixel first.
struct TileImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width x height
  std::uint8_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
  bool operator==(const TileImage&) const = default;
};

// Why a tile file was refused. Every reason but TooBig takes the code "BadFile".
enum class TileError {
  None,
  NotPicture,  // no picture-save mark and header
  EndsEarly,   // fewer bytes or numbers than the file declares
  NotANumber,  // a text field that is not a number, or one beyond 16 bits
  BadColour,   // a pixel colour outside 0..255
  BadSize,     // a width, height, count or side below what the form allows
  BadBlock,    // a block whose header asks for more pixels than it holds
  NotSheet,    // a binary sheet whose last image number is not 69
  TooBig,      // text forms above 61 wide or high, sheets with a side above 35
  TooLong,     // a text form longer than kTileFileLimit bytes
};
// The suite's error code for a reason: "TooBig" or "BadFile" ("" for None).
const char* TileErrorCode(TileError error);
// A short description for messages outside the suite ("declared side above 35", ...).
const char* TileErrorText(TileError error);

// The image block layout as words: width x 8, height, then the pixels row by row, two to
// a word, the left one in the low byte; 2 + ceil(w x h / 2) words.
std::vector<std::uint16_t> ImageToBlock(const TileImage& image);
// The picture an image block at the start of `words` describes (width = word 0 div 8);
// BadBlock when a side is below 1 or the words hold fewer pixels than it asks for.
struct BlockRead {
  TileImage image;
  TileError error = TileError::None;
};
BlockRead BlockToImage(const std::vector<std::uint16_t>& words);

// --- picture-save tiles and masks --------------------------------------------------------

// The tile file the suite saves: the picture-save header with n = w x h + 10, the block,
// six zero bytes; w x h + 17 bytes in all.
std::string FormatTileFile(const TileImage& image);
// The mask of a tile: 255 where the tile pixel is 0, 0 elsewhere.
TileImage MaskOf(const TileImage& tile);
// The mask file for a mask picture: the header with n = 2 x w x h, the block, then zero
// bytes up to n.
std::string FormatMaskFile(const TileImage& mask);
// The mask file's name for a tile file's name: its last four characters replaced by
// ".msk" (a name of four characters or fewer gets ".msk" appended).
std::string MaskFileName(const std::string& tileFileName);

// Loads a picture-save tile as the tile editor does: the data bytes (all n, or the first
// 7,302 when n is larger) at the start of a zero-filled block of kTileLoadWords words.
// NotPicture without the mark, EndsEarly when the file holds fewer data bytes than that.
struct PictureTileRead {
  std::vector<std::uint16_t> words;  // kTileLoadWords words unless error is set
  TileError error = TileError::None;
};
PictureTileRead ReadPictureTile(std::string_view bytes);
// The picture of a picture-save file's block, sized by the block's header (for programs
// that read tiles without measuring them): NotPicture, EndsEarly as above, BadBlock when
// the n data bytes do not hold the block.
BlockRead ReadPictureImage(std::string_view bytes);

// The size the tile editor measures a loaded picture-save block at: the block is put on
// a field of colour 255 at most 79 columns wide and 75 rows high, the width is the
// first column from 1 of its top row that shows 255, the height the first row from 0 of
// its left column that does (so a top-left pixel of 255 gives height 0). Pixels the
// words do not hold show the field.
struct TileMeasure {
  int width = 0;
  int height = 0;
};
TileMeasure MeasurePictureTile(const std::vector<std::uint16_t>& words);
// The w x h tile that an image block at the start of `words` makes when put at its
// top-left corner: the block's pixels where it has them, `blank` elsewhere.
TileImage TileOfBlock(const std::vector<std::uint16_t>& words, int w, int h, std::uint8_t blank);

// The picture of a tile file as the map editor takes it for a tile size `side`: a
// picture-save file exactly side x side + 17 bytes long whose block is 1..side pixels
// wide and high; nothing for any other file. The picture lies at the top left of a
// side x side image of colour kMapBlankColour, the colour of the blank tile 0.
constexpr std::uint8_t kMapBlankColour = 16;
std::optional<TileImage> ReadMapTile(std::string_view bytes, int side);

// --- text forms ------------------------------------------------------------------------

// True when a text tile file is a number dump rather than ZUZED pixel text: after w, h
// and m, one of the next m numbers (rounded) is above 256. False when the numbers end
// or a field is not a number before that.
bool IsNumberDump(std::string_view text);

// A number dump: w, h, m, then the block's words 0..m. TooBig for w or h above 61;
// BadSize for w or h below 1 or m below 1; BadBlock when the block's own header asks for
// more pixels than the m + 1 words hold or for a side outside 1..61. Words may be given
// as -32768..65535 (BASIC writes the signed form); real values round to nearest, halves
// to even.
struct NumberDumpRead {
  int width = 0;  // w and h, the tile size the editor takes
  int height = 0;
  std::vector<std::uint16_t> words;  // words 0..m
  TileError error = TileError::None;
};
NumberDumpRead ReadNumberDump(std::string_view text);

// ZUZED pixel text: w, h, the block size a (0..32767; only sized the loader's block),
// then w x h colours 0..255 column by column. TooBig for w or h above 61; BadSize for
// w or h below 1 or a below 0.
struct PixelTextRead {
  TileImage image;
  int blockSize = 0;  // a
  TileError error = TileError::None;
};
PixelTextRead ReadPixelText(std::string_view text);

// --- binary sheets -----------------------------------------------------------------------

// A sheet's images 0..last, all side x side, held in one array: pixel (x, y) of image i
// at (i x side + y) x side + x. Colours are the file's 16-bit words.
struct Sheet {
  int last = kSheetLast;
  int side = 0;
  int widthWord = 0;  // word 1, read and not used by the loader
  std::vector<std::uint16_t> pixels;
  std::uint16_t At(int image, int x, int y) const {
    return pixels[(std::size_t(image) * std::size_t(side) + std::size_t(y)) * std::size_t(side) +
                  std::size_t(x)];
  }
  bool operator==(const Sheet&) const = default;
};
// True when the first little-endian word is 69, the mark of a sheet.
bool IsSheet(std::string_view bytes);
// Reads a sheet: NotSheet unless word 0 is 69; TooBig for a side above 35; BadSize for
// a side below 1; EndsEarly when the file is shorter than 6 + 70 x S x S x 2 bytes
// (checked before anything is allocated). Bytes after the last image are ignored.
struct SheetRead {
  Sheet sheet;
  TileError error = TileError::None;
};
SheetRead ReadSheet(std::string_view bytes);
// The bytes of a sheet: last, widthWord, side, then the pixel words.
std::string FormatSheet(const Sheet& sheet);

// --- telling the forms apart -------------------------------------------------------------

// The form the tile loader takes a file for, tested in this order: the picture-save mark,
// a number dump, a sheet, else ZUZED pixel text.
enum class TileForm { Picture, NumberDump, Sheet, PixelText };
TileForm DetectTileForm(std::string_view bytes);

}  // namespace tilka::formats
