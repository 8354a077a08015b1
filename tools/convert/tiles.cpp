// tiles.cpp -- tiles, sheets and PNG images of tiles.
#include "tools/convert/tiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "formats/picturebytes.h"

namespace tilka::convert {

namespace {

using formats::TileError;
using formats::TileImage;

// kSheetLast is the index of the last image, so the count is one more. The row count follows by
// division: 70 images at 10 to a row make 7 rows. The refusal messages below spell these numbers
// out as text and have to be changed together with the constants.
constexpr int kSheetImages = formats::kSheetLast + 1;
constexpr int kSheetColumns = 10;
constexpr int kSheetRows = kSheetImages / kSheetColumns;
// The largest PNG grid taken, in pixels.
constexpr std::size_t kGridMaxPixels = std::size_t(1) << 24;

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Never returns, so callers can use a reader's result straight after the error check.
[[noreturn]] void RefuseTile(const std::string& name, TileError error) {
  Refuse(name, formats::TileErrorText(error));
}

// The form is detected from the bytes, and a reader's error becomes a refusal naming the file.
// ReadTiles sends sheets to SheetImages first, so the Sheet case here only guards against a wrong
// call.
TileImage ReadOneTile(const std::string& name, const std::string& bytes) {
  switch (formats::DetectTileForm(bytes)) {
    case formats::TileForm::Picture: {
      auto r = formats::ReadPictureImage(bytes);
      if (r.error != TileError::None) RefuseTile(name, r.error);
      return r.image;
    }
    case formats::TileForm::NumberDump: {
      // Two stages that can each fail: the text becomes words, then the words become an image.
      // Each error is checked before the next stage uses its output.
      auto dump = formats::ReadNumberDump(bytes);
      if (dump.error != TileError::None) RefuseTile(name, dump.error);
      auto r = formats::BlockToImage(dump.words);
      if (r.error != TileError::None) RefuseTile(name, r.error);
      return r.image;
    }
    case formats::TileForm::PixelText: {
      auto r = formats::ReadPixelText(bytes);
      if (r.error != TileError::None) RefuseTile(name, r.error);
      return r.image;
    }
    case formats::TileForm::Sheet:
      break;
  }
  Refuse(name, "a binary sheet read as one tile");
}

// Splits a sheet into separate 8-bit images in sheet order, each row by row from the top. The set
// is marked as a sheet, which WriteTiles requires before it will write one.
TileSet SheetImages(const std::string& name, const std::string& bytes, Result& result) {
  auto r = formats::ReadSheet(bytes);
  if (r.error != TileError::None) RefuseTile(name, r.error);
  const formats::Sheet& sheet = r.sheet;
  TileSet set{.images = {}, .sheet = true};
  bool wide = false;
  for (int i = 0; i < kSheetImages; ++i) {
    TileImage image{.width = sheet.side, .height = sheet.side, .pixels = {}};
    image.pixels.reserve(std::size_t(sheet.side * sheet.side));
    for (int y = 0; y < sheet.side; ++y)
      for (int x = 0; x < sheet.side; ++x) {
        // Sheet colours are 16-bit, while a TileImage holds 8-bit ones. The cast keeps the low
        // byte, so 300 becomes 44; `wide` remembers that this happened anywhere, so that one note
        // covers the whole sheet.
        const std::uint16_t c = sheet.At(i, x, y);
        wide = wide || c > 255;
        image.pixels.push_back(static_cast<std::uint8_t>(c));
      }
    set.images.push_back(std::move(image));
  }
  if (wide) result.notes.push_back(name + ": colours above 255 keep their low 8 bits");
  return set;
}

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

// Display memory from its first byte: whole rows of 320 pixels, the last one filled
// out with colour 0.
TileImage ScreenImage(const std::string& name, const std::string& bytes) {
  const auto n = formats::PictureLength(bytes);
  if (!n) RefuseTile(name, TileError::NotPicture);
  // Only too few bytes are refused. Bytes past the stated length are accepted and not read.
  if (bytes.size() - formats::kPictureHeader < *n) RefuseTile(name, TileError::EndsEarly);
  if (*n == 0) Refuse(name, "holds no pixels");
  // Rounds up to whole rows and stops at the screen's height. 1000 pixels give (1000 + 319) / 320
  // = 4 rows, whose last 280 pixels stay colour 0; 64768 pixels would give 203 rows and are held
  // to 200.
  const int rows = std::min(kScreenHeight, int((*n + kScreenWidth - 1) / kScreenWidth));
  TileImage image{.width = kScreenWidth,
                  .height = rows,
                  .pixels = std::vector<std::uint8_t>(std::size_t(kScreenWidth * rows), 0)};
  // The smaller of the two lengths is copied: a short picture leaves the end of its last row at 0,
  // and a long one must not write past the 200 rows.
  std::copy_n(bytes.begin() + formats::kPictureHeader, std::min(*n, image.pixels.size()),
              image.pixels.begin());
  return image;
}

// The width must be exactly 320 because the file is one run of pixels with no row length of its
// own. Fewer than 200 rows are accepted and make a shorter file.
std::string ScreenFile(const std::string& name, const TileImage& image) {
  if (image.width != kScreenWidth || image.height > kScreenHeight)
    Refuse(name,
           "display memory is 320 pixels wide and at most 200 high, not " + Size(image.width, image.height));
  std::string bytes = formats::PictureFileBytes(std::string(image.pixels.begin(), image.pixels.end()));
  // The segment is a little-endian word, so A0 is its high byte; the low byte before it stays as
  // PictureFileBytes wrote it.
  bytes[2] = char(0xA0);  // the display's segment, A000h
  return bytes;
}

// Both limits are inclusive: sides of 2 and of 60 pass. The message states them as text, apart
// from the constants.
void CheckTileSize(const std::string& name, int w, int h) {
  if (w < formats::kTileMinSide || h < formats::kTileMinSide || w > formats::kTileMaxSide ||
      h > formats::kTileMaxSide)
    Refuse(name, "a tile of " + Size(w, h) + " is outside the tile editor's sizes 2x2 to 60x60");
}

// Decodes the PNG under a pixel limit, turns its colours into palette indexes once for the whole
// picture, and only then cuts it up as `to` and the tile options ask. Matching before cutting
// means one colour note for each image, and positions in refusals that count from the whole
// picture's corner.
TileSet PngTiles(const std::string& name, const std::string& bytes, Kind to, const Options& options,
                 Result& result) {
  // Decides which pixel limit applies: a picture to be cut, or a whole screen, may be far larger
  // than a single tile.
  const bool grid = to == Kind::Sheet || to == Kind::Screen || options.tileWidth > 0;
  // The limit counts pixels, not sides: one tile may have 60 * 60 = 3600. A 90x40 image also has
  // 3600 and gets through the decoder, so CheckTileSize still has to test each side below.
  const std::size_t limit =
      grid ? kGridMaxPixels : std::size_t(formats::kTileMaxSide * formats::kTileMaxSide);
  const auto r = formats::DecodePng(bytes, limit);
  // This fuller message needs the picture's size, so it is used only when the decoder has filled
  // in both sides. Other failures get their text from PngRefusal.
  if (r.error == formats::PngError::TooLarge && !grid && r.picture.width > 0 && r.picture.height > 0)
    Refuse(name, "an image of " + Size(r.picture.width, r.picture.height) +
                     " is too large for a tile (60x60 at most; --tile WxH cuts a grid)");
  if (r.error != formats::PngError::None) Refuse(name, PngRefusal(r, bytes, limit));
  // No colour stands for transparent here, so alpha alone decides which pixels become colour 0.
  const Matching matching{.exact = options.exact, .keepIndexes = options.keepIndexes, .trans = {}};
  const TileImage whole = PngIndexes(name, r.picture, DrawingPalette(options, result), matching, result);
  TileSet set;
  // Past this check a margin or spacing implies a given tile width, which the sheet branch relies
  // on when it takes `side`.
  if ((options.margin > 0 || options.spacing > 0) && options.tileWidth == 0)
    Refuse(name, "--margin and --spacing go with --tile WxH");
  // The picture passes through uncut; ScreenFile tests its size when it is written.
  if (to == Kind::Screen) {
    set.images.push_back(whole);
  } else if (to == Kind::Sheet) {
    // Without --tile the side comes from the width: 160 pixels give 16. The division drops a
    // remainder, so 165 also gives 16 and is refused below, because 16 * 10 is not 165.
    const int side = options.tileWidth > 0 ? options.tileWidth : whole.width / kSheetColumns;
    // With a margin or spacing the picture's size no longer tells the grid directly, so it is cut
    // first and the number of images is checked afterwards.
    if (options.margin > 0 || options.spacing > 0) {
      set.images = Cut(name, whole, side, side, options.margin, options.spacing);
      if (options.tileWidth != options.tileHeight || side > formats::kSheetMaxSide ||
          set.images.size() != std::size_t(kSheetImages))
        Refuse(name, "a sheet is 70 square images of 1..35 pixels; this grid holds " +
                         std::to_string(set.images.size()) + " of " +
                         Size(options.tileWidth, options.tileHeight));
    } else {
      // Side 16 needs exactly 160x112. A picture under 10 pixels wide gives side 0 and is refused
      // here, before Cut would divide by it.
      if (options.tileWidth != options.tileHeight || side < 1 || side > formats::kSheetMaxSide ||
          whole.width != side * kSheetColumns || whole.height != side * kSheetRows)
        Refuse(name, "a sheet image is a grid of 10x7 square images of 1..35 pixels, not " +
                         Size(whole.width, whole.height));
      set.images = Cut(name, whole, side, side);
    }
    set.sheet = true;
  } else if (grid) {
    // Has to come before the cut, which divides by the tile's sides.
    CheckTileSize(name, options.tileWidth, options.tileHeight);
    // A sheet that is no whole number of tiles gives its whole tiles, as Tiled cuts it.
    set.images =
        Cut(name, whole, options.tileWidth, options.tileHeight, options.margin, options.spacing, false);
    // RemainderNote gets the same grid values as Cut, so the note describes the cut just made.
    if (auto note = RemainderNote(name, whole, options.tileWidth, options.tileHeight, options.margin,
                                  options.spacing);
        !note.empty())
      result.notes.push_back(std::move(note));
  } else {
    CheckTileSize(name, whole.width, whole.height);
    set.images.push_back(whole);
  }
  return set;
}

std::string Hex(const formats::Rgb8& c) {
  // Room for '#', six digits and the closing null.
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c[0], c[1], c[2]);
  return hex;
}

// The nearest colour of the palette to an 8-bit one, among those `allowed` lets through
// (the first of equals); its squared distance in `distance`.
template <typename Allowed>
int Nearest(const std::vector<formats::Rgb8>& eight, const std::uint8_t* rgb, Allowed allowed,
            int& distance) {
  int best = -1;
  // Larger than any real distance, which is at most 3 * 255 * 255 = 195075, so the first allowed
  // colour is always taken. If none is allowed the result stays -1.
  distance = 1 << 30;
  for (int c = 0; c < int(eight.size()); ++c) {
    if (!allowed(c)) continue;
    const auto& e = eight[std::size_t(c)];
    const int dr = rgb[0] - e[0], dg = rgb[1] - e[1], db = rgb[2] - e[2];
    const int d = dr * dr + dg * dg + db * db;
    // Strictly less, so of equally near colours the lowest index wins.
    if (d < distance) {
      best = c;
      distance = d;
    }
  }
  return best;
}

// An indexed image's colours match the palette when each entry is one of its colours
// as some tool wrote it in 8 bits.
bool SamePalette(const formats::PngPicture& png, const formats::PaletteColours& palette) {
  // Compares in 6 bits, the depth of the palette, so small differences in how a tool scaled to 8
  // bits do not matter.
  for (std::size_t i = 0; i < png.palette.size() && i < palette.size(); ++i)
    for (std::size_t k = 0; k < 3; ++k)
      if (SixBit(png.palette[i][k]) != palette[i][k]) return false;
  // A shorter palette that agrees so far is accepted: 16 entries equal to the first 16 colours
  // match. A longer one is not, since its extra indexes have no colour to be compared with.
  return png.palette.size() <= palette.size();
}

}  // namespace

