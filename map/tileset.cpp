// tileset.cpp -- listing, checking and loading the map editor's tiles.
#include "map/tileset.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

#include "files/tilesize.h"
#include "formats/fileread.h"
#include "formats/listing.h"
#include "formats/tilefile.h"
#include "map/mapview.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/text.h"

namespace tilka::map {

screen::WordArray Tile(1, 0);
std::int16_t TileCount = 0;
std::int16_t CurrentTile = 0;

namespace {

namespace fs = std::filesystem;

constexpr int kScratch = 255;

// Words of one tile's block: the two header words and the pixels, two to a word.
std::size_t BlockWords() {
  return 2 + (static_cast<std::size_t>(files::Sizex) * static_cast<std::size_t>(files::Sizey) + 1) / 2;
}

std::uintmax_t TileFileLength() {
  return static_cast<std::uintmax_t>(files::Sizex) * static_cast<std::uintmax_t>(files::Sizey) + 17;
}

// The file's bytes when it is a regular file of the length of a tile file; nothing for
// any other file, of which no more than that length is read.
std::optional<std::string> TileFileBytes(const std::string& fileName) {
  formats::FileRead file = formats::ReadFileAtMost(fileName, static_cast<std::size_t>(TileFileLength()));
  if (file.error != formats::ReadError::None || file.bytes.size() != TileFileLength()) return std::nullopt;
  return std::move(file.bytes);
}

// The picture's data as the image block of one tile: as many data bytes as fit; nothing
// for a file without the picture-save header or with fewer data bytes than it declares.
std::optional<screen::WordArray> PictureBlock(const std::string& bytes) {
  formats::PictureTileRead read = formats::ReadPictureTile(bytes);
  if (read.error != formats::TileError::None) return std::nullopt;
  read.words.resize(BlockWords());
  return std::move(read.words);
}

// The size of the candidate last drawn on the scratch box.
struct Drawn {
  int w, h;
};

// The check of a candidate's picture: drawn on the scratch box, then its size. The box is
// cleared whole for the first candidate (`last` empty); after that only the last
// candidate's picture is painted over again.
bool Accepts(const screen::WordArray& block, std::optional<Drawn>& last) {
  if (!last)
    screen::FillBox(15, 14, 95, 70, kScratch);
  else if (last->w > 0 && last->h > 0)
    screen::FillBox(16, 15, std::min(95, 15 + last->w), std::min(70, 14 + last->h), kScratch);
  // Not wider and not taller than the tile (the pixels right of and below the tile
  // stay untouched), and a picture at all.
  const int w = block[0] / 8, h = block[1];
  last = Drawn{w, h};
  screen::PutBlock(16, 15, block, 0, screen::Action::Pset);
  return w >= 1 && h >= 1 && w <= files::Sizex && h <= files::Sizey;
}

}  // namespace

std::size_t TileIndex(int t) {
  if (t < 0 || t > TileCount) t = 0;
  return static_cast<std::size_t>(t) * BlockWords();
}

void LoadTileSet(const std::string& pattern) {
  shell::LastError = "NoDir";
  std::error_code ec;
  const formats::Listing listing = formats::ScanDirectory(fs::current_path(ec), pattern);
  shell::MenuState = 0;
  if (listing.files.empty()) {
    shell::LastError = "NoTile";
    shell::ShowError();
    return;
  }
  const std::size_t words = BlockWords();
  Tile.assign(words, 0);
  // Tile 0: a piece of the freshly cleared view.
  screen::CaptureBlock(50, 50, files::Sizex + 49, files::Sizey + 49, Tile, 0);
  std::size_t next = 1;
  std::optional<Drawn> last;  // nothing drawn on the scratch box yet
  try {
    Tile.reserve(words * (std::min<std::size_t>(listing.files.size(), 32767) + 1));
  } catch (const std::bad_alloc&) {
    // Not that much memory in one piece: the tiles are added without the reservation.
  }
  try {
    for (const std::string& name : listing.files) {
      if (next > 32767) break;  // tile numbers are 16-bit
      if (shell::Upper(name) == "BGTILE.TIL") continue;
      const auto bytes = TileFileBytes(name);
      if (!bytes) continue;
      const auto block = PictureBlock(*bytes);
      if (!block) continue;
      if (!Accepts(*block, last)) continue;
      Tile.insert(Tile.end(), block->begin(), block->end());
      ++next;
    }
  } catch (const std::bad_alloc&) {
    // More tiles than memory holds: the tiles read so far stay, after the box.
    Tile.resize(next * words);
    shell::LastError = "BadFile";
    shell::ShowError();
  }
  TileCount = static_cast<std::int16_t>(next - 1);
  screen::FillBox(15, 14, ViewRight - 1, ViewBottom - 1, 16);
}

}  // namespace tilka::map
