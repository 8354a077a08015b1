// tilefile.cpp -- reading and writing the tile forms as bytes.
#include "formats/tilefile.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "formats/picturebytes.h"
#include "formats/textnumbers.h"

namespace tilka::formats {

namespace {

// Turns tile bytes into images or word blocks and back. Central to it is the block: a word holding
// width x 8, a word holding the height, then one byte a pixel, row by row, two to a word with the
// low byte first. Picture files and number dumps carry such a block, while pixel texts and sheets
// lay out their pixels in their own ways. DetectTileForm names the form and so the reader that
// fits; block words then go to MeasurePictureTile for a size or to TileOfBlock for pixels. No
// state is kept between calls.
constexpr std::size_t kSheetHeader = 6;

// Both bytes pass through uint8_t because char may be signed: 0x88 would otherwise widen to a
// negative int and fill the high byte with ones. The low byte comes first, so 0x45 0x00 reads as
// 69. The caller makes sure that at + 1 lies within the bytes.
std::uint16_t Word(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

void PutWord(std::string& out, std::uint16_t w) {
  out.push_back(static_cast<char>(w & 0xFF));
  out.push_back(static_cast<char>(w >> 8));
}

// Byte k of a block as it lies in a file, whatever the machine's own byte order. Pixel p is byte 4
// + p, behind the two header words.
std::uint8_t WordByte(const std::vector<std::uint16_t>& words, std::size_t k) {
  const std::uint16_t w = words[k / 2];
  return static_cast<std::uint8_t>(k % 2 ? w >> 8 : w & 0xFF);
}

// The numbers of a text tile file, read as BASIC reads them into integers: rounded to
// the nearest, halves to even, and refused outside the range asked for.
class IntReader {
 public:
  explicit IntReader(std::string_view text) : numbers_(text) {}
  // The next number within lo..hi; nothing (and error() set) otherwise. A value out of
  // range is `outOfRange`.
  std::optional<int> Next(int lo, int hi, TileError outOfRange = TileError::NotANumber) {
    // Asked first because NumberReader::Next returns nothing both at the end and for a bad field,
    // and the two need different errors.
    if (numbers_.AtEnd()) {
      error_ = TileError::EndsEarly;
      return std::nullopt;
    }
    const auto v = numbers_.Next();
    if (!v) {
      error_ = TileError::NotANumber;
      return std::nullopt;
    }
    const double r = std::nearbyint(*v);
    // Beyond 16 bits, signed or unsigned, the error is NotANumber whatever outOfRange says: read
    // as a colour, 70000 gives NotANumber but 300 gives BadColour.
    if (r < -32768.0 || r > 65535.0) {
      error_ = TileError::NotANumber;
      return std::nullopt;
    }
    if (r < lo || r > hi) {
      error_ = outOfRange;
      return std::nullopt;
    }
    return static_cast<int>(r);
  }
  TileError error() const { return error_; }

 private:
  NumberReader numbers_;
  TileError error_ = TileError::None;
};

constexpr int kInt16Min = -32768;
constexpr int kInt16Max = 32767;

// Reads w and h of a text form and applies its size rules; the error when refused.
TileError ReadTextSize(IntReader& in, int& w, int& h) {
  const auto rw = in.Next(kInt16Min, kInt16Max);
  if (!rw) return in.error();
  const auto rh = in.Next(kInt16Min, kInt16Max);
  if (!rh) return in.error();
  w = *rw;
  h = *rh;
  return TileError::None;
}

// Applied only after the third number has been read, so a text that stops after its size reports
// EndsEarly even when that size is too big. The upper limit is tested first: a side above it gives
// TooBig even if the other side is 0.
TileError SizeRule(int w, int h) {
  if (w > kTextTileMaxSide || h > kTextTileMaxSide) return TileError::TooBig;
  if (w < 1 || h < 1) return TileError::BadSize;
  return TileError::None;
}

}  // namespace

const char* TileErrorCode(TileError error) {
  switch (error) {
    case TileError::None:
      return "";
    case TileError::TooBig:
      return "TooBig";
    default:
      return "BadFile";
  }
}

const char* TileErrorText(TileError error) {
  switch (error) {
    case TileError::None:
      return "no error";
    case TileError::NotPicture:
      return "not a picture-save file";
    case TileError::EndsEarly:
      return "the file ends before the data it declares";
    case TileError::NotANumber:
      return "a field is not a number within 16 bits";
    case TileError::BadColour:
      return "a colour is outside 0..255";
    case TileError::BadSize:
      return "a width, height or count is below 1";
    case TileError::BadBlock:
      return "the image block's header does not match its pixels";
    case TileError::NotSheet:
      return "not a tile sheet (the first word is not 69)";
    case TileError::TooBig:
      return "too big (text tiles above 61 pixels, sheets above 35)";
    case TileError::TooLong:
      return "longer than any tile file";
  }
  return "unknown error";
}

// The pixels must number width x height. An odd count leaves the last high byte zero: 3 x 3 makes
// 2 + 5 = 7 words, the first of them 24. The words start at zero because the pixels are ORed into
// them.
std::vector<std::uint16_t> ImageToBlock(const TileImage& image) {
  const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
  std::vector<std::uint16_t> words(2 + (count + 1) / 2, 0);
  words[0] = static_cast<std::uint16_t>(image.width * 8);
  words[1] = static_cast<std::uint16_t>(image.height);
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint16_t p = image.pixels[k];
    words[2 + k / 2] |= static_cast<std::uint16_t>(k % 2 ? p << 8 : p);
  }
  return words;
}

BlockRead BlockToImage(const std::vector<std::uint16_t>& words) {
  BlockRead r;
  if (words.size() < 2) {
    r.error = TileError::BadBlock;
    return r;
  }
  const int w = words[0] / 8;
  const int h = words[1];
  const std::size_t count = std::size_t(w) * std::size_t(h);
  // Both sides count bytes, the 4 being the two header words. Words beyond the last pixel are
  // allowed and ignored.
  if (w < 1 || h < 1 || 4 + count > words.size() * 2) {
    r.error = TileError::BadBlock;
    return r;
  }
  r.image.width = w;
  r.image.height = h;
  r.image.pixels.resize(count);
  for (std::size_t k = 0; k < count; ++k) r.image.pixels[k] = WordByte(words, 4 + k);
  return r;
}

std::string FormatTileFile(const TileImage& image) {
  // The block, then six zero bytes: n = w x h + 10.
  const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
  std::string data;
  data.reserve(count + 10);
  PutWord(data, static_cast<std::uint16_t>(image.width * 8));
  PutWord(data, static_cast<std::uint16_t>(image.height));
  data.append(reinterpret_cast<const char*>(image.pixels.data()), count);
  data.append(6, '\0');
  return PictureFileBytes(data);
}

// Colour 0 becomes 255 and any other colour 0, so the tile's colours cannot be got back from its
// mask.
TileImage MaskOf(const TileImage& tile) {
  TileImage mask = tile;
  for (auto& p : mask.pixels) p = p == 0 ? 255 : 0;
  return mask;
}

// The block takes 4 + w x h bytes, so only a mask of fewer than 4 pixels is cut: 3 x 1 needs 7
// bytes but gets 6, losing its last pixel. 16 x 16 fills 260 of 512 bytes.
std::string FormatMaskFile(const TileImage& mask) {
  const std::size_t count = std::size_t(mask.width) * std::size_t(mask.height);
  std::string data;
  PutWord(data, static_cast<std::uint16_t>(mask.width * 8));
  PutWord(data, static_cast<std::uint16_t>(mask.height));
  data.append(reinterpret_cast<const char*>(mask.pixels.data()), count);
  // n = 2 x w x h: zero bytes after the block up to n (a block that is longer is cut).
  data.resize(2 * count, '\0');
  return PictureFileBytes(data);
}

std::string MaskFileName(const std::string& tileFileName) {
  // The last four characters are dropped as the extension, whatever they are. A name of four or
  // fewer is kept whole, so the result is never a bare ".msk" unless the name is empty.
  if (tileFileName.size() <= 4) return tileFileName + ".msk";
  return tileFileName.substr(0, tileFileName.size() - 4) + ".msk";
}

PictureTileRead ReadPictureTile(std::string_view bytes) {
  PictureTileRead r;
  const auto n = PictureLength(bytes);
  if (!n) {
    r.error = TileError::NotPicture;
    return r;
  }
  const std::size_t wanted = std::min(*n, kTileLoadWords * 2);
  // Only the part that is loaded has to be present, whereas ReadPictureImage asks for all n bytes.
  // The subtraction is unsigned and relies on PictureLength giving nothing for bytes shorter than
  // the header.
  if (bytes.size() - kPictureHeader < wanted) {
    r.error = TileError::EndsEarly;
    return r;
  }
  // The array has its full length however short the data is, with zeros behind it.
  r.words.assign(kTileLoadWords, 0);
  for (std::size_t k = 0; k < wanted; ++k) {
    const auto b = static_cast<std::uint8_t>(bytes[kPictureHeader + k]);
    r.words[k / 2] |= static_cast<std::uint16_t>(k % 2 ? b << 8 : b);
  }
  return r;
}

BlockRead ReadPictureImage(std::string_view bytes) {
  BlockRead r;
  const auto n = PictureLength(bytes);
  if (!n) {
    r.error = TileError::NotPicture;
    return r;
  }
  if (bytes.size() - kPictureHeader < *n) {
    r.error = TileError::EndsEarly;
    return r;
  }
  const std::string_view data = bytes.substr(kPictureHeader, *n);
  if (data.size() < 4) {
    r.error = TileError::BadBlock;
    return r;
  }
  const int w = Word(data, 0) / 8;
  const int h = Word(data, 2);
  const std::size_t count = std::size_t(w) * std::size_t(h);
  // Bytes left after the last pixel are accepted, such as the six zeros FormatTileFile adds.
  if (w < 1 || h < 1 || 4 + count > data.size()) {
    r.error = TileError::BadBlock;
    return r;
  }
  r.image.width = w;
  r.image.height = h;
  r.image.pixels.assign(data.begin() + 4, data.begin() + 4 + std::ptrdiff_t(count));
  return r;
}

namespace {

constexpr int kFieldColumns = 79;  // x PreviewX .. 215
constexpr int kFieldRows = 75;     // y 80 .. 154

// Pixel (x, y) of the block at the start of `words`; nothing where it holds none.
std::optional<std::uint8_t> BlockPixel(const std::vector<std::uint16_t>& words, int x, int y) {
  if (words.size() < 2) return std::nullopt;
  const int w = words[0] / 8, h = words[1];
  if (x < 0 || y < 0 || x >= w || y >= h) return std::nullopt;
  const std::size_t at = 4 + std::size_t(y) * std::size_t(w) + std::size_t(x);
  // The header may declare more pixels than the words hold, so being inside w x h is not enough.
  if (at >= words.size() * 2) return std::nullopt;
  return WordByte(words, at);
}

}  // namespace

TileMeasure MeasurePictureTile(const std::vector<std::uint16_t>& words) {
  // A pixel the block does not hold counts as 255, so both scans stop at the block's edge at the
  // latest.
  const auto shows255 = [&](int x, int y) { return BlockPixel(words, x, y).value_or(255) == 255; };
  TileMeasure m;
  // Column 0 is not tested, so the width is at least 1, while the height can be 0. A top row of 5,
  // 5, 5, 255 gives width 3, even if more colours follow.
  m.width = 1;
  while (m.width < kFieldColumns && !shows255(m.width, 0)) ++m.width;
  m.height = 0;
  while (m.height < kFieldRows - 1 && !shows255(0, m.height)) ++m.height;
  return m;
}

// Copies from the top left corner: pixels of the block outside w x h are dropped, and places it
// does not cover keep `blank`.
TileImage TileOfBlock(const std::vector<std::uint16_t>& words, int w, int h, std::uint8_t blank) {
  TileImage t{
      .width = w, .height = h, .pixels = std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h), blank)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (const auto p = BlockPixel(words, x, y))
        t.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = *p;
  return t;
}

