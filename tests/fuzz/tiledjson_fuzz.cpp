// tiledjson_fuzz.cpp -- any bytes as Tiled's JSON: a map (plain or gzipped, its layers
// as arrays or base64, plain or compressed, in groups) read into the suite's map, or a
// tileset file (the first byte chooses).
#include <cstdint>

#include "formats/mapfile.h"
#include "tests/fuzz/convert_input.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/convert/maps.h"
#include "tools/convert/tiled.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilka;
  if (size == 0) return 0;
  const bool tileset = data[0] % 2 == 1;
  const std::string bytes = fuzz::Bytes(data + 1, size - 1);
  fuzz::ReadOrRefuse([&] {
    if (tileset) {
      const convert::TiledMap set = convert::ParseTiledJson("in.tsj", bytes, true);
      fuzz::Check(set.tilesets.size() == 1 && set.layers.empty(), "a tileset file gives one tileset");
      return;
    }
    const formats::MapData map = convert::ReadMap("in.tmj", bytes, convert::Kind::Tmj);
    fuzz::Check(map.width >= 1 && map.width <= formats::kMapMaxSide && map.height >= 1 &&
                    map.height <= formats::kMapMaxSide &&
                    map.cells.size() == std::size_t(map.width) * std::size_t(map.height),
                "a map read has the map's sizes and every cell");
  });
  return 0;
}
