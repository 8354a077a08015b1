#!/usr/bin/env python3
"""pagecheck.py -- the page's own behaviour around the suite, in Debian's headless Chromium
(two tabs in Firefox ESR too, when it is installed).

    pagecheck.py SITE_DIR REPLAY_BIN SUITE_DIR

Two tabs on one home keep each other's files; uploads over the suite's own files are
taken only as the suite starts with them, a replacement asks first, refused names are
said, "." names are listed; Delete asks and deletes; Reset home can put back only the
suite's files; long names and messages do not widen the page; loading failures say so
with Retry; the page runs without IndexedDB and refuses a home among its own folders;
the scale is whole in device pixels; the keyboard reaches the bar and the list keeps its
keys; touch gives clicks and shows the key row; after one visit the page runs offline,
and a new build is taken on the visit after it.
"""
import contextlib
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Server, find_chromium  # noqa: E402
from check import differences  # noqa: E402
from firefox import Firefox, find_firefox  # noqa: E402
from measure import welcome_dump  # noqa: E402


@contextlib.contextmanager
def on(browser, session):
    """Speaks to another tab of the same browser for a while."""
    old = browser.session
    browser.session = session
    try:
        yield browser
    finally:
        browser.session = old


def open_tab(browser, url):
    target = browser.call("Target.createTarget", url="about:blank")["targetId"]
    session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
    with on(browser, session):
        browser.call("Page.enable")
        browser.call("Runtime.enable")
        browser.navigate(url)
        browser.ready()
    return session


def save(b, name, text):
    """A file written into the home and kept, as a save of the suite is."""
    return b.evaluate("(async () => { FS.writeFile(Module.tilkaHome + '/%s', %r); return await Module.tilkaKeep(); })()"
                      % (name, text))


def home_has(b, name):
    return b.evaluate("(() => { try { FS.stat(Module.tilkaHome + '/%s'); return true; } catch (e) { return false; } })()"
                      % name)


def listed(b):
    return b.evaluate("Array.from(document.getElementById('files').options).map(o => o.value)")


def status(b):
    return b.evaluate("document.getElementById('status').textContent")


class ChromiumTabs:
    """Tabs of one Chromium, as the two-tab check asks for them."""

    def __init__(self, chromium):
        self.b = Browser(chromium)

    def current_tab(self):
        return self.b.session

    def open_tab(self, url):
        return open_tab(self.b, url)

    def use_tab(self, tab):
        self.b.session = tab


def check_two_tabs(make, server, engine):
    url = server.url("?lock=off&home=/twotabs")
    tabs = make()
    b = tabs.b if isinstance(tabs, ChromiumTabs) else tabs
    try:
        b.navigate(url)
        b.ready()
        a = tabs.current_tab()
        other = tabs.open_tab(url)
        tabs.use_tab(a)
        assert save(b, "taba.til", "a1")
        tabs.use_tab(other)
        assert save(b, "tabb.til", "b1")
        tabs.use_tab(a)
        assert save(b, "taba2.til", "a2")
        b.wait_for("Array.from(document.getElementById('files').options).some(o => o.value === 'tabb.til')",
                   what="tab A to see tab B's file")
        tabs.use_tab(other)
        b.wait_for("(() => { try { return FS.readFile(Module.tilkaHome + '/taba2.til', {encoding: 'utf8'})"
                   " === 'a2'; } catch (e) { return false; } })()", what="tab B to take tab A's file")
        # A deletion in one tab is taken by the other, and by later visits.
        b.evaluate("(async () => { FS.unlink(Module.tilkaHome + '/taba.til'); return await Module.tilkaKeep(); })()")
        tabs.use_tab(a)
        b.wait_for("!Array.from(document.getElementById('files').options).some(o => o.value === 'taba.til')",
                   what="tab A to see the deletion")
        third = tabs.open_tab(url)
        tabs.use_tab(third)
        found = [n for n in ("taba.til", "tabb.til", "taba2.til") if home_has(b, n)]
        if found != ["tabb.til", "taba2.til"]:
            raise Failure("two tabs (%s): a new tab finds %s, not tabb.til and taba2.til" % (engine, found))
        print("two tabs (%s): saves in turn, each tab sees the other's, a new tab finds every file kept" % engine)
    finally:
        b.close()


