// tile_inputs.h -- the tile benchmarks' inputs: a 60 x 60 tile and a sheet of 70 images
// of side 35 (the largest the loader takes), and a scratch directory holding one file of
// each tile form, removed at the end.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "formats/safewrite.h"
#include "formats/tilefile.h"

namespace tilka::bench {

// A 60 x 60 tile whose pixel k (row by row) is base + (37k mod span).
inline formats::TileImage Tile60(int base, int span) {
  formats::TileImage t{.width = 60, .height = 60, .pixels = std::vector<std::uint8_t>(3600)};
  for (int k = 0; k < 3600; ++k) t.pixels[std::size_t(k)] = std::uint8_t(base + (k * 37) % span);
  return t;
}

// ZUZED pixel text of a tile: w, h, a, then the colours column by column.
inline std::string PixelText(const formats::TileImage& t) {
  std::ostringstream s;
  s << t.width << "\r\n" << t.height << "\r\n" << 1801 << "\r\n";
  for (int x = 0; x < t.width; ++x)
    for (int y = 0; y < t.height; ++y) s << int(t.At(x, y)) << "\r\n";
  return s.str();
}

// A number dump of a tile's block: w, h, m, words 0..m.
inline std::string Dump(const formats::TileImage& t) {
  const auto words = formats::ImageToBlock(t);
  std::ostringstream s;
  s << " " << t.width << " " << t.height << " " << words.size() - 1 << " \r\n";
  for (auto w : words) s << " " << w << " \r\n";
  return s.str();
}

// A sheet of 70 images of side 35 whose word k is base + (k mod span).
inline std::string Sheet35(int base, int span) {
  formats::Sheet sheet{.last = 69, .side = 35, .widthWord = 35, .pixels = {}};
  sheet.pixels.resize(70 * 35 * 35);
  for (std::size_t k = 0; k < sheet.pixels.size(); ++k)
    sheet.pixels[k] = std::uint16_t(base + int(k % std::size_t(span)));
  return formats::FormatSheet(sheet);
}

// A scratch directory named after `prefix` and the process, holding the tile as t.til,
// t.dmp and t.zzd and the sheet as t.gfx.
class TileFiles {
 public:
  TileFiles(const std::string& prefix, const formats::TileImage& tile, const std::string& sheet) {
    dir_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    Put("t.til", formats::FormatTileFile(tile));
    Put("t.dmp", Dump(tile));
    Put("t.zzd", PixelText(tile));
    Put("t.gfx", sheet);
  }
  ~TileFiles() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TileFiles(const TileFiles&) = delete;
  TileFiles& operator=(const TileFiles&) = delete;
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  void Put(const std::string& name, const std::string& bytes) {
    formats::WriteFileReplacing(Path(name), bytes);
  }
  std::filesystem::path dir_;
};

}  // namespace tilka::bench