std::optional<TileImage> ReadMapTile(std::string_view bytes, int side) {
  // The side is checked before it is squared, which keeps the int product small. The length must
  // match exactly: side 16 takes 273 bytes and no other length.
  if (side < 1 || side > kTileMaxSide || bytes.size() != std::size_t(side * side) + 17) return std::nullopt;
  const PictureTileRead read = ReadPictureTile(bytes);
  if (read.error != TileError::None) return std::nullopt;
  const int w = read.words[0] / 8, h = read.words[1];
  // A smaller tile passes and is padded to the full side; a larger one is refused, not cropped.
  if (w < 1 || h < 1 || w > side || h > side) return std::nullopt;
  return TileOfBlock(read.words, side, side, kMapBlankColour);
}

bool IsNumberDump(std::string_view text) {
  IntReader in(text);
  int w = 0, h = 0;
  if (ReadTextSize(in, w, h) != TileError::None) return false;
  const auto m = in.Next(kInt16Min, kInt16Max);
  if (!m) return false;
  for (int i = 0; i < *m; ++i) {
    const auto v = in.Next(kInt16Min, 65535);
    if (!v) return false;
    // Colours end at 255, while a word packs two pixels: colours 5 and 1 make 5 + 256 = 261. One
    // such word settles it, and the rest of the text is not read.
    if (*v > 256) return true;
  }
  return false;
}

