// mapedit.cpp -- block copy, resizing, a new map and the map preview.
#include "map/mapedit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "files/tilesize.h"
#include "formats/mapfile.h"
#include "map/mapdata.h"
#include "map/mapview.h"
#include "map/textvalue.h"
#include "shell/entry.h"
#include "shell/menus.h"
#include "shell/panels.h"
#include "shell/screen/screen.h"
#include "shell/text.h"

namespace tilka::map {

namespace {

struct Mark {
  int col, row;
};

// Moves the cursor with the arrows and scrolls with "8", "2", "4" and "6" until Space;
// then the cell is boxed in colour 4 and becomes the mark.
Mark ChooseMark() {
  for (;;) {
    const std::string k = screen::ReadKey();
    if (k == " ") break;
    if (screen::IsScanKey(k)) {
      const char scan = k[1];
      const int direction = scan == screen::kScanUp      ? 1
                            : scan == screen::kScanRight ? 2
                            : scan == screen::kScanDown  ? 3
                            : scan == screen::kScanLeft  ? 4
                                                         : 0;
      if (direction == 0) continue;
      MoveCursor(direction);
      DrawCrossMarker();
    } else if (k == "8" || k == "2" || k == "4" || k == "6") {
      ScrollView(k);
      DrawCrossMarker();
    }
  }
  DrawCrossMarker();
  screen::DrawBox(CursorX, CursorY, CursorX + files::Sizex, CursorY + files::Sizey, 4);
  return {CursorCol, CursorRow};
}

// One number of the resize dialog, asked at (96, 98).
int AskSize(const char* label) {
  shell::EntryMode = "DirList";
  shell::DrawText(label, 96, 98, 1);
  int limit = 3;
  const int v = RoundedValue(shell::TextEntry(130, 98, limit));
  screen::FillBox(96, 98, 204, 109, shell::kPanelFace);
  return v;
}

int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// The most cells of the preview that keep its panel on the screen.
constexpr int kPreviewMaxWidth = 290;
constexpr int kPreviewMaxHeight = 188;

}  // namespace

void CopyBlock() {
  DrawCrossMarker();
  const Mark from = ChooseMark(), to = ChooseMark(), target = ChooseMark();
  for (int col = from.col; col <= to.col; ++col)
    for (int row = from.row; row <= to.row; ++row) {
      const int x = target.col + col - from.col, y = target.row + row - from.row;
      if (x > Mapx || y > Mapy) {
        DrawMapView();
        return;
      }
      SetMapCell(x, y, MapCell(col, row));
    }
  DrawMapView();
}

void ResizeMap() {
  shell::EntryMode = "DirList";
  screen::MouseHide();
  shell::DrawPanel(90, 75, 215, 115, shell::kRaised);
  shell::DrawPanel(95, 95, 210, 110, shell::kSunkenOutline);
  shell::DrawText("Current X:" + shell::NumberText(Mapx) + " Y:" + shell::NumberText(Mapy), -1, 80, 1);
  const int nx = AskSize("New X: ");
  const int ny = AskSize("New Y: ");
  // Only sizes the map can have; 0, no number and anything larger leave it as it was.
  const auto usable = [](int v) { return v >= 1 && v <= formats::kMapMaxSide; };
  if (usable(nx) && usable(ny)) {
    ResizeMap(nx, ny);
    Mapx = static_cast<std::int16_t>(nx);
    Mapy = static_cast<std::int16_t>(ny);
    FitViewToMap();
    MapStatus();
  }
  screen::MouseShow();
}

void NewMap() {
  shell::ScreenStash(shell::DropLeft, 0, 0, 0, "put");
  SizeMap(20, 12);
  Mapx = 20;
  Mapy = 12;
  DrawMapFrame();
}

void PreviewMap() {
  // A map too large for the screen shows its top-left part, as much as the panel fits.
  const int w = std::min<int>(Mapx, kPreviewMaxWidth), h = std::min<int>(Mapy, kPreviewMaxHeight);
  const int left = Round(150 - w / 2.0), top = Round(100 - h / 2.0);
  const int right = Round(w / 2.0 + 150), bottom = Round(h / 2.0 + 100);
  shell::ScreenStash(left - 5, top - 5, right + 5, bottom + 5, "get");
  shell::DrawPanel(left - 5, top - 5, right + 5, bottom + 5, shell::kRaised);
  shell::DrawPanel(left, top, right, bottom, shell::kSunkenOutline);
  for (int x = 1; x <= w; ++x)
    for (int y = 1; y <= h; ++y) screen::PutPixel(left + x, top + y, MapCell(x, y));
  shell::WaitForKey();
  shell::ScreenStash(left - 5, top - 5, 0, 0, "put");
}

}  // namespace tilka::map
