#!/usr/bin/env python3
"""measure.py -- timed runs of the web page in Debian's headless Chromium.

    measure.py SITE_DIR REPLAY_BIN SUITE_DIR [--runs N] [--idle SECONDS] [--shot FILE.png]

Prints: the time from navigation to the first frame on the canvas and to the complete
welcome box (the canvas equal to the replay's first dump), on a first visit (the home is
made) and on a later one; the processor time all of the browser's processes take while
the page idles on the main screen and in each editor (% of one core); the site's size,
raw and gzip-compressed. With --shot, a screenshot of the page on the main screen with
the Window menu open.
"""
import argparse
import base64
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Input, Server, find_chromium  # noqa: E402
from check import differences, expected_rgb  # noqa: E402

TO_EDITOR = {
    "main screen": [],
    "tile editor": ["click 10 5", "click 10 15", "wait 1000"],
    "font editor": ["click 10 5", "click 10 25", "wait 1000"],
    "map editor": ["click 10 5", "click 10 35", "wait 1000", "key Enter", "wait 1500"],
}


def tree_cpu_seconds(root):
    """User and system time of a process and all its descendants, from /proc."""
    children = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append((int(pid), int(fields[11]) + int(fields[12])))
        except OSError:
            continue
    total = 0
    todo = [root]
    with open("/proc/%d/stat" % root) as f:
        fields = f.read().rsplit(")", 1)[1].split()
        total += int(fields[11]) + int(fields[12])
    while todo:
        for pid, ticks in children.get(todo.pop(), []):
            total += ticks
            todo.append(pid)
    return total / os.sysconf("SC_CLK_TCK")


def welcome_dump(replay_bin, suite, work):
    home = os.path.join(work, "home")
    shutil.copytree(suite, home, ignore=shutil.ignore_patterns(".stamp"))
    script = os.path.join(work, "welcome.txt")
    with open(script, "w") as f:
        f.write("dump %s\n" % os.path.join(work, "welcome.dump"))
    subprocess.run([replay_bin, script], cwd=home, check=True, timeout=60)
    with open(os.path.join(work, "welcome.dump"), "rb") as f:
        return expected_rgb(f.read())


def start_times(browser, url, welcome):
    """Milliseconds from navigation to the first frame and to the complete welcome box."""
    browser.navigate(url)
    browser.wait_for("typeof Module !== 'undefined' && Module.tilkaFrames > 0", 30)
    first = browser.evaluate("Module.tilkaFirstFrameAt")
    while True:
        now = browser.evaluate("performance.now()")
        if differences(browser.canvas(), welcome) is None:
            return first, now
        if now > 30000:
            raise RuntimeError("the welcome box did not appear")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("replay")
    parser.add_argument("suite")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=20)
    parser.add_argument("--shot")
    parser.add_argument("--places", help="a folder for a screenshot of each place measured")
    a = parser.parse_args()
    a.site, a.replay, a.suite = (os.path.abspath(p) for p in (a.site, a.replay, a.suite))
    chromium = find_chromium()
    work = tempfile.mkdtemp(prefix="tilka-measure.")
    server = Server(os.path.abspath(a.site))
    try:
        welcome = welcome_dump(a.replay, a.suite, work)
        url = server.url("?lock=off")
        firsts, laters = [], []
        for _ in range(a.runs):
            b = Browser(chromium)
            try:
                firsts.append(start_times(b, url, welcome))
                laters.append(start_times(b, url, welcome))
            finally:
                b.close()

        def median(values):
            values = sorted(values)
            return values[len(values) // 2]

        for what, runs in (("first visit", firsts), ("later visit", laters)):
            print("%s: first frame %.0f ms, complete welcome box %.0f ms (median of %d; first frame %s)" % (
                what, median([r[0] for r in runs]), median([r[1] for r in runs]), len(runs),
                ", ".join("%.0f" % r[0] for r in runs)))

        # The browser alone on an empty page, to compare with.
        b = Browser(chromium)
        try:
            b.navigate("about:blank")
            time.sleep(10)
            start_cpu, start = tree_cpu_seconds(b.proc.pid), time.monotonic()
            time.sleep(a.idle)
            cpu = tree_cpu_seconds(b.proc.pid) - start_cpu
            print("an empty page (the browser alone): %.2f%% of one core" % (100 * cpu / (time.monotonic() - start)))
        finally:
            b.close()
        # Each place in a page of its own, measured once the page's start-up work is over.
        for place, lines in TO_EDITOR.items():
            b = Browser(chromium)
            try:
                b.navigate(url)
                b.ready()
                user = Input(b)
                for line in ["key Enter", "wait 1500"] + lines:
                    user.line(line.split(), "")
                time.sleep(10)
                if a.places:
                    with open(os.path.join(a.places, place.replace(" ", "-") + ".png"), "wb") as f:
                        f.write(base64.b64decode(b.call("Page.captureScreenshot", format="png")["data"]))
                start_cpu, start = tree_cpu_seconds(b.proc.pid), time.monotonic()
                time.sleep(a.idle)
                cpu = tree_cpu_seconds(b.proc.pid) - start_cpu
                print("idle on the %s: %.2f%% of one core (%.2f s of processor time in %.0f s)" % (
                    place, 100 * cpu / (time.monotonic() - start), cpu, time.monotonic() - start))
                if a.shot and not lines:
                    for line in ["click 10 5", "wait 600", "move 40 25", "wait 300"]:
                        user.line(line.split(), "")
                    shot = b.call("Page.captureScreenshot", format="png")
                    with open(a.shot, "wb") as f:
                        f.write(base64.b64decode(shot["data"]))
            finally:
                b.close()

        sizes = {}
        for name in sorted(os.listdir(a.site), key=lambda n: -os.path.getsize(os.path.join(a.site, n))):
            with open(os.path.join(a.site, name), "rb") as f:
                data = f.read()
            sizes[name] = (len(data), len(gzip.compress(data, 9)))
        for name, (raw, packed) in sizes.items():
            print("%s: %d bytes, %d gzip-compressed" % (name, raw, packed))
        print("site: %d bytes, %d gzip-compressed" % (sum(s[0] for s in sizes.values()),
                                                      sum(s[1] for s in sizes.values())))
    finally:
        server.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
