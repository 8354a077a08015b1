#!/usr/bin/env python3
"""files_check.py -- the web page's own file panels in Debian's headless Chromium: the
Convert panel against the native tilka-convert, Download all and a zip's upload, and a
folder of the disk opened into the home.

    files_check.py SITE_DIR CONVERT_BIN REPLAY_BIN SUITE_DIR FOLDER_SCRIPT

Conversions: the same inputs converted in the page and by the native converter give the
same files, byte for byte, and a refused conversion shows the converter's own message.
Folder: a directory of the browser's private storage (which has the interface of a folder
of the disk) is opened through the page's Open folder entry; FOLDER_SCRIPT (replay lines,
and "@disk-change", where a file comes into the folder on the disk) saves a tile into it,
and the file on the disk must equal the replay's save.
"""
import base64
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Input, Server, find_chromium  # noqa: E402
from pagecheck import on, open_tab  # noqa: E402

# (input, output, options): each case runs in the page and natively, in this order, in
# homes that start alike; the fixtures (made natively first) are a PNG sheet, a TMX with
# its tileset image and a BDF font.
CASES = [
    ("tiles/tree.til", "tree.png", ""),
    ("font.png", "f.til", "--tile 16x16 --margin 0"),
    ("s.tmx", "back.map", "--tiles t2 --settings back.inf"),
    ("f.bdf", "f2.qbf", ""),
    ("tilka.pal", "pal.gpl", ""),
    ("tiles/sample.map", "m.tmx", "--settings MapMaker.inf"),
    ("tiles/sample.map", "m.tmj", "--settings MapMaker.inf"),
    ("m.tmj", "back2.map", "--tiles t3"),
]
FIXTURES = [
    ("tilka.qbf", "font.png", []),
    ("tiles/sample.map", "s.tmx", ["--settings", "MapMaker.inf"]),
    ("tilka.qbf", "f.bdf", []),
]


HOME = "/tilka"


def tree(root):
    """Every file below root (hidden names left out) as {path: sha256}."""
    out = {}
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if not d.startswith(".")]
        for name in filenames:
            if name.startswith(".") or name == ".stamp":
                continue
            path = os.path.join(dirpath, name)
            with open(path, "rb") as f:
                out[os.path.relpath(path, root)] = hashlib.sha256(f.read()).hexdigest()
    return out


def page_tree(browser):
    """The page's home as tree() gives a folder."""
    return browser.evaluate("""(async () => {
      const out = {};
      const page = Module.tilkaPage;
      for (const name of page.homeFiles(page.home, '', [])) {
        const bytes = FS.readFile(page.home + '/' + name);
        const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        out[name] = Array.from(hash, b => b.toString(16).padStart(2, '0')).join('');
      }
      return out;
    })()""")


def put_files(browser, folder, names):
    """Puts new files of a folder into the page's home through its guarded upload."""
    entries = []
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            entries.append("{name: %r, data: Uint8Array.from(atob(%r), c => c.charCodeAt(0))}"
                           % (name, base64.b64encode(f.read()).decode()))
    browser.evaluate("Module.tilkaPutFiles([%s])" % ", ".join(entries))


def convert_in_page(browser, source, target, options):
    browser.evaluate("""(() => {
      Module.tilkaConvertStatus = undefined;
      document.getElementById('convert-input').value = %r;
      document.getElementById('convert-output').value = %r;
      document.getElementById('convert-options').value = %r;
      document.getElementById('convert-run').click();
    })()""" % (source, target, options))
    browser.wait_for("Module.tilkaConvertStatus !== undefined", 60, "the conversion of " + source)
    return (browser.evaluate("Module.tilkaConvertStatus"),
            browser.evaluate("document.getElementById('convert-messages').textContent"))


def fetched(browser, name):
    return browser.evaluate("performance.getEntriesByType('resource').some(e => e.name.endsWith('/%s'))" % name)