def upload(b, paths):
    target = b.call("Runtime.evaluate", expression="document.getElementById('upload-files')")
    b.call("DOM.setFileInputFiles", files=paths, objectId=target["result"]["objectId"])


def check_uploads(chromium, server, fixtures, suite):
    url = server.url("?lock=off&home=/uploads")
    b = Browser(chromium)
    try:
        b.navigate(url)
        b.ready()
        seed_pal = b.evaluate("Array.from(FS.readFile(Module.tilkaHome + '/tilka.pal')).join(',')")
        upload(b, [fixtures["tilka.pal"], fixtures["up.til"], fixtures[".hidden.til"]])
        b.wait_for("document.getElementById('status').textContent.includes('Not uploaded')", what="the upload")
        said = status(b)
        if "tilka.pal (the suite's own tilka.pal must be a palette the suite can read)" not in said:
            raise Failure("uploads: a damaged tilka.pal was not refused with its reason: %r" % said)
        if b.evaluate("Array.from(FS.readFile(Module.tilkaHome + '/tilka.pal')).join(',')") != seed_pal:
            raise Failure("uploads: the damaged tilka.pal replaced the suite's")
        if ".hidden.til" not in listed(b) or "up.til" not in listed(b):
            raise Failure("uploads: the list lacks .hidden.til or up.til: %s" % listed(b))
        # The same file again: a question first; answered no, the file stays as it was.
        upload(b, [fixtures["up.til"]])
        b.wait_event("Page.javascriptDialogOpening")
        b.call("Page.handleJavaScriptDialog", accept=False)
        b.wait_for("document.getElementById('status').textContent.includes('up.til (kept as it was)')",
                   what="the refused replacement to be said")
        # Delete asks first, then the file is gone, also after a reload.
        b.evaluate("setTimeout(() => { const l = document.getElementById('files'); l.value = 'up.til';"
                   " document.getElementById('delete').click(); }, 0)")
        b.wait_event("Page.javascriptDialogOpening")
        b.call("Page.handleJavaScriptDialog", accept=True)
        b.wait_for("document.getElementById('status').textContent === 'Deleted up.til.'", what="the deletion")
        # Reset home, the suite's files only: a damaged suite file is put back, the user's stay.
        assert save(b, "tilka.pal", "damaged")
        b.evaluate("window.tilkaBeforeReset = true; setTimeout(() => { document.getElementById('reset').click();"
                   " document.getElementById('reset-suite').click(); }, 0)")
        b.wait_for("window.tilkaBeforeReset !== true", what="the page to load again")
        b.ready()
        if home_has(b, "up.til") or not home_has(b, ".hidden.til"):
            raise Failure("uploads: after Delete and Reset home the home holds %s" % listed(b))
        if b.evaluate("Array.from(FS.readFile(Module.tilkaHome + '/tilka.pal')).join(',')") != seed_pal:
            raise Failure("uploads: Reset home did not put the suite's tilka.pal back")
        print("uploads: a damaged tilka.pal refused with its reason, replacing asks, . names listed,"
              " Delete asks, Reset home puts back only the suite's files")
    finally:
        b.close()