// Looks only at signatures, to word a refusal better; it does not check that the image is valid.
const char* ImageKindOf(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xD8\xFF")) return "a JPEG image";
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return "a GIF image";
  // "BM" alone could begin ordinary text, so the length must also reach 26 bytes: the 14-byte file
  // header and the smallest, 12-byte, info header.
  if (bytes.starts_with("BM") && bytes.size() >= 26) return "a BMP image";
  // The length test comes before substr, which throws when its start lies past the end.
  if (bytes.starts_with("RIFF") && bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP") return "a WebP image";
  return nullptr;
}

// Keeps the order, so a position in the result is still the palette index.
std::vector<formats::Rgb8> EightBitPalette(const formats::PaletteColours& colours) {
  std::vector<formats::Rgb8> out;
  for (const auto& c : colours) out.push_back({EightBit(c[0]), EightBit(c[1]), EightBit(c[2])});
  return out;
}

// Needs at least one image, and takes the first one's size for the cells of all.
TileImage Grid(const std::vector<TileImage>& images, int columns) {
  if (images.size() == 1) return images.front();
  const int w = images.front().width, h = images.front().height;
  // Rounds up: 12 images at 10 to a row need 2 rows, and the 8 cells left over stay colour 0.
  const int rows = int((images.size() + std::size_t(columns) - 1) / std::size_t(columns));
  TileImage grid{.width = w * columns, .height = h * rows, .pixels = {}};
  grid.pixels.assign(std::size_t(grid.width) * std::size_t(grid.height), 0);
  for (std::size_t i = 0; i < images.size(); ++i) {
    // The pixel corner of cell i. Image 23 of 16x16 tiles at 10 to a row lies in column 3, row 2,
    // so at (48, 32).
    const int ox = int(i % std::size_t(columns)) * w, oy = int(i / std::size_t(columns)) * h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        grid.pixels[std::size_t(oy + y) * std::size_t(grid.width) + std::size_t(ox + x)] = images[i].At(x, y);
  }
  return grid;
}

// Two ways through: an indexed image that may keep its indexes returns early, while anything else
// is brought to RGBA and matched pixel by pixel in the loop at the end.
TileImage PngIndexes(const std::string& name, const formats::PngPicture& png,
                     const formats::PaletteColours& palette, const Matching& matching, Result& result) {
  TileImage image{.width = png.width, .height = png.height, .pixels = {}};
  const std::size_t count = std::size_t(png.width) * std::size_t(png.height);
  // Alpha 127 is transparent and 128 opaque. The trans colour counts whatever its alpha.
  const auto transparent = [&](const std::uint8_t* p) {
    return p[3] < 128 || (matching.trans && p[0] == (*matching.trans)[0] && p[1] == (*matching.trans)[1] &&
                          p[2] == (*matching.trans)[2]);
  };
  // Declared outside the branch because `pixels` may point into it until the last loop ends.
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* pixels = png.pixels.data();
  if (png.indexed) {
    // The entries as RGBA, and the indexes that no entry holds (shown black by viewers).
    std::vector<std::array<std::uint8_t, 4>> entries(256, {0, 0, 0, 255});
    // All 256 entries exist, so any 8-bit index can be looked up. The alpha list may be shorter
    // than the palette; entries past its end are opaque.
    for (std::size_t i = 0; i < png.palette.size(); ++i)
      entries[i] = {png.palette[i][0], png.palette[i][1], png.palette[i][2],
                    i < png.alpha.size() ? png.alpha[i] : std::uint8_t(255)};
    if (matching.keepIndexes || SamePalette(png, palette)) {
      image.pixels = png.pixels;
      // With no trans colour and no alpha list every entry is opaque, so the pass is skipped.
      // Otherwise only transparent pixels change, to 0. An opaque pixel with index 0 keeps it
      // here, unlike in the matching below.
      if (matching.trans || !png.alpha.empty())
        for (auto& p : image.pixels)
          if (transparent(entries[p].data())) p = 0;
      return image;
    }
    result.notes.push_back(name +
                           ": its colours are not those of the palette in force; they take the nearest "
                           "of its colours (--keep-indexes keeps the indexes)");
    rgba.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) std::copy_n(entries[png.pixels[i]].data(), 4, &rgba[i * 4]);
    pixels = rgba.data();
  }
  const auto eight = EightBitPalette(palette);
  // Remembers the answer for each colour, so the palette is searched once per distinct colour, not
  // per pixel.
  std::unordered_map<std::uint32_t, std::uint8_t> nearest;
  image.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = &pixels[i * 4];
    if (transparent(p)) {  // colour 0, the colour masks leave open
      image.pixels[i] = 0;
      continue;
    }
    // The key is 0xRRGGBB: (255, 128, 0) gives 0xFF8000. Alpha is left out because transparent
    // pixels have already been dealt with.
    const std::uint32_t key = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    auto found = nearest.find(key);
    if (found == nearest.end()) {
      int distance = 0;
      const int best = Nearest(
          eight, p, [](int c) { return c != 0; }, distance);
      // Testing only when a colour is first met is enough, since a colour in the map has already
      // passed. The position is that of its first pixel: i = 645 in a picture 320 wide is (5, 2).
      if (matching.exact && distance != 0)
        Refuse(name, "colour " + Hex({p[0], p[1], p[2]}) + " at (" + std::to_string(int(i) % png.width) +
                         ", " + std::to_string(int(i) / png.width) + ") is not in the palette (--exact)" +
                         (eight[0] == formats::Rgb8{p[0], p[1], p[2]}
                              ? "; only colour 0, the see-through colour, has it"
                              : ""));
      found = nearest.emplace(key, std::uint8_t(best)).first;
    }
    image.pixels[i] = found->second;
  }
  return image;
}