def check_convert(chromium, server, convert_bin, suite, work):
    native = os.path.join(work, "convert-native")
    shutil.copytree(suite, native, ignore=shutil.ignore_patterns(".stamp"))
    for source, target, options in FIXTURES:
        subprocess.run([convert_bin, source, target] + options, cwd=native, check=True, capture_output=True)
    fixtures = ["font.png", "s.tmx", "s-tiles.png", "f.bdf"]
    browser = Browser(chromium)
    try:
        browser.navigate(server.url("?lock=off"))
        browser.ready()
        if fetched(browser, "tilka-convert.wasm") or fetched(browser, "tilka-convert.js"):
            raise Failure("convert: the converter was fetched before its panel was opened")
        put_files(browser, native, fixtures)
        # A second tab on the same home takes the conversions' outputs as they are kept.
        other = open_tab(browser, server.url("?lock=off"))
        browser.evaluate("document.getElementById('convert-open').click()")
        browser.wait_for("!document.getElementById('convert').hidden", what="the Convert panel")
        for source, target, options in CASES:
            run = subprocess.run([convert_bin, source, target] + options.split(), cwd=native, capture_output=True,
                                 text=True)
            status, said = convert_in_page(browser, source, target, options)
            if status != run.returncode:
                raise Failure("convert: %s -> %s ended with %s in the page, %s natively: %s"
                              % (source, target, status, run.returncode, said))
            for line in run.stderr.splitlines():
                if line not in said.splitlines():
                    raise Failure("convert: %s -> %s: the page did not show %r but %r" % (source, target, line, said))
            print("convert: %s -> %s %s in %.0f ms" % (source, target, options,
                                                       browser.evaluate("Module.tilkaConvertMs")))
        # An input picked from the disk: its outputs go into the current directory.
        set_files(browser, "convert-pick-file", [os.path.join(native, "f.bdf")])
        browser.wait_for("document.getElementById('convert-input').value === '/disk/f.bdf'", what="the picked input")
        status, said = convert_in_page(browser, "/disk/f.bdf", "picked.qbf", "")
        shutil.copy(os.path.join(native, "f2.qbf"), os.path.join(native, "picked.qbf"))
        if status != 0:
            raise Failure("convert: an input picked from the disk was refused: %s" % said)
        want, got = tree(native), page_tree(browser)
        if got != want:
            diff = sorted(k for k in set(want) | set(got) if want.get(k) != got.get(k))
            raise Failure("convert: the page's home differs from the native converter's: %s" % ", ".join(diff[:8]))
        print("convert: the page's outputs equal the native converter's (%d files)" % len(want))
        with on(browser, other):
            deadline = time.monotonic() + 20
            while page_tree(browser) != want:
                if time.monotonic() > deadline:
                    raise Failure("convert: another tab on the home did not take the conversions' outputs")
                time.sleep(0.1)
        print("convert: another tab on the home took every output")

        # A refused conversion: the converter's own line, and nothing written.
        with open(os.path.join(native, "bad.til"), "wb") as f:
            f.write(b"x" * 700)
        put_files(browser, native, ["bad.til"])
        run = subprocess.run([convert_bin, "bad.til", "bad.png"], cwd=native, capture_output=True, text=True)
        status, said = convert_in_page(browser, "bad.til", "bad.png", "")
        if run.returncode == 0 or status != run.returncode or run.stderr.strip() not in said:
            raise Failure("convert: a refused conversion showed %r (status %s), not %r" % (said, status, run.stderr))
        if browser.evaluate("Module.tilkaPage.exists(Module.tilkaPage.home + '/bad.png')"):
            raise Failure("convert: a refused conversion wrote its output")
        print("convert: a refused conversion shows %r" % run.stderr.strip())
    finally:
        browser.close()


def wait_download(folder, name, limit=20):
    path = os.path.join(folder, name)
    deadline = time.monotonic() + limit
    while not (os.path.exists(path) and not any(f.endswith(".crdownload") for f in os.listdir(folder))):
        if time.monotonic() > deadline:
            raise Failure("no download of %s within %d s" % (name, limit))
        time.sleep(0.1)
    time.sleep(0.2)
    return path


def set_files(browser, input_id, paths):
    target = browser.call("Runtime.evaluate", expression="document.getElementById(%r)" % input_id)
    browser.call("DOM.setFileInputFiles", files=paths, objectId=target["result"]["objectId"])