def check_layout(chromium, server, fixtures):
    """Long names and messages are cut, not widening or pushing the page; the canvas is
    re-fitted when the bar grows; whole device-pixel scales at 125% and 150%."""
    b = Browser(chromium)
    try:
        b.navigate(server.url("?lock=off&home=/layout"))
        b.ready()
        upload(b, [fixtures["long"]])
        b.wait_for("document.getElementById('status').textContent.startsWith('Uploaded')", what="the long upload")
        b.evaluate("Module.tilkaPutFiles(Array.from({length: 1000}, (_, i) => ({name: 'many' + i + '.til',"
                   " data: new Uint8Array([1])})))")
        wide = b.evaluate("document.documentElement.scrollWidth - innerWidth")
        below = b.evaluate("document.getElementById('screen').getBoundingClientRect().bottom - innerHeight")
        tip = b.evaluate("document.getElementById('status').title.length")
        if wide > 0 or below > 0 or tip < 10000:
            raise Failure("layout: the page is %d px too wide, the canvas %d px below the fold, tooltip %d"
                          % (wide, below, tip))
        b.evaluate("document.getElementById('keys').hidden = false; document.getElementById('keys').style.height"
                   " = '300px'")
        b.wait_for("document.getElementById('screen').getBoundingClientRect().bottom <="
                   " document.getElementById('stage').getBoundingClientRect().bottom + 0.5",
                   what="the canvas to be fitted again")
        figures = []
        for n, ratio in enumerate((1.25, 1.5, 2)):
            # A zoom changes the window's size in CSS pixels too: the emulated one is given a new width.
            b.call("Emulation.setDeviceMetricsOverride", width=1000 - n, height=720, deviceScaleFactor=ratio,
                   mobile=False)
            b.wait_for("devicePixelRatio === %s" % ratio)
            time.sleep(0.3)
            left, top, width, height = b.canvas_rect()
            device = width * ratio
            # Layout keeps places in 1/64 px: a start within that of a whole device pixel is on it.
            if abs(device - 320 * round(device / 320)) > 0.05 or abs(left * ratio - round(left * ratio)) > 0.05 or \
                    abs(top * ratio - round(top * ratio)) > 0.05:
                raise Failure("layout: at %g the canvas is %g device pixels wide at (%g, %g)"
                              % (ratio, device, left * ratio, top * ratio))
            figures.append("%g: %d device pixels a pixel" % (ratio, round(device / 320)))
        print("layout: a 255-character name and 1,000 uploads leave the page its width, the canvas in view;"
              " re-fitted on a change; scales %s" % ", ".join(figures))
    finally:
        b.close()


def check_loading(chromium, site, work):
    """On a slow link the page shows its progress; a part of the site missing: a plain
    sentence and Retry."""
    server = Server(site)
    b = Browser(chromium)
    try:
        b.call("Network.enable")
        b.call("Network.emulateNetworkConditions", offline=False, latency=20, downloadThroughput=200000,
               uploadThroughput=200000)
        b.navigate(server.url("?lock=off&home=/slow"))
        part = b.wait_for("(() => { const p = document.getElementById('progress');"
                          " return !!p && p.value > 0 && p.value < p.max && !document.getElementById('loading').hidden &&"
                          " document.getElementById('upload').disabled && p.value / p.max; })()", 20,
                          "the loading box to show its progress")
        b.ready(60)
        if not b.evaluate("document.getElementById('loading').hidden && !document.getElementById('upload').disabled"):
            raise Failure("loading: the loading box stayed, or the buttons stayed off, after the start")
        print("loading: on a slow link the box shows the program's progress (seen at %.0f%%)" % (100 * part))
    finally:
        b.close()
        server.close()
    for missing in ("tilka.js", "tilka.wasm", "tilka.data"):
        part = os.path.join(work, "without-" + missing)
        shutil.copytree(site, part, ignore=shutil.ignore_patterns(missing, "sw.js"))
        server = Server(part)
        b = Browser(chromium)
        try:
            b.navigate(server.url("?home=/failing"))
            said = b.wait_for("!document.getElementById('failed').hidden &&"
                              " document.getElementById('failed-text').textContent", 20,
                              "a sentence when %s is missing" % missing)
            retry = b.evaluate("!!document.getElementById('retry').offsetWidth")
            if missing not in said or "ASSERTIONS" in b.evaluate("document.body.innerText") or not retry:
                raise Failure("loading: without %s the page says %r (Retry shown: %s)" % (missing, said, retry))
        finally:
            b.close()
            server.close()
    print("loading: tilka.js, tilka.wasm or tilka.data missing each says so in a sentence, with Retry")