int MeasureSafeColour(const formats::PaletteColours& palette) {
  const auto eight = EightBitPalette(palette);
  int distance = 0;
  return Nearest(
      eight, eight[255].data(), [](int c) { return c != 0 && c != 255; }, distance);
}

// Collects the positions first and changes the tile afterwards, so with `exact` a refused tile is
// left untouched.
int KeepMeasurable(const std::string& name, TileImage& tile, const formats::PaletteColours& palette,
                   bool exact) {
  constexpr std::uint8_t kMeasureColour = 255;
  std::vector<std::size_t> at;
  // Starts at 1 because the corner (0, 0) belongs to the column loop; starting at 0 would count it
  // twice.
  for (int x = 1; x < tile.width; ++x)
    if (tile.At(x, 0) == kMeasureColour) at.push_back(std::size_t(x));
  for (int y = 0; y < tile.height; ++y)
    if (tile.At(0, y) == kMeasureColour) at.push_back(std::size_t(y) * std::size_t(tile.width));
  if (at.empty()) return 0;
  const std::size_t first = at.front();
  // Turns the position back into coordinates: 48 in a tile 16 wide is (0, 3). The top row was
  // collected first, so its pixels are named before those of the left column.
  const int fx = int(first % std::size_t(tile.width)), fy = int(first / std::size_t(tile.width));
  if (exact)
    Refuse(name, "colour 255 at (" + std::to_string(fx) + ", " + std::to_string(fy) +
                     ") in the top row or left column would make the tile editor load the tile smaller "
                     "(without --exact it takes the nearest other colour)");
  const int other = MeasureSafeColour(palette);
  for (std::size_t i : at) tile.pixels[i] = std::uint8_t(other);
  return int(at.size());
}

