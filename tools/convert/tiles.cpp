// tiles.cpp -- tiles, sheets and PNG images of tiles.
#include "tools/convert/tiles.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "formats/picturebytes.h"

namespace tilka::convert {

namespace {

using formats::TileError;
using formats::TileImage;

constexpr int kSheetImages = formats::kSheetLast + 1;
constexpr int kSheetColumns = 10;
constexpr int kSheetRows = kSheetImages / kSheetColumns;
// The largest PNG grid taken, in pixels.
constexpr std::size_t kGridMaxPixels = std::size_t(1) << 24;

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

[[noreturn]] void RefuseTile(const std::string& name, TileError error) {
  Refuse(name, formats::TileErrorText(error));
}

TileImage ReadOneTile(const std::string& name, const std::string& bytes) {
  switch (formats::DetectTileForm(bytes)) {
    case formats::TileForm::Picture: {
      auto r = formats::ReadPictureImage(bytes);
      if (r.error != TileError::None) RefuseTile(name, r.error);
      return r.image;
    }
    case formats::TileForm::NumberDump: {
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
  return {};
}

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
  if (bytes.size() - formats::kPictureHeader < *n) RefuseTile(name, TileError::EndsEarly);
  if (*n == 0) Refuse(name, "holds no pixels");
  const int rows = std::min(kScreenHeight, int((*n + kScreenWidth - 1) / kScreenWidth));
  TileImage image{.width = kScreenWidth,
                  .height = rows,
                  .pixels = std::vector<std::uint8_t>(std::size_t(kScreenWidth * rows), 0)};
  std::copy_n(bytes.begin() + formats::kPictureHeader, std::min(*n, image.pixels.size()),
              image.pixels.begin());
  return image;
}

std::string ScreenFile(const std::string& name, const TileImage& image) {
  if (image.width != kScreenWidth || image.height > kScreenHeight)
    Refuse(name,
           "display memory is 320 pixels wide and at most 200 high, not " + Size(image.width, image.height));
  std::string bytes = formats::PictureFileBytes(std::string(image.pixels.begin(), image.pixels.end()));
  bytes[2] = char(0xA0);  // the display's segment, A000h
  return bytes;
}

// Cuts a picture into w x h tiles, row by row.
std::vector<TileImage> Cut(const std::string& name, const TileImage& whole, int w, int h) {
  if (whole.width % w != 0 || whole.height % h != 0)
    Refuse(name, "the image of " + Size(whole.width, whole.height) + " is not a whole number of " +
                     Size(w, h) + " tiles");
  std::vector<TileImage> tiles;
  for (int ty = 0; ty < whole.height / h; ++ty)
    for (int tx = 0; tx < whole.width / w; ++tx) {
      TileImage t{.width = w, .height = h, .pixels = {}};
      t.pixels.reserve(std::size_t(w * h));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.pixels.push_back(whole.At(tx * w + x, ty * h + y));
      tiles.push_back(std::move(t));
    }
  return tiles;
}

void CheckTileSize(const std::string& name, int w, int h) {
  if (w < formats::kTileMinSide || h < formats::kTileMinSide || w > formats::kTileMaxSide ||
      h > formats::kTileMaxSide)
    Refuse(name, "a tile of " + Size(w, h) + " is outside the tile editor's sizes 2x2 to 60x60");
}

TileSet PngTiles(const std::string& name, const std::string& bytes, Kind to, const Options& options) {
  const bool grid = to == Kind::Sheet || to == Kind::Screen || options.tileWidth > 0;
  const std::size_t limit =
      grid ? kGridMaxPixels : std::size_t(formats::kTileMaxSide * formats::kTileMaxSide);
  const auto r = formats::DecodePng(bytes, limit);
  if (r.error == formats::PngError::TooLarge && !grid)
    Refuse(name, "an image of " + Size(r.picture.width, r.picture.height) +
                     " is too large for a tile (60x60 at most; --tile WxH cuts a grid)");
  if (r.error != formats::PngError::None) Refuse(name, formats::PngErrorText(r.error));
  const TileImage whole = PngIndexes(name, r.picture, DrawingPalette(options), options.exact);
  TileSet set;
  if (to == Kind::Screen) {
    set.images.push_back(whole);
  } else if (to == Kind::Sheet) {
    const int side = options.tileWidth > 0 ? options.tileWidth : whole.width / kSheetColumns;
    if (options.tileWidth != options.tileHeight || side < 1 || side > formats::kSheetMaxSide ||
        whole.width != side * kSheetColumns || whole.height != side * kSheetRows)
      Refuse(name, "a sheet image is a grid of 10x7 square images of 1..35 pixels, not " +
                       Size(whole.width, whole.height));
    set.images = Cut(name, whole, side, side);
    set.sheet = true;
  } else if (grid) {
    CheckTileSize(name, options.tileWidth, options.tileHeight);
    set.images = Cut(name, whole, options.tileWidth, options.tileHeight);
  } else {
    CheckTileSize(name, whole.width, whole.height);
    set.images.push_back(whole);
  }
  return set;
}

}  // namespace

std::vector<formats::Rgb8> EightBitPalette(const formats::PaletteColours& colours) {
  std::vector<formats::Rgb8> out;
  for (const auto& c : colours) out.push_back({EightBit(c[0]), EightBit(c[1]), EightBit(c[2])});
  return out;
}

TileImage Grid(const std::vector<TileImage>& images, int columns) {
  if (images.size() == 1) return images.front();
  const int w = images.front().width, h = images.front().height;
  const int rows = int((images.size() + std::size_t(columns) - 1) / std::size_t(columns));
  TileImage grid{.width = w * columns, .height = h * rows, .pixels = {}};
  grid.pixels.assign(std::size_t(grid.width) * std::size_t(grid.height), 0);
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int ox = int(i % std::size_t(columns)) * w, oy = int(i / std::size_t(columns)) * h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        grid.pixels[std::size_t(oy + y) * std::size_t(grid.width) + std::size_t(ox + x)] = images[i].At(x, y);
  }
  return grid;
}

TileImage PngIndexes(const std::string& name, const formats::PngPicture& png,
                     const formats::PaletteColours& palette, bool exact) {
  TileImage image{.width = png.width, .height = png.height, .pixels = {}};
  if (png.indexed) {
    image.pixels = png.pixels;
    return image;
  }
  const auto eight = EightBitPalette(palette);
  std::unordered_map<std::uint32_t, std::uint8_t> nearest;
  image.pixels.resize(std::size_t(png.width) * std::size_t(png.height));
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint8_t* p = &png.pixels[i * 4];
    if (p[3] < 128) {  // transparent: colour 0, the colour masks leave open
      image.pixels[i] = 0;
      continue;
    }
    const std::uint32_t key = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    auto found = nearest.find(key);
    if (found == nearest.end()) {
      int best = 0, bestDistance = 1 << 30;
      for (int c = 0; c < 256; ++c) {
        const auto& e = eight[std::size_t(c)];
        const int dr = p[0] - e[0], dg = p[1] - e[1], db = p[2] - e[2];
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
          best = c;
          bestDistance = d;
        }
      }
      if (exact && bestDistance != 0) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%06X", unsigned(key));
        Refuse(name, std::string("colour ") + hex + " at (" + std::to_string(int(i) % png.width) + ", " +
                         std::to_string(int(i) / png.width) + ") is not in the palette (--exact)");
      }
      found = nearest.emplace(key, std::uint8_t(best)).first;
    }
    image.pixels[i] = found->second;
  }
  return image;
}