NumberDumpRead ReadNumberDump(std::string_view text) {
  NumberDumpRead r;
  IntReader in(text);
  int w = 0, h = 0;
  if ((r.error = ReadTextSize(in, w, h)) != TileError::None) return r;
  const auto m = in.Next(kInt16Min, kInt16Max);
  if (!m) {
    r.error = in.error();
    return r;
  }
  if ((r.error = SizeRule(w, h)) != TileError::None) return r;
  if (*m < 1) {
    r.error = TileError::BadSize;
    return r;
  }
  // Room only for words the text can hold: every number takes at least two characters.
  std::vector<std::uint16_t> words;
  words.reserve(std::min<std::size_t>(std::size_t(*m) + 1, text.size() / 2 + 1));
  // The count is that of the last word, so m + 1 words are read: a 16 x 16 block has 130 words and
  // m = 129.
  for (int i = 0; i <= *m; ++i) {
    const auto v = in.Next(kInt16Min, 65535);
    if (!v) {
      r.error = in.error();
      return r;
    }
    // Signed and unsigned spellings give the same word: -1 and 65535 both become 0xFFFF.
    words.push_back(static_cast<std::uint16_t>(*v));
  }
  const int bw = words[0] / 8;
  const int bh = words[1];
  // The block's own header is held to the same side limit and must fit the words read. It is not
  // compared with w and h, which are returned beside it.
  if (bw < 1 || bh < 1 || bw > kTextTileMaxSide || bh > kTextTileMaxSide ||
      4 + std::size_t(bw) * std::size_t(bh) > words.size() * 2) {
    r.error = TileError::BadBlock;
    return r;
  }
  r.width = w;
  r.height = h;
  r.words = std::move(words);
  return r;
}

