// windowcheck.cpp -- compares the picture in a window of an X screen dump (XWD) with a replay dump.
//
//   tilka-windowcheck point W H SX SY
//       prints the window position (x y) of the centre of screen pixel (SX, SY) when the
//       320 x 200 picture is shown in a window of W x H, as the window program shows it.
//   tilka-windowcheck count XWD X Y W H R G B
//       prints how many pixels of the window at (X, Y) of W x H have the colour R, G, B.
//   tilka-windowcheck compare XWD X Y W H DUMP [SAVE_PREFIX]
//       reads the screen dump XWD, takes the window at (X, Y) of W x H, samples its picture
//       back to 320 x 200 (the centre of each scaled pixel) and compares it with DUMP
//       (64,000 indexes and the DAC, 0..63) shown through its DAC. The program's pointer is
//       drawn over the picture, so the pixels of one arrow, wherever it is, may differ when
//       they show the arrow's own colours; every other pixel must be equal. Exit 0 when they
//       match, 1 when they differ (with a count and a map of where), 2 when a file cannot
//       be used. With SAVE_PREFIX, writes PREFIX-window.ppm and PREFIX-expected.ppm.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr std::size_t kDumpSize = kWidth * kHeight + 768;

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The window program's pointer, tip at the top left: '#' black, 'o' white.
constexpr std::array<const char*, 11> kArrow = {
    "#.......", "##......", "#o#.....", "#oo#....", "#ooo#...", "#oooo#..",
    "#ooooo#.", "#oooooo#", "#ooo####", "#o#.....", "##......",
};
constexpr int kArrowW = 8;
constexpr int kArrowH = 11;

struct Rect {
  int x, y, w, h;
};

