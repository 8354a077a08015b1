#!/usr/bin/env python3
"""press_latency.py -- times one press on the tile editor's grid until both the grid cell
and the preview pixel have changed on the X screen (a measurement, not a test).

  press_latency.py FRAMEBUFFER X Y WIDTH HEIGHT BUTTON

FRAMEBUFFER is the XWD file that Xvfb -fbdir keeps of its screen, read in place so that
polling it costs next to nothing; X, Y, WIDTH and HEIGHT are the window's geometry. The
time includes starting xdotool, which sends the press."""
import mmap
import struct
import subprocess
import sys
import time

fb_name, X, Y, W, H, button = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
with open(fb_name, "rb") as f:
    fb = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
header_size = struct.unpack(">I", fb[0:4])[0]
words = struct.unpack(">25I", fb[0:100])
bytes_per_line, ncolors = words[12], words[19]
pixels_at = header_size + ncolors * 12


def window_point(p):
    """The window pixel at the middle of picture pixel p (the picture is scaled to fit)."""
    s = min(W / 320, H / 200)
    return int((W - 320 * s) / 2 + (p[0] + 0.5) * s), int((H - 200 * s) / 2 + (p[1] + 0.5) * s)


def colour(p):
    x, y = window_point(p)
    i = pixels_at + (Y + y) * bytes_per_line + (X + x) * 4
    return bytes(fb[i:i + 3])


# Cell (2, 3) of a 16 x 16 tile spans x 13..21 and y 29..37 with its lines; the pointer
# is put in its middle and the cell's top left pixel, which the pointer does not cover,
# is watched, with the tile's pixel (2, 3) in the preview.
cell, watched, preview = (17, 33), (14, 30), (138, 16)
cx, cy = window_point(cell)
subprocess.run(["xdotool", "mousemove", str(X + cx), str(Y + cy)], check=True)
time.sleep(0.3)
before_cell, before_preview = colour(watched), colour(preview)
t0 = time.perf_counter()
subprocess.Popen(["xdotool", "mousedown", button])
seen_cell = seen_preview = None
while time.perf_counter() - t0 < 2 and (seen_cell is None or seen_preview is None):
    now = time.perf_counter()
    if seen_cell is None and colour(watched) != before_cell:
        seen_cell = now
    if seen_preview is None and colour(preview) != before_preview:
        seen_preview = now
subprocess.run(["xdotool", "mouseup", button], check=True)
if seen_cell is None or seen_preview is None:
    print("the press changed nothing within 2 s")
    sys.exit(1)
print(f"press to the window: grid {1000 * (seen_cell - t0):.1f} ms, preview {1000 * (seen_preview - t0):.1f} ms")