formats::PngPicture DecodeOrRefuse(const std::string& name, const std::string& bytes, std::size_t maxPixels) {
  auto r = formats::DecodePng(bytes, maxPixels);
  if (r.error != formats::PngError::None) Refuse(name, formats::PngErrorText(r.error));
  return std::move(r.picture);
}

std::string NumberedName(const std::string& name, std::size_t index, std::size_t count) {
  const std::filesystem::path path(name);
  std::string number = std::to_string(index);
  const std::size_t width = std::to_string(count - 1).size();
  number.insert(0, width - number.size(), '0');
  return (path.parent_path() / (path.stem().string() + number + path.extension().string())).string();
}

TileSet ReadTiles(const std::string& name, const std::string& bytes, Kind from, Kind to,
                  const Options& options, Result& result) {
  if (from == Kind::Png) return PngTiles(name, bytes, to, options);
  if (bytes.empty()) Refuse(name, "empty file");
  if (from == Kind::Screen) return TileSet{.images = {ScreenImage(name, bytes)}, .sheet = false};
  if (from == Kind::Sheet || formats::DetectTileForm(bytes) == formats::TileForm::Sheet)
    return SheetImages(name, bytes, result);
  return TileSet{.images = {ReadOneTile(name, bytes)}};
}

void WriteTiles(const TileSet& tiles, const std::string& outName, Kind to, const Options& options,
                Result& result) {
  switch (to) {
    case Kind::Png: {
      const TileImage grid = Grid(tiles.images, kSheetColumns);
      result.files.push_back({outName, formats::EncodeIndexedPng(grid.pixels, grid.width, grid.height,
                                                                 EightBitPalette(DrawingPalette(options)))});
      return;
    }
    case Kind::Screen:
      result.files.push_back({outName, ScreenFile(outName, Grid(tiles.images, kSheetColumns))});
      return;
    case Kind::Sheet: {
      if (!tiles.sheet) Refuse(outName, "a sheet holds 70 square images; give a PNG grid of 10x7 images");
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
  if (tiles.images.size() == 1) {
    result.files.push_back({outName, formats::FormatTileFile(tiles.images.front())});
    return;
  }
  for (std::size_t i = 0; i < tiles.images.size(); ++i)
    result.files.push_back(
        {NumberedName(outName, i, tiles.images.size()), formats::FormatTileFile(tiles.images[i])});
}

}  // namespace tilka::convert
