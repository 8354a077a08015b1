// mapformats_fuzz.cpp -- any bytes as another tool's map: a TMX file (plain or gzipped,
// its layers in CSV, base64 and compressed forms), a CSV grid or Tiled's CSV export (the
// first byte chooses), read by the converter into the suite's map.
#include <cstdint>

#include "formats/mapfile.h"
#include "tests/fuzz/convert_input.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/convert/maps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilka;
  if (size == 0) return 0;
  const convert::Kind kinds[] = {convert::Kind::Tmx, convert::Kind::Csv, convert::Kind::TiledCsv};
  const convert::Kind kind = kinds[data[0] % 3];
  const std::string bytes = fuzz::Bytes(data + 1, size - 1);
  fuzz::ReadOrRefuse([&] {
    const formats::MapData map = convert::ReadMap("in", bytes, kind);
    fuzz::Check(map.width >= 1 && map.width <= formats::kMapMaxSide && map.height >= 1 &&
                    map.height <= formats::kMapMaxSide &&
                    map.cells.size() == std::size_t(map.width) * std::size_t(map.height),
                "a map read has the map's sizes and every cell");
  });
  return 0;
}