// Takes a total, so one note can cover all the tiles of an output.
void NoteMeasurable(const std::string& name, int changed, const formats::PaletteColours& palette,
                    Result& result) {
  if (changed == 0) return;
  result.notes.push_back(name + ": " + std::to_string(changed) +
                         " pixels of colour 255 in a tile's top row or left column take colour " +
                         std::to_string(MeasureSafeColour(palette)) +
                         ", so the tile editor loads the tile at its size (--exact refuses them)");
}

// `maxPixels` must be the limit that DecodePng was given, as the message quotes it. With no error
// the text is empty.
std::string PngRefusal(const formats::PngRead& read, std::string_view bytes, std::size_t maxPixels) {
  switch (read.error) {
    case formats::PngError::NotPng:
      if (const char* kind = ImageKindOf(bytes))
        return std::string("not a PNG image (it is ") + kind + "); save it as PNG first";
      return "not a PNG image";
    case formats::PngError::TooLarge:
      return "PNG image too large: " + Size(read.picture.width, read.picture.height) + " is more than the " +
             std::to_string(maxPixels) + " pixels taken";
    case formats::PngError::Damaged:
      return read.reason.empty() ? "damaged PNG image" : "damaged PNG image (" + read.reason + ")";
    case formats::PngError::None:
      break;
  }
  return "";
}