// Where the 8:5 picture sits in a window of w x h: as large as fits, centred.
Rect PictureRect(int w, int h) {
  double scale = std::min(w / double(kWidth), h / double(kHeight));
  Rect r;
  r.w = std::max(1, int(std::lround(kWidth * scale)));
  r.h = std::max(1, int(std::lround(kHeight * scale)));
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

// The window position of the centre of screen pixel (sx, sy).
void PixelCentre(const Rect& r, int sx, int sy, int& wx, int& wy) {
  wx = r.x + int(std::floor((sx + 0.5) * r.w / kWidth));
  wy = r.y + int(std::floor((sy + 0.5) * r.h / kHeight));
}

bool ReadFile(const std::string& name, std::vector<std::uint8_t>& data) {
  std::ifstream f(name, std::ios::binary);
  if (!f) return false;
  data.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

// An X window dump, as Xvfb keeps its screen with -fbdir.
struct Xwd {
  std::vector<std::uint8_t> data;
  std::uint32_t headerSize = 0, width = 0, height = 0, byteOrder = 0, bitsPerPixel = 0, bytesPerLine = 0;
  std::uint32_t visualClass = 0, redMask = 0, greenMask = 0, blueMask = 0, ncolors = 0;
  std::size_t pixelsAt = 0;
  std::vector<Rgb> colormap;  // for indexed visuals, by pixel value
  std::string error;

  bool Load(const std::string& name) {
    if (!ReadFile(name, data)) return Fail("cannot read " + name);
    if (data.size() < 100) return Fail(name + " is too short for an XWD header");
    // The header is 25 32-bit words, normally most significant byte first.
    bool bigEndian = Word(4, true) == 7;
    if (!bigEndian && Word(4, false) != 7) return Fail(name + " is not an XWD file of version 7");
    auto w = [&](int i) { return Word(std::size_t(i) * 4, bigEndian); };
    headerSize = w(0);
    std::uint32_t format = w(2);
    width = w(4);
    height = w(5);
    byteOrder = w(7);
    bitsPerPixel = w(11);
    bytesPerLine = w(12);
    visualClass = w(13);
    redMask = w(14);
    greenMask = w(15);
    blueMask = w(16);
    ncolors = w(19);
    if (format != 2) return Fail("only ZPixmap dumps are read");
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
      return Fail("unsupported bits per pixel " + std::to_string(bitsPerPixel));
    std::size_t colors = std::size_t(headerSize) + std::size_t(ncolors) * 12;
    if (colors > data.size()) return Fail("the colour map runs past the end of the file");
    for (std::uint32_t i = 0; i < ncolors; ++i) {
      std::size_t at = headerSize + std::size_t(i) * 12;
      std::uint32_t pixel = Word(at, bigEndian);
      auto half = [&](std::size_t o) {
        return bigEndian ? (data[at + o] << 8 | data[at + o + 1]) : (data[at + o + 1] << 8 | data[at + o]);
      };
      if (pixel < 4096) {
        if (colormap.size() <= pixel) colormap.resize(pixel + 1);
        colormap[pixel] = Rgb{half(4) >> 8, half(6) >> 8, half(8) >> 8};
      }
    }
    pixelsAt = colors;
    if (pixelsAt + std::size_t(bytesPerLine) * height > data.size())
      return Fail("the image runs past the end of the file");
    return true;
  }

  bool Fail(const std::string& what) {
    error = what;
    return false;
  }

  std::uint32_t Word(std::size_t at, bool bigEndian) const {
    if (at + 4 > data.size()) return 0;
    if (bigEndian)
      return std::uint32_t(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
    return std::uint32_t(data[at + 3]) << 24 | data[at + 2] << 16 | data[at + 1] << 8 | data[at];
  }

  static int Channel(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    std::uint32_t m = mask >> shift;
    std::uint32_t v = (value & mask) >> shift;
    return int((v * 255 + m / 2) / m);
  }

  Rgb At(int x, int y) const {
    const int bytes = int(bitsPerPixel / 8);
    std::size_t at = pixelsAt + std::size_t(y) * bytesPerLine + std::size_t(x) * std::size_t(bytes);
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      std::uint32_t byte = data[at + std::size_t(i)];
      v |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (bytes - 1 - i));
    }
    if (visualClass == 4 || visualClass == 5)  // TrueColor, DirectColor
      return Rgb{Channel(v, redMask), Channel(v, greenMask), Channel(v, blueMask)};
    return v < colormap.size() ? colormap[v] : Rgb{};
  }
};

int To8(int v) { return (v * 255 + 31) / 63; }

void SavePpm(const std::string& name, const std::vector<Rgb>& picture) {
  std::ofstream f(name, std::ios::binary);
  f << "P6\n" << kWidth << ' ' << kHeight << "\n255\n";
  for (const Rgb& c : picture) {
    char px[3] = {char(c.r), char(c.g), char(c.b)};
    f.write(px, 3);
  }
}

constexpr int kUsage = -1;

int Point(int argc, char** argv) {
  if (argc != 6) return kUsage;
  Rect r = PictureRect(std::atoi(argv[2]), std::atoi(argv[3]));
  int wx = 0, wy = 0;
  PixelCentre(r, std::atoi(argv[4]), std::atoi(argv[5]), wx, wy);
  std::printf("%d %d\n", wx, wy);
  return 0;
}

// Loads the dump and checks that the window (x, y, w, h) lies on its screen.
bool LoadWindow(Xwd& xwd, const std::string& name, int x, int y, int w, int h) {
  if (!xwd.Load(name)) {
    std::fprintf(stderr, "windowcheck: %s\n", xwd.error.c_str());
    return false;
  }
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || std::uint32_t(x + w) > xwd.width ||
      std::uint32_t(y + h) > xwd.height) {
    std::fprintf(stderr, "windowcheck: the window %dx%d at (%d, %d) is not inside the %ux%u screen\n", w, h,
                 x, y, xwd.width, xwd.height);
    return false;
  }
  return true;
}

int Count(int argc, char** argv) {
  if (argc != 10) return kUsage;
  const int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]), w = std::atoi(argv[5]), h = std::atoi(argv[6]);
  const Rgb want{std::atoi(argv[7]), std::atoi(argv[8]), std::atoi(argv[9])};
  Xwd xwd;
  if (!LoadWindow(xwd, argv[2], x0, y0, w, h)) return 2;
  long count = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) count += xwd.At(x, y) == want;
  std::printf("%ld\n", count);
  return 0;
}

