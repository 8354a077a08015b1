#!/usr/bin/env python3
"""check.py -- runs the web page in Debian's headless Chromium and checks that its canvas
shows what the headless replay of the same input shows.

    check.py [--firefox] SITE_DIR REPLAY_BIN SUITE_DIR SCRIPT...

With --firefox the page runs in Debian's Firefox ESR (over Marionette) instead.

Each SCRIPT is a replay script (mouse, key, wait and dump lines) with a few lines for the
page alone: "@reload" reloads the page (the replay goes on in a new run of the suite in
the same home), "@upload NAME" uploads a test file (the replay finds it in its home from
the start), "@download NAME" downloads a file of the home, which must equal the replay's,
"@storage-full" makes the browser's storage refuse every file from then on, as a full one
does (the page alone), "@link NAME TARGET"
puts a symbolic link into the replay's home (the replay alone), "@ended" waits for the
page's line that the suite has ended, "@page LINE" and "@replay LINE" are lines for one
side alone, and "@reset-home" presses Reset home and answers its question (the replay goes on in a new
run in a home made afresh), "@pointer-lock" runs the page with Pointer Lock (the others run without it,
so that a move means the same pixel in both). Two input lines are the page's alone:
"tap X Y", a finger on the canvas, and "softkey NAME", a key of the on-screen row.
The replay runs first; then the page gets the same lines as the user's events on the
canvas, and at each "dump" its canvas must come to equal the replay's dump, pixel for
pixel, within a limit (fades run in real time in the page). Only the suite's pointer,
drawn on the canvas, may cover pixels. The page's home is put at the replay home's path
(?home=), so the directory shown in the file browser is the same in both.
Test files: "up.til" is the suite's "tiles/tree.til", "bad.til" random bytes.
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Server, find_chromium  # noqa: E402
from firefox import Firefox, find_firefox  # noqa: E402

SETTLE_LIMIT = 20  # seconds a picture may take to appear

ARROW = ["#.......", "##......", "#o#.....", "#oo#....", "#ooo#...", "#oooo#..",
         "#ooooo#.", "#oooooo#", "#ooo####", "#o#.....", "##......"]


def expected_rgb(dump):
    if len(dump) != 64000 + 768:
        raise Failure("a dump of %d bytes" % len(dump))
    dac = dump[64000:]
    to8 = [(v * 255 + 31) // 63 for v in range(64)]
    lut = [(to8[dac[3 * i] & 63], to8[dac[3 * i + 1] & 63], to8[dac[3 * i + 2] & 63]) for i in range(256)]
    return [lut[p] for p in dump[:64000]]


def differences(canvas, expected):
    """The pixels that differ, unless they all lie on one pointer arrow in its own colours."""
    width, height, rgba = canvas
    if (width, height) != (320, 200):
        return "the canvas is %d x %d" % (width, height)
    diff = []
    for i, want in enumerate(expected):
        got = (rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2])
        if got != want:
            diff.append((i % 320, i // 320, got))
    if not diff:
        return None
    xs = [d[0] for d in diff]
    ys = [d[1] for d in diff]
    for px in range(max(xs) - 7, min(xs) + 1):
        for py in range(max(ys) - 10, min(ys) + 1):
            ok = True
            for x, y, got in diff:
                c = ARROW[y - py][x - px]
                if c == "." or got != ((0, 0, 0) if c == "#" else (255, 255, 255)):
                    ok = False
                    break
            if ok:
                return None
    return "%d pixels differ, e.g. at %s" % (len(diff), ", ".join("(%d, %d)" % d[:2] for d in diff[:5]))


def save_png(path, pixels):
    """A 320 x 200 RGB picture as PNG, to look at when a picture differs."""
    raw = b"".join(b"\0" + bytes(v for p in pixels[y * 320:(y + 1) * 320] for v in p) for y in range(200))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 320, 200, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def replay(replay_bin, home, out, parts, suite):
    for n, part in enumerate(parts):
        reset = ("reset",) in part
        part = [line for line in part if line != ("reset",)]
        script = os.path.join(out, "part%d.txt" % n)
        with open(script, "w") as f:
            f.write("".join(part))
        run = subprocess.run([replay_bin, script], cwd=home, capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            raise Failure("the replay of %s ended with status %d: %s" % (script, run.returncode, run.stderr[-500:]))
        if reset:
            shutil.rmtree(home)
            shutil.copytree(suite, home, ignore=shutil.ignore_patterns(".stamp"))


def check_script(chromium, server, replay_bin, suite, script_path, work, files, firefox=None):
    name = os.path.splitext(os.path.basename(script_path))[0]
    home = os.path.join(work, name, "home")
    out = os.path.join(work, name, "out")
    downloads = os.path.join(work, name, "downloads")
    shutil.copytree(suite, home, ignore=shutil.ignore_patterns(".stamp"))
    os.makedirs(out)
    os.makedirs(downloads)
    with open(script_path) as f:
        lines = f.read().splitlines()

    # The replay: parts split at each reload, dumps written outside the home.
    parts = [[]]
    lock = any(line.strip() == "@pointer-lock" for line in lines)
    for line in lines:
        words = line.split()
        if not words or words[0].startswith("#") or words[0] == "@page":
            continue
        if words[0] == "@replay":
            line = line.split(" ", 1)[1]
            words = words[1:]
        if words[0] == "@reload":
            parts.append([])
        elif words[0] == "@reset-home":
            parts[-1].append(("reset",))
            parts.append([])
        elif words[0] == "@upload":
            shutil.copy(files[words[1]], os.path.join(home, words[1]))
        elif words[0] == "@link":
            os.symlink(words[2], os.path.join(home, words[1]))
        elif words[0] in ("@download", "@storage-full", "@ended", "@pointer-lock"):
            pass
        elif words[0] == "dump":
            parts[-1].append("dump %s\n" % os.path.join(out, words[1]))
        else:
            parts[-1].append(line + "\n")
    replay(replay_bin, home, out, parts, suite)

    url = server.url(("?" if lock else "?lock=off&") + "home=" + urllib.parse.quote(home))
    browser = Firefox(firefox, downloads=downloads) if firefox else Browser(chromium)
    try:
        if not firefox:
            browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        started = time.monotonic()
        browser.navigate(url)
        browser.ready()
        print("%s: the page started in %.2f s" % (name, time.monotonic() - started))
        user = browser.input()
        for line in lines:
            words = line.split()
            if not words or words[0].startswith("#") or words[0] in ("@replay", "@pointer-lock"):
                continue
            if words[0] == "@page":
                line = line.split(" ", 1)[1]
                words = words[1:]
            rest = line.split(" ", 1)[1] if " " in line else ""
            op = words[0]
            if lock and op == "dump":
                browser.wait_for("document.pointerLockElement === document.getElementById('screen')", SETTLE_LIMIT,
                                 "the pointer to be locked to the canvas")
            if op == "dump":
                with open(os.path.join(out, words[1]), "rb") as f:
                    want = expected_rgb(f.read())
                user.settle()
                deadline = time.monotonic() + SETTLE_LIMIT
                while True:
                    shown = browser.canvas()
                    said = differences(shown, want)
                    if said is None:
                        print("%s: %s matches the replay" % (name, words[1]))
                        break
                    if time.monotonic() > deadline:
                        save_png(os.path.join(out, words[1] + "-expected.png"), want)
                        if shown[:2] == (320, 200):
                            rgba = shown[2]
                            save_png(os.path.join(out, words[1] + "-page.png"),
                                     [tuple(rgba[i:i + 3]) for i in range(0, len(rgba), 4)])
                        raise Failure("%s: the canvas did not show the replay's %s within %d s: %s (pictures in %s)"
                                      % (name, words[1], SETTLE_LIMIT, said, out))
                    time.sleep(0.1)
            elif op == "@reset-home":
                browser.evaluate("window.tilkaBeforeReset = true;"
                                 " setTimeout(() => { document.getElementById('reset').click();"
                                 " document.getElementById('reset-all').click(); }, 0)")
                browser.wait_for("window.tilkaBeforeReset !== true", what="the page to load again")
                browser.ready()
                user = browser.input()
                print("%s: the home was reset" % name)
            elif op == "@reload":
                browser.navigate(url)
                browser.ready()
                user = browser.input()
                print("%s: reloaded" % name)
            elif op == "@upload":
                browser.upload_files([files[words[1]]])
                browser.wait_for("document.getElementById('status').textContent.startsWith('Uploaded %s')"
                                 % words[1], what="the upload of " + words[1])
                print("%s: uploaded %s" % (name, words[1]))
            elif op == "@link":
                pass
            elif op == "@ended":
                browser.wait_for("!document.getElementById('ended').hidden", SETTLE_LIMIT,
                                 "the page's line after the end")
                print("%s: the page says the suite has ended" % name)
            elif op == "@storage-full":
                # From now on the browser's storage refuses every file as a full one does.
                browser.evaluate("IDBObjectStore.prototype.put = function () {"
                                 " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); }")
            elif op == "@download":
                browser.evaluate("(() => { const list = document.getElementById('files');"
                                 " list.dispatchEvent(new Event('focus')); list.value = %r;"
                                 " document.getElementById('download').click(); })()" % words[1])
                got = os.path.join(downloads, words[1])
                deadline = time.monotonic() + SETTLE_LIMIT
                while not (os.path.exists(got) and not any(f.endswith((".crdownload", ".part")) for f in os.listdir(downloads))):
                    if time.monotonic() > deadline:
                        raise Failure("%s: no download of %s within %d s" % (name, words[1], SETTLE_LIMIT))
                    time.sleep(0.1)
                time.sleep(0.2)
                with open(got, "rb") as f, open(os.path.join(home, words[1]), "rb") as g:
                    if f.read() != g.read():
                        raise Failure("%s: the downloaded %s differs from the replay's" % (name, words[1]))
                print("%s: downloaded %s, as the replay wrote it" % (name, words[1]))
            elif not user.line(words, rest):
                raise Failure("%s: a line the check cannot send: %s" % (name, line))
    finally:
        browser.close()


def main():
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    args = [a for a in sys.argv[1:] if a != "--firefox"]
    site, replay_bin, suite = (os.path.abspath(a) for a in args[:3])
    scripts = args[3:]
    chromium = find_chromium()
    firefox = find_firefox() if "--firefox" in sys.argv else None
    if not (firefox if "--firefox" in sys.argv else chromium):
        print("web check FAILED: %s is not installed" % ("Firefox" if "--firefox" in sys.argv else "Chromium"),
              file=sys.stderr)
        return 1
    # The homes lie outside /tmp, one of the page's own folders, which it takes for no home.
    work = tempfile.mkdtemp(prefix="tilka-web.", dir="/var/tmp" if os.path.isdir("/var/tmp") else None)
    fixtures = os.path.join(work, "files")
    os.makedirs(fixtures)
    files = {"up.til": os.path.join(fixtures, "up.til"), "bad.til": os.path.join(fixtures, "bad.til")}
    shutil.copy(os.path.join(suite, "tiles", "tree.til"), files["up.til"])
    rng = random.Random(15)
    with open(files["bad.til"], "wb") as f:
        f.write(b"x" + bytes(rng.randrange(256) for _ in range(700)))
    server = Server(site)
    try:
        for script in scripts:
            check_script(chromium, server, replay_bin, suite, os.path.abspath(script), work, files, firefox)
    except (Failure, subprocess.TimeoutExpired) as e:
        print("web check FAILED: %s" % e, file=sys.stderr)
        print("web check: files kept in %s" % work, file=sys.stderr)
        return 1
    finally:
        server.close()
    shutil.rmtree(work, ignore_errors=True)
    print("web check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