formats::PngPicture DecodeOrRefuse(const std::string& name, const std::string& bytes, std::size_t maxPixels) {
  auto r = formats::DecodePng(bytes, maxPixels);
  if (r.error != formats::PngError::None) Refuse(name, PngRefusal(r, bytes, maxPixels));
  // A member of a local is not moved by a plain return, so std::move is what saves copying the
  // pixels.
  return std::move(r.picture);
}

// Expects w and h above 0. The tiles come out row by row, left to right, and that order becomes
// the sheet's image order or the number in a file name.
std::vector<TileImage> Cut(const std::string& name, const TileImage& whole, int w, int h, int margin,
                           int spacing, bool wholeTiles) {
  if (wholeTiles && margin == 0 && spacing == 0 && (whole.width % w != 0 || whole.height % h != 0))
    Refuse(name, "the image of " + Size(whole.width, whole.height) + " is not a whole number of " +
                     Size(w, h) + " tiles (--margin and --spacing say how they lie)");
  // Tiled's count: the margin on the left and top, the spacing after every tile but the last.
  const int columns = whole.width - margin < w ? 0 : (whole.width - margin + spacing) / (w + spacing);
  // Adding one spacing makes up for the last tile, which needs none after it. Height 100, margin
  // 2, spacing 1 and tiles 16 high give (100 - 2 + 1) / 17 = 5 rows; a sixth would end at 103.
  const int rows = whole.height - margin < h ? 0 : (whole.height - margin + spacing) / (h + spacing);
  // Refusing an empty grid here means that callers always get at least one tile, which Grid and
  // NumberedName count on.
  if (columns < 1 || rows < 1)
    Refuse(name, "the image of " + Size(whole.width, whole.height) + " holds no " + Size(w, h) +
                     " tile with margin " + std::to_string(margin) + " and spacing " +
                     std::to_string(spacing));
  std::vector<TileImage> tiles;
  for (int ty = 0; ty < rows; ++ty)
    for (int tx = 0; tx < columns; ++tx) {
      TileImage t{.width = w, .height = h, .pixels = {}};
      t.pixels.reserve(std::size_t(w * h));
      // From one tile to the next is the tile plus its spacing: with margin 2, width 16 and
      // spacing 1, column 2 starts at 2 + 2 * 17 = 36.
      const int ox = margin + tx * (w + spacing), oy = margin + ty * (h + spacing);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.pixels.push_back(whole.At(ox + x, oy + y));
      tiles.push_back(std::move(t));
    }
  return tiles;
}