def check_no_storage_and_homes(chromium, server):
    b = Browser(chromium)
    try:
        b.call("Page.addScriptToEvaluateOnNewDocument",
               source="Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});")
        b.navigate(server.url("?lock=off&home=/nostore"))
        b.ready()
        said = status(b)
        if "keeps no files" not in said or save(b, "kept.til", "x") is not False:
            raise Failure("no storage: the page ran, but said %r or a save counted as kept" % said)
    finally:
        b.close()
    b = Browser(chromium)
    try:
        for asked in ("/seed/x", "/dev", "/tmp/a", "/proc/self"):
            b.navigate(server.url("?lock=off&home=" + asked))
            b.ready()
            if b.evaluate("Module.tilkaHome") != "/tilka":
                raise Failure("homes: ?home=%s was taken" % asked)
    finally:
        b.close()
    print("no storage: the suite runs and a save fails; ?home= among the page's folders is not taken")


def check_keyboard(chromium, server):
    b = Browser(chromium)
    try:
        b.navigate(server.url("?lock=off&home=/keys"))
        b.ready()
        b.evaluate("document.getElementById('screen').focus(); window.tilkaSeen = [];"
                   " document.addEventListener('keydown', e => tilkaSeen.push(e.key))")

        def key(k, code, vk, modifiers=0):
            for kind in ("rawKeyDown", "keyUp"):
                b.call("Input.dispatchKeyEvent", type=kind, key=k, code=code, windowsVirtualKeyCode=vk,
                       modifiers=modifiers)

        key(".", "Period", 190, modifiers=2)
        if b.evaluate("document.activeElement.id") != "fullscreen":
            raise Failure("keyboard: Ctrl+. did not reach the bar")
        b.evaluate("document.getElementById('files').focus(); tilkaSeen = []")
        key("ArrowDown", "ArrowDown", 40)
        if b.evaluate("tilkaSeen.length") != 0:
            raise Failure("keyboard: a key in the file list reached the suite")
        key("Escape", "Escape", 27)
        if b.evaluate("document.activeElement.id") != "screen":
            raise Failure("keyboard: Esc in the bar did not go back to the canvas")
        name = b.evaluate("document.getElementById('screen').getAttribute('aria-label')")
        icon = b.evaluate("fetch(document.querySelector('link[rel=icon]').href).then(r => r.ok)")
        if not name or not icon:
            raise Failure("keyboard: the canvas's name %r, the favicon fetched: %s" % (name, icon))
        print("keyboard: Ctrl+. to the bar, the list keeps its keys, Esc back; the canvas named; a favicon")
    finally:
        b.close()


def check_touch(chromium, server):
    b = Browser(chromium)
    try:
        b.navigate(server.url("?home=/touch"))
        b.ready()
        b.evaluate("window.tilkaButtons = []; document.getElementById('screen').addEventListener('mousedown',"
                   " e => tilkaButtons.push(e.button))")
        left, top, width, height = b.canvas_rect()
        x, y = left + width / 2, top + height / 2
        b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        time.sleep(0.2)
        b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        time.sleep(0.8)
        b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        b.wait_for("tilkaButtons.length >= 2", what="the taps to come as clicks")
        buttons = b.evaluate("tilkaButtons")
        shown = b.evaluate("!document.getElementById('keys').hidden")
        lock = b.evaluate("document.pointerLockElement === null")
        if buttons != [0, 2] or not shown or not lock:
            raise Failure("touch: the taps came as buttons %s, the key row shown: %s, pointer free: %s"
                          % (buttons, shown, lock))
        print("touch: a tap is a left click, a long press a right click; the key row shows")
    finally:
        b.close()


