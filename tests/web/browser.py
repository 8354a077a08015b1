"""browser.py -- Debian's headless Chromium driven over its DevTools protocol (through a
pipe, so only the standard library is needed), and a local server for the page's site."""
import base64
import functools
import http.server
import json
import os
import select
import shutil
import subprocess
import tempfile
import threading
import time

CHROMIUM_NAMES = ("chromium", "chromium-browser", "google-chrome")


def find_chromium():
    for name in CHROMIUM_NAMES:
        path = shutil.which(name)
        if path:
            return path
    return None


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class Server:
    """Serves a folder on 127.0.0.1 at a free port, from a thread."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, query=""):
        return "http://127.0.0.1:%d/%s" % (self.port, query)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Failure(Exception):
    pass


class PageDriver:
    """What the checks read of the page, in any browser: its own `evaluate` runs a script."""

    def wait_for(self, expression, limit=20, what=None):
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise Failure("waited %s s for %s" % (limit, what or expression))

    def ready(self, limit=30):
        self.wait_for("typeof Module !== 'undefined' && Module.tilkaHomeReady === true && Module.tilkaFrames > 0",
                      limit, "the page to start")

    def canvas(self):
        """The canvas's pixels: (width, height, RGBA bytes)."""
        value = self.evaluate("""(() => {
          const c = document.getElementById('screen');
          const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
          let s = '';
          for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
          return [c.width, c.height, btoa(s)];
        })()""")
        return value[0], value[1], base64.b64decode(value[2])

    def canvas_rect(self):
        return self.evaluate("(() => { const r = document.getElementById('screen').getBoundingClientRect();"
                             " return [r.left, r.top, r.width, r.height]; })()")