// The counts repeat the formulas in Cut and must stay equal to them, or the note would describe a
// different grid.
std::string RemainderNote(const std::string& name, const TileImage& whole, int w, int h, int margin,
                          int spacing) {
  const int columns = whole.width - margin < w ? 0 : (whole.width - margin + spacing) / (w + spacing);
  const int rows = whole.height - margin < h ? 0 : (whole.height - margin + spacing) / (h + spacing);
  // What a grid with its margin on every side would cover.
  const int usedW = 2 * margin + columns * w + (columns - 1) * spacing;
  // Counts the margin on both sides, so a far margin is not reported as left out. Height 100,
  // margin 2, spacing 1 and 5 rows of 16 use 4 + 80 + 4 = 88, which leaves 12.
  const int usedH = 2 * margin + rows * h + (rows - 1) * spacing;
  // The result can fall below zero, because the count does not ask for a far margin: 86 pixels
  // also hold those 5 rows, though 88 would be used. That is no remainder, so it becomes 0.
  const int extraW = std::max(0, whole.width - usedW), extraH = std::max(0, whole.height - usedH);
  if (columns < 1 || rows < 1 || (extraW == 0 && extraH == 0)) return "";
  return name + ": the image of " + Size(whole.width, whole.height) + " holds " + Size(columns, rows) +
         " whole tiles of " + Size(w, h) + "; the " + std::to_string(extraW) + " columns and " +
         std::to_string(extraH) + " rows of pixels past them are left out, as Tiled leaves them";
}