def check_offline(chromium, site, replay_bin, suite, work):
    want = welcome_dump(replay_bin, suite, os.path.join(work, "welcome"))
    server = Server(site)
    url = server.url("?lock=off&home=/offline")
    b = Browser(chromium)
    try:
        b.navigate(url)
        b.ready()
        b.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)", what="the service worker")
        # The converter, fetched once when its panel first opens, is cached then.
        b.navigate(url)
        b.ready()
        b.wait_for("!!navigator.serviceWorker.controller", what="the service worker to serve the page")
        b.evaluate("document.getElementById('convert-open').click()")
        b.wait_for("document.getElementById('convert-messages').textContent === 'The converter is ready.'",
                   what="the converter")
        server.close()
        server = None
        b.navigate(url)
        b.ready()
        b.evaluate("""(() => {
          document.getElementById('convert-open').click();
          document.getElementById('convert-input').value = 'tiles/tree.til';
          document.getElementById('convert-output').value = 'tree.png';
          document.getElementById('convert-run').click();
        })()""")
        b.wait_for("Module.tilkaConvertStatus !== undefined", what="the conversion offline")
        if b.evaluate("Module.tilkaConvertStatus") != 0 or not home_has(b, "tree.png"):
            raise Failure("offline: the converter did not run: %r"
                          % b.evaluate("document.getElementById('convert-messages').textContent"))
        deadline = time.monotonic() + 20
        while differences(b.canvas(), want) is not None:
            if time.monotonic() > deadline:
                raise Failure("offline: the welcome box did not show: %s" % differences(b.canvas(), want))
            time.sleep(0.1)
        if save(b, "offline.til", "kept") is not True:
            raise Failure("offline: a save was not kept")
        print("offline: with the server stopped a reload shows the welcome box, a save keeps and the"
              " converter used before runs")
    finally:
        b.close()
        if server:
            server.close()


def check_new_version(chromium, site, work):
    """A new build (a new service worker) is taken on the next visit."""
    live = os.path.join(work, "live")
    shutil.copytree(site, live)
    server = Server(live)
    url = server.url("?lock=off&home=/versions")
    b = Browser(chromium)
    try:
        b.navigate(url)
        b.ready()
        b.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)", what="the service worker")
        # The site is built again: another page and another worker's version.
        with open(os.path.join(live, "index.html")) as f:
            page = f.read()
        with open(os.path.join(live, "index.html"), "w") as f:
            f.write(page.replace("<title>Tilka</title>", "<title>Tilka, again</title>"))
        with open(os.path.join(live, "sw.js")) as f:
            worker = f.read()
        with open(os.path.join(live, "sw.js"), "w") as f:
            f.write(worker.replace("const VERSION = '", "const VERSION = 'again-"))
        b.navigate(url)
        b.ready()
        b.wait_for("caches.keys().then(k => k.some(n => n.startsWith('tilka-again-')) && k.length === 1)",
                   what="the new version to be cached and the old one dropped")
        b.navigate(url)
        b.ready()
        if b.evaluate("document.title") != "Tilka, again":
            raise Failure("new version: the visit after the new build shows %r" % b.evaluate("document.title"))
        print("new version: taken on the visit after it was built, the old cache dropped")
    finally:
        b.close()
        server.close()


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    site, replay_bin, suite = (os.path.abspath(a) for a in sys.argv[1:4])
    chromium = find_chromium()
    if not chromium:
        print("page check FAILED: Chromium is not installed", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="tilka-page.")
    fixtures = {}
    for name, data in (("tilka.pal", b"\x01\x02 damaged"), (".hidden.til", b"hidden"),
                       ("long", None)):
        folder = os.path.join(work, "files-" + str(len(fixtures)))
        os.makedirs(folder)
        if name == "long":
            path = os.path.join(folder, "n" * 251 + ".til")
            shutil.copy(os.path.join(suite, "tiles", "tree.til"), path)
        else:
            path = os.path.join(folder, name)
            with open(path, "wb") as f:
                f.write(data)
        fixtures[name] = path
    fixtures["up.til"] = os.path.join(work, "up.til")
    shutil.copy(os.path.join(suite, "tiles", "tree.til"), fixtures["up.til"])
    server = Server(site)
    try:
        check_two_tabs(lambda: ChromiumTabs(chromium), server, "Chromium")
        firefox = find_firefox()
        if firefox:
            check_two_tabs(lambda: Firefox(firefox), server, "Firefox")
        check_uploads(chromium, server, fixtures, suite)
        check_layout(chromium, server, fixtures)
        check_loading(chromium, site, work)
        check_no_storage_and_homes(chromium, server)
        check_keyboard(chromium, server)
        check_touch(chromium, server)
        check_offline(chromium, site, replay_bin, suite, work)
        check_new_version(chromium, site, work)
    except Failure as e:
        print("page check FAILED: %s" % e, file=sys.stderr)
        print("page check: files kept in %s" % work, file=sys.stderr)
        return 1
    finally:
        server.close()
    shutil.rmtree(work, ignore_errors=True)
    print("page check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
