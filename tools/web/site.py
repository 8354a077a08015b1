#!/usr/bin/env python3
"""site.py -- the web page's files for installing it and for running it offline.

    site.py SITE_DIR SUITE_DIR

Writes into SITE_DIR the icons (drawn from the first button picture of the suite's
"tilka.gfx" in the colours of its "tilka.pal"), the web app manifest, and the service
worker "sw.js", which carries a hash of every file of the site: a new build is a new
service worker, which caches the new files and drops the old ones.
"""
import hashlib
import json
import os
import re
import struct
import sys
import zlib

ICON_SIZES = (32, 192, 512)
# The first button picture's place in "tilka.gfx" (rows of 320 pixels after a 7-byte header).
BUTTON = (0, 0, 35, 35)
SITE_FILES = ("./", "index.html", "tilka.js", "tilka.wasm", "tilka.data", "manifest.webmanifest",
              "convert.js", "zip.js", "folder.js") + tuple("icon-%d.png" % n for n in ICON_SIZES)
# Fetched by the page only when first used (the converter, the zip library): cached then,
# not when the worker is installed.
LATER_FILES = ("tilka-convert.js", "tilka-convert.wasm", "jszip.js")


def palette(path):
    """The suite's palette as 8-bit RGB, from its text form (colour 255 first)."""
    with open(path, "rb") as f:
        numbers = [int(n) for n in re.findall(rb"-?\d+", f.read())]
    colours = [(0, 0, 0)] * 256
    for i in range(min(256, len(numbers) // 3)):
        r, g, b = (max(0, min(63, v)) for v in numbers[3 * i:3 * i + 3])
        colours[255 - i] = tuple((v * 255 + 31) // 63 for v in (r, g, b))
    return colours


def png(path, size, pixels, width, height):
    """The picture scaled to size x size by whole pixels, centred, as an RGB PNG."""
    scale = max(1, size // max(width, height))
    left, top = (size - width * scale) // 2, (size - height * scale) // 2
    back = pixels[0]
    rows = []
    for y in range(size):
        sy = (y - top) // scale
        row = bytearray(b"\0")
        for x in range(size):
            sx = (x - left) // scale
            row += bytes(pixels[sy * width + sx] if 0 <= sx < width and 0 <= sy < height else back)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def main():
    site, suite = sys.argv[1:3]
    colours = palette(os.path.join(suite, "tilka.pal"))
    with open(os.path.join(suite, "tilka.gfx"), "rb") as f:
        screen = f.read()[7:]
    x0, y0, w, h = BUTTON
    pixels = [colours[screen[(y0 + y) * 320 + x0 + x]] for y in range(h) for x in range(w)]
    for n in ICON_SIZES:
        png(os.path.join(site, "icon-%d.png" % n), n, pixels, w, h)
    manifest = {
        "name": "Tilka", "short_name": "Tilka", "start_url": "./", "scope": "./", "display": "standalone",
        "background_color": "#000000", "theme_color": "#1c1c1c",
        "icons": [{"src": "icon-%d.png" % n, "sizes": "%dx%d" % (n, n), "type": "image/png"} for n in ICON_SIZES[1:]],
    }
    with open(os.path.join(site, "manifest.webmanifest"), "w") as f:
        json.dump(manifest, f, indent=1)
    digest = hashlib.sha256()
    later = [name for name in LATER_FILES if os.path.exists(os.path.join(site, name))]
    for name in list(SITE_FILES[1:]) + later:
        with open(os.path.join(site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sw.js")) as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(list(SITE_FILES)))
    worker = worker.replace("@LATER@", json.dumps(later))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