// Needs `index` below `count`, and so a count of at least 1; otherwise the unsigned subtractions
// below could wrap.
std::string NumberedName(const std::string& name, std::size_t index, std::size_t count) {
  const std::filesystem::path path(name);
  std::string number = std::to_string(index);
  // The width is that of the last index, not of the count: 100 outputs end at 99 and need two
  // digits. Index 7 of 70 becomes 07, and out/tiles.til becomes out/tiles07.til.
  const std::size_t width = std::to_string(count - 1).size();
  number.insert(0, width - number.size(), '0');
  return (path.parent_path() / (path.stem().string() + number + path.extension().string())).string();
}

// The kinds the caller names go first, and only then are the bytes examined. An empty file is
// refused before any detection, except for a PNG, whose decoder reports its own errors.
TileSet ReadTiles(const std::string& name, const std::string& bytes, Kind from, Kind to,
                  const Options& options, Result& result) {
  if (from == Kind::Png) return PngTiles(name, bytes, to, options, result);
  if (bytes.empty()) Refuse(name, "empty file");
  if (from == Kind::Screen) return TileSet{.images = {ScreenImage(name, bytes)}, .sheet = false};
  // A file given as a plain tile is still read as a sheet when its bytes have that form.
  if (from == Kind::Sheet || formats::DetectTileForm(bytes) == formats::TileForm::Sheet)
    return SheetImages(name, bytes, result);
  // The text forms, perhaps saved by an editor that begins them with a byte-order mark.
  if (const std::string text(WithoutBom(bytes)); text.size() != bytes.size()) {
    // The shortened text is used only if it proves to be a text form. Otherwise the bytes are read
    // whole below, as the same first bytes may belong to a binary file.
    const auto form = formats::DetectTileForm(text);
    if (form == formats::TileForm::PixelText || form == formats::TileForm::NumberDump)
      return TileSet{.images = {ReadOneTile(name, text)}};
  }
  return TileSet{.images = {ReadOneTile(name, bytes)}};
}

// PNG, screen and sheet each give one file and return from the switch; any other kind leaves it
// and is written as separate tile files.
void WriteTiles(const TileSet& tiles, const std::string& inName, const std::string& outName, Kind to,
                const Options& options, Result& result) {
  switch (to) {
    case Kind::Png: {
      // A sheet of 16x16 images becomes a 160x112 picture, the layout PngTiles takes back as a
      // sheet. A single image is written at its own size.
      const TileImage grid = Grid(tiles.images, kSheetColumns);
      result.files.push_back(
          {outName, formats::EncodeIndexedPng(grid.pixels, grid.width, grid.height,
                                              EightBitPalette(DrawingPalette(options, result)))});
      return;
    }
    case Kind::Screen:
      result.files.push_back({outName, ScreenFile(inName, Grid(tiles.images, kSheetColumns))});
      return;
    case Kind::Sheet: {
      // Tests the flag and not the count. Only SheetImages and the sheet branch of PngTiles set
      // it, so past this line the images are square, equal in size and 70 in number.
      if (!tiles.sheet) Refuse(inName, "a sheet holds 70 square images; give a PNG grid of 10x7 images");
      formats::Sheet sheet{
          .side = tiles.images.front().width, .widthWord = tiles.images.front().width, .pixels = {}};
      for (const TileImage& image : tiles.images)
        sheet.pixels.insert(sheet.pixels.end(), image.pixels.begin(), image.pixels.end());
      result.files.push_back({outName, formats::FormatSheet(sheet)});
      return;
    }
    default:
      break;
  }
  const formats::PaletteColours palette = DrawingPalette(options, result);
  int changed = 0;
  for (std::size_t i = 0; i < tiles.images.size(); ++i) {
    // A copy, because KeepMeasurable changes pixels in place and the set is const.
    TileImage tile = tiles.images[i];
    changed += KeepMeasurable(inName, tile, palette, options.exact);
    // A single tile keeps the output name as given; numbers are added only when there are several.
    result.files.push_back(
        {tiles.images.size() == 1 ? outName : NumberedName(outName, i, tiles.images.size()),
         formats::FormatTileFile(tile)});
  }
  NoteMeasurable(inName, changed, palette, result);
}

}  // namespace tilka::convert