class Browser(PageDriver):
    """One headless Chromium with one page, spoken to over --remote-debugging-pipe."""

    def __init__(self, chromium, width=1000, height=720, profile=None):
        self.profile = profile or tempfile.mkdtemp(prefix="tilka-chromium.")
        self.own_profile = profile is None
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()
        args = [chromium, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--user-data-dir=" + self.profile,
                "--remote-debugging-pipe", "--window-size=%d,%d" % (width, height),
                "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def fds():
            os.dup2(to_child_r, 3)
            os.dup2(from_child_w, 4)

        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.proc = subprocess.Popen(args, preexec_fn=fds, pass_fds=(3, 4), stdin=subprocess.DEVNULL,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        os.close(to_child_r)
        os.close(from_child_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")

    # --- the protocol ------------------------------------------------------------------
    def _read_message(self, timeout):
        while b"\0" not in self.buffer:
            ready, _, _ = select.select([self.from_child], [], [], timeout)
            if not ready:
                raise Failure("Chromium did not answer within %s s" % timeout)
            chunk = os.read(self.from_child, 1 << 20)
            if not chunk:
                raise Failure("Chromium closed its pipe (see %s)" % self.log.name)
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, timeout=60, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not method.startswith("Target.") and not method.startswith("Browser."):
            message["sessionId"] = self.session
        os.write(self.to_child, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message(timeout)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise Failure("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def wait_event(self, method, timeout=20):
        """Reads messages until the event `method` comes; returns its parameters."""
        for i, e in enumerate(self.events):
            if e.get("method") == method:
                del self.events[i]
                return e.get("params", {})
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(max(0.1, deadline - time.monotonic()))
            if reply.get("method") == method:
                return reply.get("params", {})
            if "method" in reply:
                self.events.append(reply)
            if time.monotonic() > deadline:
                raise Failure("no %s within %s s" % (method, timeout))

    def evaluate(self, expression, timeout=60):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise Failure("page script failed: %s: %s" % (expression[:80], result["exceptionDetails"]))
        return result["result"].get("value")

    # --- the page --------------------------------------------------------------------------
    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def upload_files(self, paths):
        """Gives the page's file input these files, as a user choosing them does."""
        target = self.call("Runtime.evaluate", expression="document.getElementById('upload-files')")
        self.call("DOM.setFileInputFiles", files=paths, objectId=target["result"]["objectId"])

    def input(self):
        return Input(self)

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self.to_child)
        os.close(self.from_child)
        self.log.close()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


# --- input as the replay script gives it --------------------------------------------------
KEYS = {
    "Enter": ("Enter", "Enter", 13, "\r"), "Esc": ("Escape", "Escape", 27, ""),
    "Tab": ("Tab", "Tab", 9, ""), "Backspace": ("Backspace", "Backspace", 8, ""),
    "Space": (" ", "Space", 32, " "), "Up": ("ArrowUp", "ArrowUp", 38, ""),
    "Down": ("ArrowDown", "ArrowDown", 40, ""), "Left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "Right": ("ArrowRight", "ArrowRight", 39, ""),
}
for n in range(1, 13):
    KEYS["F%d" % n] = ("F%d" % n, "F%d" % n, 111 + n, "")


class Input:
    """Sends a replay script's mouse and key lines to the canvas as the user's events."""

    def __init__(self, browser):
        self.b = browser
        self.rect = browser.canvas_rect()
        self.x, self.y = 160, 100
        self.buttons = 0
        self.hold = 0.2
        self.mark = -1

    def point(self, x, y):
        left, top, w, h = self.rect
        return left + (x + 0.5) * w / 320, top + (y + 0.5) * h / 200

    def mouse(self, kind, button="none"):
        cx, cy = self.point(self.x, self.y)
        mask = {"left": 1, "right": 2}
        buttons = self.buttons
        self.b.call("Input.dispatchMouseEvent", type=kind, x=cx, y=cy, button=button, buttons=buttons,
                    clickCount=1 if kind != "mouseMoved" else 0)

    def move(self, x, y):
        self.x, self.y = x, y
        self.mouse("mouseMoved", self.pressed_name())

    def pressed_name(self):
        return "left" if self.buttons & 1 else "right" if self.buttons & 2 else "none"

    def press(self, which):
        for name, bit in (("left", 1), ("right", 2)):
            if which in (name, "both"):
                self.buttons |= bit
                self.mouse("mousePressed", name)

    def release(self):
        for name, bit in (("left", 1), ("right", 2)):
            if self.buttons & bit:
                self.buttons &= ~bit
                self.mouse("mouseReleased", name)

    def key(self, name):
        if name.lower().startswith("ctrl+") and len(name) == 6 and name[5].isalpha():
            return self.ctrl_key(name[5].lower())
        if name in KEYS:
            key, code, vk, text = KEYS[name]
        else:
            key, code, vk, text = name, "", ord(name.upper()) if name.isalnum() else 0, name
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.b.call("Input.dispatchKeyEvent", **down)
        self.b.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=vk,
                    nativeVirtualKeyCode=vk)

    def ctrl_key(self, letter):
        """Ctrl with a letter, as the keyboard gives it: no text. For Ctrl+Z and Ctrl+Y the
        page must keep the browser from acting on the key (its default is prevented)."""
        self.b.evaluate("window.tilkaCtrlSeen || (window.tilkaCtrlSeen = true, window.addEventListener('keydown',"
                        " e => { window.tilkaCtrlPrevented = e.defaultPrevented; }))")
        vk = ord(letter.upper())
        fields = {"key": letter, "code": "Key" + letter.upper(), "windowsVirtualKeyCode": vk,
                  "nativeVirtualKeyCode": vk, "modifiers": 2}
        self.b.call("Input.dispatchKeyEvent", type="rawKeyDown", **fields)
        self.b.call("Input.dispatchKeyEvent", type="keyUp", **fields)
        if letter in "zy" and self.b.evaluate("window.tilkaCtrlPrevented") is not True:
            raise Failure("the page left Ctrl+%s to the browser" % letter.upper())

    def waits(self):
        return self.b.evaluate("Module.tilkaInputWaits")

    def idle(self):
        return self.b.evaluate("Module.tilkaInputWaits > %d && Module.tilkaIdle" % self.mark)

    def settle(self, limit=20):
        """Waits, as the replay does before each line, until the suite has read every key,
        has waited for input since the previous line and waits for it now."""
        deadline = time.monotonic() + limit
        while not self.idle():
            if time.monotonic() > deadline:
                raise Failure("the suite did not wait for input within %s s" % limit)
            time.sleep(0.01)

    def line(self, words, rest):
        """Carries out one input line; False when it is not an input line."""
        op = words[0]
        if op not in ("move", "down", "up", "click", "drag", "hold", "key", "type", "wait", "tap", "softkey"):
            return False
        self.settle()
        if op == "move":
            self.move(int(words[1]), int(words[2]))
        elif op == "down":
            self.press(words[1] if len(words) > 1 else "left")
        elif op == "up":
            self.release()
        elif op == "click":
            self.move(int(words[1]), int(words[2]))
            time.sleep(0.05)
            self.press(words[3] if len(words) > 3 else "left")
            time.sleep(self.hold)
            self.release()
        elif op == "drag":
            x1, y1, x2, y2 = (int(w) for w in words[1:5])
            self.move(x1, y1)
            time.sleep(0.05)
            self.press(words[5] if len(words) > 5 else "left")
            while (self.x, self.y) != (x2, y2):
                self.x += (x2 > self.x) - (x2 < self.x)
                self.y += (y2 > self.y) - (y2 < self.y)
                self.move(self.x, self.y)
                time.sleep(0.005)
            self.release()
        elif op == "hold":
            self.hold = int(words[1]) / 1000
        elif op == "key":
            self.key(words[1])
        elif op == "type":
            for ch in rest:
                self.key("Space" if ch == " " else ch)
        elif op == "wait":
            time.sleep(int(words[1]) / 1000)
        elif op == "tap":
            # A finger on the canvas (the page alone): a left click at that point.
            self.x, self.y = int(words[1]), int(words[2])
            self.rect = self.b.canvas_rect()  # the key row, once shown, moves the canvas
            cx, cy = self.point(self.x, self.y)
            self.b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": cx, "y": cy}])
            time.sleep(0.05)
            self.b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            time.sleep(0.2)
        elif op == "softkey":
            # A key of the page's on-screen row, tapped (the page alone).
            key = KEYS[words[1]][0] if words[1] in KEYS else words[1]
            self.b.evaluate("(() => { const b = document.querySelector('#keys button[data-key=\"%s\"]');"
                            " if (!b || !b.offsetWidth) throw new Error('no key %s shown'); b.click(); })()"
                            % (key, key))
        # The suite sees each line apart from the next, as the replay gives 50 ms between lines.
        time.sleep(0.05)
        self.mark = self.waits()
        return True