PixelTextRead ReadPixelText(std::string_view text) {
  PixelTextRead r;
  IntReader in(text);
  int w = 0, h = 0;
  if ((r.error = ReadTextSize(in, w, h)) != TileError::None) return r;
  const auto a = in.Next(kInt16Min, kInt16Max);
  if (!a) {
    r.error = in.error();
    return r;
  }
  if ((r.error = SizeRule(w, h)) != TileError::None) return r;
  if (*a < 0) {
    r.error = TileError::BadSize;
    return r;
  }
  TileImage image{
      .width = w, .height = h, .pixels = std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h))};
  // The text runs down each column, while the image is stored by rows: in a 2 x 3 tile the fourth
  // number is pixel (1, 0), stored at index 1.
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const auto c = in.Next(0, 255, TileError::BadColour);
      if (!c) {
        r.error = in.error();
        return r;
      }
      image.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = static_cast<std::uint8_t>(*c);
    }
  // Handed over only once every pixel has been read, so a failed read leaves the result's image
  // empty.
  r.image = std::move(image);
  r.blockSize = *a;
  return r;
}

bool IsSheet(std::string_view bytes) { return bytes.size() >= 2 && Word(bytes, 0) == kSheetLast; }

SheetRead ReadSheet(std::string_view bytes) {
  SheetRead r;
  if (!IsSheet(bytes)) {
    r.error = TileError::NotSheet;
    return r;
  }
  if (bytes.size() < kSheetHeader) {
    r.error = TileError::EndsEarly;
    return r;
  }
  // Read as signed, so 0xFFFF is -1 and gives BadSize rather than TooBig.
  const auto side = static_cast<std::int16_t>(Word(bytes, 4));
  if (side > kSheetMaxSide) {
    r.error = TileError::TooBig;
    return r;
  }
  if (side < 1) {
    r.error = TileError::BadSize;
    return r;
  }
  // Computed after the side is limited, which keeps it small. Sheet pixels are whole words, not
  // bytes: with last = 69 and side 16 there are 70 x 256 = 17920 of them, and the file needs at
  // least 35846 bytes.
  const std::size_t count = std::size_t(kSheetLast + 1) * std::size_t(side) * std::size_t(side);
  if (bytes.size() < kSheetHeader + count * 2) {
    r.error = TileError::EndsEarly;
    return r;
  }
  r.sheet.last = kSheetLast;
  r.sheet.side = side;
  r.sheet.widthWord = static_cast<std::int16_t>(Word(bytes, 2));
  r.sheet.pixels.resize(count);
  for (std::size_t k = 0; k < count; ++k) r.sheet.pixels[k] = Word(bytes, kSheetHeader + 2 * k);
  return r;
}

// Writes the fields as they stand, without checking that the pixels match the side. A sheet from
// ReadSheet gives back the bytes it was read from, less any that followed its last pixel.
std::string FormatSheet(const Sheet& sheet) {
  std::string out;
  out.reserve(kSheetHeader + sheet.pixels.size() * 2);
  PutWord(out, static_cast<std::uint16_t>(sheet.last));
  PutWord(out, static_cast<std::uint16_t>(sheet.widthWord));
  PutWord(out, static_cast<std::uint16_t>(sheet.side));
  for (const std::uint16_t p : sheet.pixels) PutWord(out, p);
  return out;
}

TileForm DetectTileForm(std::string_view bytes) {
  if (!bytes.empty() && static_cast<std::uint8_t>(bytes[0]) == kPictureMark) return TileForm::Picture;
  // Must come before the fallback, since a number dump and a pixel text both open with three
  // numbers.
  if (IsNumberDump(bytes)) return TileForm::NumberDump;
  if (IsSheet(bytes)) return TileForm::Sheet;
  // Whatever is left lands here unchecked, empty input included; ReadPixelText then reports what
  // is wrong with it.
  return TileForm::PixelText;
}

}  // namespace tilka::formats
