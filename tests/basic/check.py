#!/usr/bin/env python3
"""check.py -- the appended BASIC routines and the example game in QB64 Phoenix Edition.

    check.py REPLAY_BIN SUITE_DIR SOURCE_DIR

Runs when the environment variable QB64PE names a built qb64pe; otherwise it says so and
ends with status 77 (reported as skipped). Each program of tests/basic/ gets the code of
the kinds it calls appended by the suite itself (tilka-replay in a copy of the suite's
home), is compiled with qb64pe and run under Xvfb with a time limit; the programs catch
their errors with ON ERROR and write them into results.txt. Their screens and palettes,
written in the layout of the replay tool's dumps, are compared pixel for pixel with what
the suite shows (its dumps of the welcome box, the code generator's screens and Map
Maker's view) and with a model of the suite's text, tile and map drawing that is itself
checked against those dumps. The example game runs twice: with the listing line for
Linux, walked by keys from its command line, and unchanged (its listing finds no tiles).
Fade times at each speed and a Delay across midnight (with faketime, when installed) are
measured (TILKA_BASIC_FAST=1 leaves the two minutes of fades out). Prints the figures; status 0 when everything matched, 1 otherwise.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
W, H = 320, 200
DUMP_SIZE = W * H + 768
LISTING_DOS = 'SHELL "dir/b/on/l *.til> temp.tmp"'
LISTING_UNIX = 'SHELL "ls -1 *.til > temp.tmp"'
# The Utility menu's code items: (kind, y of the item).
ITEMS = {"Sprite": 15, "Font": 25, "Map": 35, "Pal": 45, "Fade": 55}

failures = []
figures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what)


# --- the suite's drawing, as a model ----------------------------------------------------


def draw_text(frame, font, text, x, y, colour):
    """The suite's text: centring on x = -1, one "+" or "-" shading prefix, "~" as the
    double quote, rows outside the font drawn as nothing, an advance of 6."""
    if x == -1:
        x = round(150 - len(text) * 5.5 / 2)  # a tie goes to the even neighbour
    shade = None
    if text.startswith("+"):
        shade, colour, text = "up", colour - 8, text[1:]
    elif text.startswith("-"):
        shade, colour, text = "down", colour - 8, text[1:]
    for ch in text:
        code = 34 if ord(ch) == 126 else ord(ch)
        for r in range(8):
            at = (code - 32) * 8 + r
            bits = font[at] if 0 <= at < len(font) else 0
            ink = colour + (7 - r if shade == "up" else r if shade == "down" else 0)
            for b in range(8):
                if bits >> b & 1 and 0 <= x + b < W and 0 <= y + r < H:
                    frame[(y + r) * W + x + b] = ink & 255
        x += 6


def tile_image(data):
    """(w, h, pixels) of a picture-save tile file."""
    w = (data[7] | data[8] << 8) // 8
    h = data[9] | data[10] << 8
    return w, h, data[11:11 + w * h]


def numbers(text):
    return [int(v) for v in re.split(r"[\s,]+", text.strip()) if v]


def load_map(path):
    v = numbers(open(path).read())
    mx, my = v[0], v[1]
    return mx, my, {(x, y): v[2 + (x - 1) * my + (y - 1)] for x in range(1, mx + 1) for y in range(1, my + 1)}


def put_tile(frame, image, left, top):
    w, h, px = image
    for j in range(h):
        for i in range(w):
            frame[(top + j) * W + left + i] = px[j * w + i]


def read_dump(path):
    data = open(path, "rb").read() if os.path.exists(path) else b""
    if len(data) != DUMP_SIZE:
        fail("%s: %d bytes, not a screen dump" % (os.path.basename(path), len(data)))
        return None
    return data


def compare(name, got, want, box=None, skip=None):
    """Pixels of got against want (lists or dumps), within box (x1, y1, x2, y2); returns
    the number compared."""
    x1, y1, x2, y2 = box or (0, 0, W - 1, H - 1)
    n, bad = 0, []
    for y in range(y1, y2 + 1):
        for x in range(x1, x2 + 1):
            if skip and skip(x, y):
                continue
            n += 1
            if got[y * W + x] != want[y * W + x]:
                bad.append((x, y, got[y * W + x], want[y * W + x]))
    if bad:
        fail("%s: %d of %d pixels differ, first at (%d, %d): %d, not %d" % ((name, len(bad), n) + bad[0]))
    return n


# --- the texts the programs draw ----------------------------------------------------

WELCOME = [("Welcome to the Tilka Developers Kit", 45, 1), ("This set of editing Utilities", 55, 1),
           ("should be make it very easy to", 65, 1), ("create great graphics, cool fonts", 75, 1),
           ("and good maps.  In Addtion, TILKA", 85, 1), ("will add the code required to", 95, 1),
           ("use each utility to a basic file.", 105, 1), ("Press Any Key and Have Fun!", 115, 4),
           ("+Free to use, share and change", 140, 158), ("-Version 2.1", 150, 254)]
EXPLAINED = {
    "Sprite": [(55, 70, 226, "This code searches for all files"), (55, 80, 226, "with a given extension, and loads"),
               (55, 90, 226, "them into the Tile array.  ZUZED"), (55, 100, 226, "added as well, may be removed"),
               (55, 110, 226, "if tiles aren't saved using ZUZED"), (65, 120, 248, "SUB LoadTiles"),
               (65, 130, 248, "Tile(Arsize, NumTiles)")],
    "Font": [(55, 70, 226, "This code will load a font into"), (55, 80, 226, "FontData STRING array. Use - and"),
             (55, 90, 226, "'+' to fade the font up and down"), (65, 100, 248, "SUB Font (Text$, x, y, colr%)"),
             (65, 110, 248, "SUB LoadFont (Fon$)")],
    "Map": [(55, 70, 226, "This code will load a map into"), (55, 80, 226, "the Map(MapX,MapY) array"),
            (65, 100, 248, "SUB LoadMap (Map$)"), (65, 110, 248, "SUB ShowMap")],
    "Pal": [(55, 70, 226, "Like all the others, this code"), (55, 80, 226, "will load a .pal and change the"),
            (55, 90, 226, "colors. Array nessesary for"), (55, 100, 226, "Fading the screen"),
            (65, 110, 248, "SUB LoadPal (Pal$)"), (65, 120, 248, "PalArray(0 to 255,1 to 3)")],
    "Fade": [(55, 70, 226, "Cool new one sub fade rountin to"), (55, 80, 226, "fade the screen in and out and a"),
             (55, 90, 226, "given speed."), (65, 100, 248, "SUB Fade (InOut$, speed)"),
             (65, 110, 248, "SUB Delay (howlong!)")],
}
SORRY = [(-1, 55, 251, "+Sorry! This is a Binary File")]
# Beyond the suite's own texts: centring at every length from 1 to 16, the characters
# outside the font and "~", one prefix only, and the shades of both prefixes.
EXTRA = [(-1, 10 * n, 15, "ABCDEFGHIJKLMNOP"[:n]) for n in range(1, 17)] + [
    (10, 170, 15, "~{|}" + chr(127) + "A~"), (10, 180, 100, "+-x+"), (10, 190, 100, "-x-"),
    (200, 170, 40, "+{z}"), (200, 180, 15, "A" + chr(200) + "B")]


def screens():
    """The screens of texts.txt, each a list of (x, y, colour, text)."""
    welcome = [(-1, y, c, t) for t, y, c in WELCOME]
    code = [[(-1, 55, 28, "Utility Version 2")] + EXPLAINED[k] + [(-1, 140, 124, "Press any key to continue")]
            for k in ITEMS]
    return [welcome] + code + [SORRY, EXTRA]


# --- running the suite and the programs ---------------------------------------------


def run(cmd, cwd, timeout, env=None):
    try:
        return subprocess.run(cmd, cwd=cwd, timeout=timeout, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, errors="replace")
    except subprocess.TimeoutExpired:
        return None


def replay(replay_bin, home, script):
    path = os.path.join(home, "check.replay")
    open(path, "w").write(script)
    r = run([replay_bin, path], home, 120)
    os.remove(path)
    if not r or r.returncode != 0:
        fail("tilka-replay: " + (r.stdout.strip() if r else "did not end"))


def append_script(kinds):
    s = "key Enter\nwait 300\n"
    for k in kinds:
        s += "hold 200\nclick 70 5\nclick 70 %d\nwait 300\nkey x\nwait 300\nhold 300\nclick 80 73\nwait 300\n" % ITEMS[k]
    return s


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    replay_bin, suite, source = (os.path.realpath(a) for a in sys.argv[1:4])
    qb = os.environ.get("QB64PE", "")
    if not qb or not os.access(qb, os.X_OK):
        print("SKIPPED: the environment variable QB64PE does not name a built qb64pe")
        return SKIP
    if not shutil.which("Xvfb"):
        print("SKIPPED: Xvfb is not installed")
        return SKIP
    qb = os.path.realpath(qb)
    here = os.path.join(source, "tests", "basic")
    work = tempfile.mkdtemp(prefix="tilka-basic.")
    xvfb = None
    try:
        # The suite's screens.
        home = os.path.join(work, "suite")
        shutil.copytree(suite, home)
        replay(replay_bin, home, "dump welcome.dmp\nkey Enter\nwait 300\ndump desktop.dmp\n")
        for k, y in ITEMS.items():
            replay(replay_bin, home, "key Enter\nwait 300\nhold 200\nclick 70 5\nclick 70 %d\nwait 300\n"
                   "dump %s.dmp\nkey Esc\nwait 300\n" % (y, k))
        open(os.path.join(home, "binary.bas"), "wb").write(b"\xfc\x01 binary")
        replay(replay_bin, home, "key Enter\nwait 300\nhold 200\nclick 70 5\nclick 70 45\nwait 300\nkey x\n"
               "wait 300\nhold 300\nclick 80 73\nwait 300\ndump sorry.dmp\nkey x\nwait 300\nkey Esc\nwait 300\n")
        os.remove(os.path.join(home, "binary.bas"))
        replay(replay_bin, home, "key Enter\nwait 300\nclick 10 5\nclick 10 35\nwait 800\nkey Enter\nwait 500\n"
               "key L\nwait 300\nhold 300\nclick 80 73\nwait 300\ndump map.dmp\n")
        suite_dump = {n: read_dump(os.path.join(home, n + ".dmp"))
                      for n in ["welcome", "desktop", "sorry", "map"] + list(ITEMS)}
        if None in suite_dump.values():
            return 1
        font = open(os.path.join(suite, "tilka.qbf"), "rb").read()
        suite_dac = suite_dump["desktop"][W * H:]

        # The model of the texts against the suite's screens: inside each box, the
        # suite shows the model's pixels and the box's face elsewhere.
        pages = screens()
        model = []
        for page in pages:
            f = [0] * (W * H)
            for x, y, c, t in page:
                draw_text(f, font, t, x, y, c)
            model.append(f)
        boxes = [("welcome", (53, 43, 262, 157))] + [(k, (53, 53, 252, 147)) for k in ITEMS] + \
            [("sorry", (63, 53, 257, 67))]
        compared = 0
        for (name, box), f in zip(boxes, model):
            want = [c or 24 for c in f]
            compared += compare("the model of the suite's text on %s" % name, suite_dump[name], want, box)

        # The tiles and the map, modelled from their files, against Map Maker's view.
        tiles_dir = os.path.join(suite, "tiles")
        names = sorted(n for n in os.listdir(tiles_dir) if n.endswith(".til"))
        tiles = [tile_image(open(os.path.join(tiles_dir, n), "rb").read()) for n in names]
        mx, my, cells = load_map(os.path.join(tiles_dir, "sample.map"))
        view = [0] * (W * H)
        for c in range(18):
            for r in range(10):
                put_tile(view, tiles[cells[c + 1, r + 1] - 1], 15 + 16 * c, 15 + 16 * r)
        cursor = lambda x, y: x < 31 and y < 31  # the cursor's cell
        compared += compare("the model of the map against Map Maker", suite_dump["map"], view,
                            (15, 15, 15 + 16 * 18 - 1, 15 + 16 * 10 - 1), cursor)
        figures.append("the suite's screens against the model: %d pixels" % compared)

        # The programs, each in a home of its own with its code appended by the suite.
        texts = "".join("".join("%d %d %d %s\n" % line for line in page) + "\n" for page in pages)
        picture = bytearray(b"\xfd\0\0\0\0\x00\x04")
        for c in range(256):
            picture += bytes([(c * 7) % 64, (c * 13 + 5) % 64, 63 - c % 64, 0])
        zuzed = {"a.til": (16, 16, lambda x, y: (x * 3 + y * 5) % 200 + 20),
                 "z0": (10, 6, lambda x, y: 100 + x + 10 * y)}

        def prepare(name, main_text, kinds, unix_listing):
            d = os.path.join(work, name)
            shutil.copytree(suite, d)
            code = main_text.replace("\r\n", "\n").replace("\n", "\r\n")
            open(os.path.join(d, "game.bas"), "w", newline="").write(code)
            replay(replay_bin, d, append_script(kinds))
            bas = open(os.path.join(d, "game.bas"), newline="").read()
            if not bas.startswith(code):
                fail(name + ": the suite did not append to the main module")
            if unix_listing:
                if bas.count(LISTING_DOS) != 1:
                    fail(name + ": no listing line to change")
                bas = bas.replace(LISTING_DOS, LISTING_UNIX)
            open(os.path.join(d, name + ".bas"), "w", newline="").write(bas)
            open(os.path.join(d, "texts.txt"), "w", encoding="latin-1").write(texts)
            open(os.path.join(d, "picture.pal"), "wb").write(picture)
            os.mkdir(os.path.join(d, "empty"))
            os.mkdir(os.path.join(d, "zuzed"))
            for n, (w, h, colour) in zuzed.items():
                v = [w, h, (w * h + 4) // 2] + [colour(x, y) for x in range(w) for y in range(h)]
                open(os.path.join(d, "zuzed", n), "w").write(",".join(map(str, v)) + "\r\n")
            shutil.copy(os.path.join(tiles_dir, "grass.til"), os.path.join(d, "zuzed", "b.til"))
            return d

        def compile_program(d, name):
            t = time.monotonic()
            r = run([qb, "-x", os.path.join(d, name + ".bas"), "-o", os.path.join(d, name)], d, 300)
            figures.append("compiled %s in %.1f s" % (name, time.monotonic() - t))
            if not r or r.returncode != 0 or not os.path.exists(os.path.join(d, name)):
                fail("qb64pe did not compile %s: %s" % (name, r.stdout[-2000:] if r else "time out"))
                return False
            return True

        basic = lambda n: open(os.path.join(here, n)).read()
        helpers = basic("savescreen.bas")
        game_dir = os.path.join(source, "examples", "game")
        programs = [  # name, main module, kinds appended, listing for Linux, time limit, faked start
            ("fadetimes", basic("fadetimes.bas") + helpers, ["Pal", "Fade"], False, 300, None),
            ("routines", basic("routines.bas") + helpers, list(ITEMS), True, 60, None),
            ("single", basic("single.bas") + helpers, ["Font"], False, 60, None),
            ("game", open(os.path.join(game_dir, "main.bas")).read(), list(ITEMS), True, 60, None),
            ("game_as_made", open(os.path.join(game_dir, "main.bas")).read(), list(ITEMS), False, 60, None),
        ]
        if os.environ.get("TILKA_BASIC_FAST"):  # for a quick look: no fade times
            programs = programs[1:]
        if shutil.which("faketime"):
            programs.append(("midnight", basic("midnight.bas") + helpers, ["Fade"], False, 30,
                             "@2027-01-03 23:59:59"))
        else:
            figures.append("no faketime: Delay across midnight not run")
        built = {}
        for name, main_text, kinds, unix, limit, faked in programs:
            d = prepare(name, main_text, kinds, unix)
            if compile_program(d, name):
                built[name] = (d, limit, faked)
        if "game_as_made" in built:
            made = open(os.path.join(built["game_as_made"][0], "game_as_made.bas"), newline="").read()
            if made != open(os.path.join(game_dir, "game.bas"), newline="").read():
                fail("examples/game/game.bas is not what the code generator appends to main.bas")

        # Xvfb, and every program run under it.
        rfd, wfd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                                pass_fds=[wfd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(wfd)
        display = os.read(rfd, 64).decode().strip()
        os.close(rfd)
        env = dict(os.environ, DISPLAY=":" + display)
        keys = {"game": "RRRRDDDDLU", "game_as_made": "E"}
        running = {}
        for name, (d, limit, faked) in built.items():
            cmd = [os.path.join(d, name)] + ([keys[name]] if name in keys else [])
            if faked:
                cmd = ["faketime", "-f", faked] + cmd
            running[name] = (subprocess.Popen(cmd, cwd=d, env=env, stdout=subprocess.DEVNULL,
                                              stderr=subprocess.DEVNULL), time.monotonic(), limit)
            if name != "fadetimes":  # the long one runs beside the others
                wait_for(name, *running[name])
        if "fadetimes" in running:
            wait_for("fadetimes", *running["fadetimes"])
        ran = sum(1 for p in running.values() if p[0].returncode == 0)
        figures.append("programs run: %d of %d" % (ran, len(programs)))

        results = {n: results_of(built[n][0]) for n in built}
        for n, lines in results.items():
            for l in lines:
                if l.startswith("error"):
                    fail("%s stopped with %s" % (n, l))
            if n.startswith("game"):
                continue
            if not lines or (lines[-1] != "done" and n != "midnight"):
                fail("%s did not finish: %s" % (n, lines[-1:] if lines else "no results"))

        pixels = 0
        if "routines" in built:
            pixels += check_routines(built["routines"][0], results["routines"], suite_dump, suite_dac, model,
                                     view, cursor, tiles, picture, zuzed)
        if "single" in built:
            for i, f in enumerate(model):
                got = read_dump(os.path.join(built["single"][0], "single%d.dmp" % (i + 1)))
                if got:
                    pixels += compare("Font without DEFINT, screen %d" % (i + 1), got, f)
        if "game" in built:
            pixels += check_game(built["game"][0], game_dir, font, tiles, (mx, my, cells), suite_dac, True)
        if "game_as_made" in built:
            pixels += check_game(built["game_as_made"][0], game_dir, font, tiles, (mx, my, cells), suite_dac,
                                 False)
        if "fadetimes" in built:
            check_fades(built["fadetimes"][0], results["fadetimes"], suite_dac)
        if "midnight" in built:
            r = dict(l.split(None, 1) for l in results["midnight"] if " " in l)
            if "end" not in r:
                fail("Delay across midnight did not end")
            else:
                start, end = float(r["start"]), float(r["end"])
                figures.append("Delay 2 from %.3f s ended at %.3f s" % (start, end))
                # On the faked clock a few milliseconds may go astray: the point is that
                # the wait ends, and neither at once nor never.
                if not 1.9 <= (end - start) % 86400 < 2.5:
                    fail("Delay 2 across midnight took %.3f s" % ((end - start) % 86400))
        figures.append("BASIC screens compared with the suite: %d pixels" % pixels)
    finally:
        if xvfb:
            xvfb.kill()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    for f in figures:
        print(f)
    print("%d failures" % len(failures))
    return 1 if failures else 0


def wait_for(name, proc, started, limit):
    try:
        proc.wait(timeout=max(1, limit - (time.monotonic() - started)))
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        fail("%s did not end within %d s (a runtime error box waits for an answer)" % (name, limit))
        return
    figures.append("ran %s in %.1f s" % (name, time.monotonic() - started))
    if proc.returncode != 0:
        fail("%s ended with status %d" % (name, proc.returncode))


def results_of(d):
    path = os.path.join(d, "results.txt")
    return [l.strip() for l in open(path)] if os.path.exists(path) else []


def check_routines(d, lines, suite_dump, suite_dac, model, view, cursor, tiles, picture, zuzed):
    n = 0
    want = ["palarray tilka.pal 1", "palarray picture.pal 1", "map 12 20 12", "empty 0", "zuzed 2"]
    for w in want:
        if w not in lines:
            fail("routines: no line %r in %s" % (w, lines))
    pal1, pal2 = read_dump(os.path.join(d, "pal1.dmp")), read_dump(os.path.join(d, "pal2.dmp"))
    if pal1 and pal1[W * H:] != suite_dac:
        fail("LoadPal of tilka.pal: the palette is not the suite's")
    if pal2 and pal2[W * H:] != bytes(b for c in range(256) for b in picture[7 + 4 * c:10 + 4 * c]):
        fail("LoadPal of a picture-save palette: the palette is not the file's")
    for i, f in enumerate(model):
        got = read_dump(os.path.join(d, "text%d.dmp" % (i + 1)))
        if got:
            n += compare("Font, screen %d" % (i + 1), got, f)
    got = read_dump(os.path.join(d, "map.dmp"))
    if got:
        n += compare("LoadTiles and LoadMap against Map Maker", got, suite_dump["map"],
                     (15, 15, 15 + 16 * 18 - 1, 15 + 16 * 10 - 1), cursor)
        n += compare("LoadTiles and LoadMap against the model", got, view, (15, 15, 15 + 16 * 18 - 1, 15 + 16 * 10 - 1))
    got = read_dump(os.path.join(d, "zuzed.dmp"))
    if got:
        f = [0] * (W * H)
        for name, left, top in (("a.til", 0, 20), ("z0", 0, 60)):
            w, h, colour = zuzed[name]
            put_tile(f, (w, h, [colour(x, y) for y in range(h) for x in range(w)]), left, top)
        put_tile(f, tile_image(open(os.path.join(d, "zuzed", "b.til"), "rb").read()), 20, 20)
        n += compare("ZUZED tiles", got, f)
    for l in lines:
        if l.startswith("delay"):
            asked, took = (float(v.replace("D", "E")) for v in l.split()[1:3])
            figures.append("Delay %g took %.4f s" % (asked, took))
            if (asked <= 0 and took > 0.005) or (asked > 0 and not asked - 0.0005 <= took < asked + 0.05):
                fail("Delay %g took %.4f s" % (asked, took))
    return n


def check_game(d, game_dir, font, tiles, the_map, suite_dac, with_tiles):
    got = read_dump(os.path.join(d, "game.dmp"))
    if not got:
        return 0
    mx, my, cells = the_map
    f = [16] * (W * H)
    for x in range(1, mx + 1):
        for y in range(1, my + 1):
            if with_tiles:
                put_tile(f, tiles[cells[x, y] - 1], (x - 1) * 16, (y - 1) * 16)
    for i in range(W * 192, W * H):
        f[i] = 0
    draw_text(f, font, "+~Tilka~ sample home: arrows walk, Esc ends", -1, 192, 251)
    main_text = open(os.path.join(game_dir, "main.bas")).read()
    hero = re.findall(r'"([.40F1]{12})"', main_text)
    ink = {"4": 4, "F": 15, "0": 0, "1": 1}
    hx, hy = (52, 100) if with_tiles else (40, 88)
    for r, row in enumerate(hero):
        for c, ch in enumerate(row):
            if ch != ".":
                f[(hy + r) * W + hx + c] = ink[ch]
    n = compare("the example game" + ("" if with_tiles else " as made, its listing empty"), got, f)
    if got[W * H:] != suite_dac:
        fail("the example game's palette is not the suite's")
    return n


def check_fades(d, lines, suite_dac):
    for l in lines:
        if l.startswith(("out", "in")):
            mode, speed, took = l.split()[:3]
            figures.append("Fade %s at speed %s: %.3f s" % (mode, speed, float(took.replace("D", "E"))))
    black = bytes(255 * 3) + suite_dac[255 * 3:]
    for s in (1, 2, 3, 4, 5, 9):
        out = read_dump(os.path.join(d, "out%d.dmp" % s))
        back = read_dump(os.path.join(d, "in%d.dmp" % s))
        if out and out[W * H:] != black:
            fail("Fade out at speed %d: not black but for colour 255" % s)
        if back and back[W * H:] != suite_dac:
            fail("Fade in after speed %d: not the palette loaded" % s)
    inout = read_dump(os.path.join(d, "inout.dmp"))
    if inout and inout[W * H:] != black:
        fail("Fade inout: not black but for colour 255")
    expected = {"1": 0.5, "2": 0.25, "3": 0.05, "4": 0.0000005, "5": 0, "9": 1}
    for l in lines:
        if l.startswith("out"):
            _, speed, took = l.split()[:3]
            took = float(took.replace("D", "E"))
            low = 64 * expected[speed]  # less a millisecond of clock a step
            if not low - 0.064 <= took <= low * 1.1 + 0.25:
                fail("Fade out at speed %s took %.3f s, not about %.3f s" % (speed, took, low))


if __name__ == "__main__":
    sys.exit(main())
