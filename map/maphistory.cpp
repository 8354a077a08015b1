// maphistory.cpp -- the map and its size as the bytes of one history state.
#include "map/maphistory.h"

#include "map/mapdata.h"
#include "map/mapview.h"

namespace tilka::map {

shell::History MapHistory;

namespace {

constexpr std::size_t kHeader = 8;

void Put16(std::uint8_t*& p, std::int16_t v) {
  *p++ = std::uint8_t(v & 0xff);
  *p++ = std::uint8_t((v >> 8) & 0xff);
}
std::int16_t Get16(const std::uint8_t*& p) {
  const auto v = std::int16_t(p[0] | (p[1] << 8));
  p += 2;
  return v;
}

// Puts a recorded state in force and draws it: the status line when the size differs,
// the view brought onto the map, the cursor's marks.
void ShowMapState(const std::vector<std::uint8_t>& s) {
  const std::uint8_t* p = s.data();
  const std::int16_t x = Get16(p), y = Get16(p);
  const bool resized = x != Mapx || y != Mapy;
  Mapx = x;
  Mapy = y;
  MapBoundX = Get16(p);
  MapBoundY = Get16(p);
  Map.resize((s.size() - kHeader) / 2);
  for (std::int16_t& c : Map) c = Get16(p);
  if (resized) MapStatus();
  FitViewToMap();
  DrawMapView();
  DrawMarker();
}

}  // namespace

std::vector<std::uint8_t> MapState() {
  std::vector<std::uint8_t> s(kHeader + 2 * Map.size());
  std::uint8_t* p = s.data();
  Put16(p, Mapx);
  Put16(p, Mapy);
  Put16(p, MapBoundX);
  Put16(p, MapBoundY);
  for (std::int16_t c : Map) Put16(p, c);
  return s;
}

void StartMapHistory() { MapHistory.Start(MapState()); }

void RecordMap() { MapHistory.Record(MapState()); }

void StepMapBack() {
  RecordMap();
  if (const auto* s = MapHistory.Back()) ShowMapState(*s);
}

void StepMapForward() {
  RecordMap();
  if (const auto* s = MapHistory.Forward()) ShowMapState(*s);
}

}  // namespace tilka::map
