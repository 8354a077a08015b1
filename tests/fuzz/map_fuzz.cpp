// map_fuzz.cpp -- any bytes as a map file. A map that is read must be within the map's
// sizes, come back unchanged through the writer and go into force as it stands.
#include <cstdint>
#include <string_view>

#include "formats/mapfile.h"
#include "map/mapdata.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilka;
  const auto read = formats::ParseMapFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.error != formats::MapError::None) {
    fuzz::Check(read.map.cells.empty(), "a refused map has no cells");
    return 0;
  }
  const formats::MapData& map = read.map;
  fuzz::Check(map.width >= 1 && map.width <= formats::kMapMaxSide && map.height >= 1 &&
                  map.height <= formats::kMapMaxSide &&
                  map.cells.size() == std::size_t(map.width) * std::size_t(map.height),
              "a map read has its sizes and every cell");
  const auto again = formats::ParseMapFile(formats::FormatMapFile(map.width, map.height, map.cells));
  fuzz::Check(again.error == formats::MapError::None && again.map.width == map.width &&
                  again.map.height == map.height && again.map.cells == map.cells,
              "a map written reads back the same");
  map::UseMap(map);
  const formats::MapData current = map::CurrentMap();
  fuzz::Check(current.width == map.width && current.height == map.height && current.cells == map.cells,
              "the map in force is the map read");
  return 0;
}