// True when every difference between seen and expected is a pixel of the arrow with
// its tip at (px, py), showing the arrow's colour.
bool OnlyPointer(const std::vector<Rgb>& seen, const std::vector<Rgb>& expected, int px, int py) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t i = std::size_t(y) * kWidth + std::size_t(x);
      const int ax = x - px, ay = y - py;
      char a = (ax >= 0 && ax < kArrowW && ay >= 0 && ay < kArrowH) ? kArrow[std::size_t(ay)][ax] : '.';
      if (a == '.') {
        if (!(seen[i] == expected[i])) return false;
      } else if (!(seen[i] == (a == '#' ? Rgb{0, 0, 0} : Rgb{255, 255, 255}))) {
        return false;
      }
    }
  return true;
}

int Compare(int argc, char** argv) {
  if (argc != 8 && argc != 9) return kUsage;
  const std::string xwdName = argv[2];
  const int wx0 = std::atoi(argv[3]), wy0 = std::atoi(argv[4]);
  const int ww = std::atoi(argv[5]), wh = std::atoi(argv[6]);
  const std::string dumpName = argv[7];

  Xwd xwd;
  if (!LoadWindow(xwd, xwdName, wx0, wy0, ww, wh)) return 2;
  std::vector<std::uint8_t> dump;
  if (!ReadFile(dumpName, dump) || dump.size() != kDumpSize) {
    std::fprintf(stderr, "windowcheck: %s is not a dump of %zu bytes\n", dumpName.c_str(), kDumpSize);
    return 2;
  }

  const Rect r = PictureRect(ww, wh);
  std::vector<Rgb> seen(kWidth * kHeight), expected(kWidth * kHeight);
  std::vector<std::uint8_t> indexes(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      int sx = 0, sy = 0;
      PixelCentre(r, x, y, sx, sy);
      const std::size_t i = std::size_t(y) * kWidth + std::size_t(x);
      seen[i] = xwd.At(wx0 + sx, wy0 + sy);
      const std::size_t d = kWidth * kHeight + std::size_t(dump[i]) * 3;
      expected[i] = Rgb{To8(dump[d] & 63), To8(dump[d + 1] & 63), To8(dump[d + 2] & 63)};
      indexes[i] = dump[i];
    }
  if (argc == 9) {
    SavePpm(std::string(argv[8]) + "-window.ppm", seen);
    SavePpm(std::string(argv[8]) + "-expected.ppm", expected);
  }

  int differing = 0, minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t i = std::size_t(y) * kWidth + std::size_t(x);
      if (seen[i] == expected[i]) continue;
      ++differing;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  if (differing == 0) {
    std::printf("the pictures are equal (no pointer shown)\n");
    return 0;
  }
  // The arrow covers the first differing pixel if the differences are the pointer.
  if (maxX - minX < kArrowW && maxY - minY < kArrowH) {
    for (int py = maxY - kArrowH + 1; py <= minY; ++py)
      for (int px = maxX - kArrowW + 1; px <= minX; ++px)
        if (OnlyPointer(seen, expected, px, py)) {
          std::printf("the pictures are equal but for the pointer at (%d, %d)\n", px, py);
          return 0;
        }
  }

  std::printf("%d pixels differ, within x %d..%d, y %d..%d, and they are not just the pointer\n", differing,
              minX, maxX, minY, maxY);
  std::array<std::array<bool, 40>, 25> cells{};
  int shown = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t i = std::size_t(y) * kWidth + std::size_t(x);
      if (seen[i] == expected[i]) continue;
      cells[std::size_t(y / 8)][std::size_t(x / 8)] = true;
      if (shown++ < 8)
        std::printf("  (%d, %d): window %d,%d,%d, replay %d,%d,%d (colour %d)\n", x, y, seen[i].r, seen[i].g,
                    seen[i].b, expected[i].r, expected[i].g, expected[i].b, indexes[i]);
    }
  std::printf("  where, by 8 x 8 cells ('#' differs):\n");
  for (const auto& row : cells) {
    std::string line = "  |";
    for (bool c : row) line += c ? '#' : '.';
    std::printf("%s|\n", line.c_str());
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  int status = kUsage;
  if (command == "point") status = Point(argc, argv);
  if (command == "count") status = Count(argc, argv);
  if (command == "compare") status = Compare(argc, argv);
  if (status == kUsage) {
    std::fprintf(stderr,
                 "usage: tilka-windowcheck point W H SX SY\n"
                 "       tilka-windowcheck count XWD X Y W H R G B\n"
                 "       tilka-windowcheck compare XWD X Y W H DUMP [SAVE_PREFIX]\n");
    return 2;
  }
  return status;
}
