"""firefox.py -- Debian's Firefox ESR, headless, driven over its Marionette protocol with
the standard library alone, with the few calls the page's check makes of a browser."""
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

from browser import Failure, Input, PageDriver

FIREFOX_NAMES = ("firefox-esr", "firefox")
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"
# The WebDriver key values of the keys the replay scripts name.
KEY_VALUES = {"Enter": "\ue007", "Escape": "\ue00c", "Tab": "\ue004", "Backspace": "\ue003", " ": " ",
              "ArrowUp": "\ue013", "ArrowDown": "\ue015", "ArrowLeft": "\ue012", "ArrowRight": "\ue014"}
for _n in range(1, 13):
    KEY_VALUES["F%d" % _n] = chr(0xE031 + _n - 1)


def find_firefox():
    for name in FIREFOX_NAMES:
        path = shutil.which(name)
        if path:
            return path
    return None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Firefox(PageDriver):
    """One headless Firefox with one tab, spoken to over Marionette."""

    def __init__(self, firefox, width=1000, height=720, downloads=None):
        self.profile = tempfile.mkdtemp(prefix="tilka-firefox.")
        port = free_port()
        prefs = {
            "marionette.port": port, "browser.shell.checkDefaultBrowser": False,
            "browser.startup.homepage_override.mstone": "ignore", "datareporting.policy.dataSubmissionEnabled": False,
            "toolkit.telemetry.reportingpolicy.firstRun": False, "app.update.disabledForTesting": True,
            "browser.aboutwelcome.enabled": False, "network.captive-portal-service.enabled": False,
            "browser.safebrowsing.update.enabled": False, "extensions.update.enabled": False,
        }
        if downloads:
            prefs.update({"browser.download.folderList": 2, "browser.download.dir": downloads,
                          "browser.download.useDownloadDir": True,
                          "browser.download.always_ask_before_handling_new_types": False,
                          "browser.helperApps.neverAsk.saveToDisk": "application/octet-stream"})
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for key, value in prefs.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(key), json.dumps(value)))
        # Everything Firefox writes stays in the profile's folder.
        env = dict(os.environ, HOME=self.profile, XDG_CACHE_HOME=os.path.join(self.profile, "cache"),
                   XDG_CONFIG_HOME=os.path.join(self.profile, "config"), MOZ_HEADLESS="1")
        self.log = open(os.path.join(self.profile, "firefox.log"), "wb")
        self.proc = subprocess.Popen([firefox, "--headless", "--marionette", "--no-remote", "--profile", self.profile,
                                      "--width", str(width), "--height", str(height), "about:blank"],
                                     env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 60
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
                break
            except OSError:
                if time.monotonic() > deadline or self.proc.poll() is not None:
                    raise Failure("Firefox's Marionette did not answer (see %s)" % self.log.name)
                time.sleep(0.2)
        self.sock.settimeout(120)
        self.buffer = b""
        self.next_id = 0
        self._read()  # the greeting
        self.call("WebDriver:NewSession", capabilities={"alwaysMatch": {"unhandledPromptBehavior": "ignore"}})
        self.call("WebDriver:SetWindowRect", width=width, height=height)

    def _read(self):
        while b":" not in self.buffer:
            self._more()
        length, rest = self.buffer.split(b":", 1)
        while len(rest) < int(length):
            self.buffer = length + b":" + rest
            self._more()
            length, rest = self.buffer.split(b":", 1)
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def _more(self):
        chunk = self.sock.recv(1 << 20)
        if not chunk:
            raise Failure("Firefox closed its connection (see %s)" % self.log.name)
        self.buffer += chunk

    def call(self, command, **params):
        self.next_id += 1
        data = json.dumps([0, self.next_id, command, params]).encode()
        self.sock.sendall(str(len(data)).encode() + b":" + data)
        while True:
            reply = self._read()
            if reply[0] == 1 and reply[1] == self.next_id:
                if reply[2]:
                    raise Failure("%s: %s" % (command, reply[2].get("message", reply[2])))
                result = reply[3]
                return result.get("value", result) if isinstance(result, dict) else result

    # --- what the page's check asks of a browser -----------------------------------------
    def navigate(self, url):
        self.call("WebDriver:Navigate", url=url)

    def evaluate(self, expression, timeout=60):
        return self.call("WebDriver:ExecuteScript", script="return (%s);" % expression, args=[])

    def upload_files(self, paths):
        found = self.call("WebDriver:FindElement", using="css selector", value="#upload-files")
        self.call("WebDriver:ElementSendKeys", id=found[ELEMENT], text="\n".join(paths))

    def input(self):
        return MarionetteInput(self)

    # --- tabs ------------------------------------------------------------------------------
    def current_tab(self):
        return self.call("WebDriver:GetWindowHandle")

    def open_tab(self, url):
        """A new tab with the page at `url`, started; the current tab stays current."""
        here = self.current_tab()
        tab = self.call("WebDriver:NewWindow", type="tab")["handle"]
        self.use_tab(tab)
        self.navigate(url)
        self.ready()
        self.use_tab(here)
        return tab

    def use_tab(self, tab):
        self.call("WebDriver:SwitchToWindow", handle=tab, focus=True)

    def close(self):
        try:
            self.call("Marionette:Quit")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.sock.close()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class MarionetteInput(Input):
    """The replay script's mouse and key lines as WebDriver actions."""

    def mouse(self, kind, button="none"):
        cx, cy = self.point(self.x, self.y)
        step = {"type": "pointerMove", "x": int(cx), "y": int(cy), "origin": "viewport", "duration": 0}
        steps = [step]
        code = {"left": 0, "right": 2}.get(button, 0)
        if kind == "mousePressed":
            steps.append({"type": "pointerDown", "button": code})
        elif kind == "mouseReleased":
            steps.append({"type": "pointerUp", "button": code})
        self.b.call("WebDriver:PerformActions", actions=[
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": steps}])

    def key(self, name):
        from browser import KEYS
        key = KEYS[name][0] if name in KEYS else name
        value = KEY_VALUES.get(key, key)
        self.b.call("WebDriver:PerformActions", actions=[
            {"type": "key", "id": "keyboard", "actions": [{"type": "keyDown", "value": value},
                                                          {"type": "keyUp", "value": value}]}])