def check_zip(chromium, server, suite, work):
    """Download all of a home with a tree in it, uploaded into a fresh home, gives the
    same files; a folder of the disk uploaded keeps its tree."""
    downloads = os.path.join(work, "zip-downloads")
    os.makedirs(downloads)
    browser = Browser(chromium)
    try:
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        browser.navigate(server.url("?lock=off&home=/first"))
        browser.ready()
        browser.evaluate("Module.tilkaPutFiles([{name: 'game/levels/one.til', data: FS.readFile('/seed/tiles/tree.til')},"
                         " {name: 'game/main.bas', data: new TextEncoder().encode('10 PRINT 1\\r\\n')}])")
        first = page_tree(browser)
        browser.evaluate("document.getElementById('download-all').click()")
        archive = wait_download(downloads, "first.zip")
        with zipfile.ZipFile(archive) as z:
            zipped = {n: hashlib.sha256(z.read(n)).hexdigest() for n in z.namelist() if not n.endswith("/")}
        if zipped != first or "game/levels/one.til" not in zipped:
            raise Failure("zip: the zip holds %s, the home %s" % (sorted(zipped), sorted(first)))
        print("zip: Download all gave the home's %d files" % len(zipped))

        browser.navigate(server.url("?lock=off&home=/fresh"))
        browser.ready()
        # The zip holds the suite's own files, which the fresh home has: one question first.
        set_files(browser, "upload-files", [archive])
        asked = browser.wait_event("Page.javascriptDialogOpening")
        browser.call("Page.handleJavaScriptDialog", accept=True)
        if "bgtile.til" not in asked.get("message", ""):
            raise Failure("zip: the question before replacing was %r" % asked.get("message"))
        browser.wait_for("document.getElementById('status').textContent.startsWith('Uploaded')", what="the zip's upload")
        if page_tree(browser) != first:
            raise Failure("zip: a fresh home with the zip uploaded differs from the home zipped")
        print("zip: the zip uploaded into a fresh home gave the same files, after one question")

        # A zip's files take the upload's guards: a damaged tilka.pal is named and refused.
        guarded = os.path.join(work, "guarded.zip")
        with zipfile.ZipFile(guarded, "w") as z:
            z.writestr("tilka.pal", b"not a palette")
            z.writestr("lvl/new.til", open(os.path.join(suite, "tiles", "tree.til"), "rb").read())
        pal = page_tree(browser)["tilka.pal"]
        set_files(browser, "upload-files", [guarded])
        browser.wait_for("document.getElementById('status').textContent.includes('Not uploaded')", what="the guarded zip")
        said = browser.evaluate("document.getElementById('status').textContent")
        got = page_tree(browser)
        if "tilka.pal (the suite's own tilka.pal must be" not in said or got["tilka.pal"] != pal or "lvl/new.til" not in got:
            raise Failure("zip: a zip with a damaged tilka.pal said %r" % said)
        print("zip: a zip's damaged tilka.pal refused with its reason, its other file put")

        folder = os.path.join(work, "zip-folder", "game2")
        os.makedirs(os.path.join(folder, "sub"))
        shutil.copy(os.path.join(suite, "tiles", "tree.til"), os.path.join(folder, "sub", "t.til"))
        with open(os.path.join(folder, "a.bas"), "wb") as f:
            f.write(b"10 REM\r\n")
        set_files(browser, "upload-folder-files", [folder])
        browser.wait_for("Module.tilkaPage.exists(Module.tilkaPage.home + '/game2/sub/t.til')", what="the folder's upload")
        got = page_tree(browser)
        if got.get("game2/sub/t.til") != tree(folder)["sub/t.til"] or got.get("game2/a.bas") != tree(folder)["a.bas"]:
            raise Failure("zip: the folder uploaded gave %s" % sorted(k for k in got if k.startswith("game2")))
        print("zip: a folder uploaded kept its tree")
    finally:
        browser.close()


# Writes files into a directory of the browser's private storage: {name: base64}.
OPFS_WRITE = """(async (dir, files) => {
  const root = await navigator.storage.getDirectory();
  const d = await root.getDirectoryHandle(dir, {create: true});
  for (const [name, data] of Object.entries(files)) {
    const w = await (await d.getFileHandle(name, {create: true})).createWritable();
    await w.write(Uint8Array.from(atob(data), c => c.charCodeAt(0)));
    await w.close();
  }
  return d;
})"""


def opfs_write(browser, dir, files):
    browser.evaluate("%s(%r, %r)" % (OPFS_WRITE, dir, {n: base64.b64encode(b).decode() for n, b in files.items()}))


def opfs_read(browser, dir, name):
    data = browser.evaluate("""(async () => {
      const d = await (await navigator.storage.getDirectory()).getDirectoryHandle(%r);
      const bytes = new Uint8Array(await (await (await d.getFileHandle(%r)).getFile()).arrayBuffer());
      let s = '';
      for (const b of bytes) s += String.fromCharCode(b);
      return btoa(s);
    })()""" % (dir, name))
    return base64.b64decode(data)


def mirror_read(browser, path):
    return base64.b64decode(browser.evaluate("""(() => {
      let s = '';
      for (const b of FS.readFile(Module.tilkaPage.home + '/' + %r)) s += String.fromCharCode(b);
      return btoa(s);
    })()""" % path))


def check_folder(chromium, server, replay_bin, suite, script, work):
    with open(os.path.join(suite, "tiles", "tree.til"), "rb") as f:
        tree_til = f.read()
    start = {"old.til": tree_til, "main.bas": b"10 PRINT\r\n"}
    native = os.path.join(work, "folder-native")
    shutil.copytree(suite, native, ignore=shutil.ignore_patterns(".stamp"))
    os.makedirs(os.path.join(native, "game"))
    for name, data in start.items():
        with open(os.path.join(native, "game", name), "wb") as f:
            f.write(data)
    with open(script) as f:
        lines = f.read().splitlines()
    with open(os.path.join(work, "folder-script.txt"), "w") as f:
        f.write("".join(line + "\n" for line in lines if not line.startswith("@")))
    subprocess.run([replay_bin, os.path.join(work, "folder-script.txt")], cwd=native, check=True,
                   capture_output=True, timeout=120)
    with open(os.path.join(native, "game", "web.til"), "rb") as f:
        saved = f.read()

    browser = Browser(chromium)
    try:
        browser.navigate(server.url("?lock=off"))
        browser.ready()
        opfs_write(browser, "game", start)
        mirror = browser.evaluate("(async () => Module.tilkaOpenFolder(await %s('game', {})))()" % OPFS_WRITE)
        if mirror != HOME + "/game" or mirror_read(browser, "game/old.til") != tree_til:
            raise Failure("folder: the folder opened as %s without its files" % mirror)
        user = Input(browser)
        for line in lines:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "@disk-change":
                user.settle()
                opfs_write(browser, "game", {"disk.til": tree_til[::-1], "main.bas": b"10 PRINT 2\r\n"})
            elif not user.line(words, line.split(" ", 1)[1] if " " in line else ""):
                raise Failure("folder: a line the check cannot send: %s" % line)
        user.settle()
        if opfs_read(browser, "game", "web.til") != saved:
            raise Failure("folder: the tile saved into the folder differs on the disk from the replay's save")
        print("folder: the tile saved into the opened folder is on the disk as the replay saved it")
        if mirror_read(browser, "game/disk.til") != tree_til[::-1] or mirror_read(browser, "game/main.bas") != b"10 PRINT 2\r\n":
            raise Failure("folder: files changed on the disk were not seen when the folder was listed again")
        print("folder: files changed on the disk were seen when the folder was listed again")

        # A write to the disk that fails: the keeping says so, the disk and the mirror keep the old bytes.
        failed = browser.evaluate("""(async () => {
          const real = FileSystemFileHandle.prototype.createWritable;
          FileSystemFileHandle.prototype.createWritable = async function () {
            const w = await real.apply(this, arguments);
            w.write = async () => { throw new DOMException('The disk is full.', 'QuotaExceededError'); };
            return w;
          };
          FS.writeFile(Module.tilkaPage.home + '/game/old.til', new Uint8Array([1, 2, 3]));
          const ok = await Module.tilkaKeep();
          FileSystemFileHandle.prototype.createWritable = real;
          return ok;
        })()""")
        said = browser.evaluate("document.getElementById('status').textContent")
        if failed is not False or opfs_read(browser, "game", "old.til") != tree_til \
                or mirror_read(browser, "game/old.til") != tree_til or "written to the disk" not in said:
            raise Failure("folder: a failed write to the disk was not refused with the old bytes kept")
        print("folder: a failed write to the disk is refused and the old bytes stay")

        # The next visit opens the folder again (its handle kept; this storage stays allowed).
        opfs_write(browser, "game", {"main.bas": b"10 PRINT 3\r\n"})
        browser.navigate(server.url("?lock=off"))
        browser.ready()
        browser.wait_for("Module.tilkaPage.exists(Module.tilkaPage.home + '/game/main.bas') &&"
                         " new TextDecoder().decode(FS.readFile(Module.tilkaPage.home + '/game/main.bas')) === '10 PRINT 3\\r\\n'",
                         what="the folder to be opened again on the next visit")
        print("folder: the next visit opened the folder again")
    finally:
        browser.close()


def main():
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    site, convert_bin, replay_bin, suite, folder_script = (os.path.abspath(a) for a in sys.argv[1:6])
    chromium = find_chromium()
    if not chromium:
        print("web files check FAILED: Chromium is not installed", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="tilka-webfiles.")
    server = Server(site)
    try:
        check_convert(chromium, server, convert_bin, suite, work)
        check_zip(chromium, server, suite, work)
        check_folder(chromium, server, replay_bin, suite, folder_script, work)
    except (Failure, subprocess.SubprocessError) as e:
        print("web files check FAILED: %s" % e, file=sys.stderr)
        print("web files check: files kept in %s" % work, file=sys.stderr)
        return 1
    finally:
        server.close()
    shutil.rmtree(work, ignore_errors=True)
    print("web files check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
