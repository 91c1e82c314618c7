"""A small client of the browser's debugging protocol: a headless Chromium in
a fresh profile, pages opened in it, scripts evaluated, keys typed as a
person types them, and the page's own static server on the local machine;
and what every browser suite shares: its command line, and a browser and a
server kept for all of a test module's tests."""

import base64
import functools
import http.server
import itertools
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import websocket

# Generous bounds on waits that normally take well under a second; a wait
# that runs out fails its test with what it waited for.
STARTUP_TIMEOUT = 60
WAIT_TIMEOUT = 60
POLL_INTERVAL = 0.05


class Timeout(AssertionError):
    pass


def wait_until(condition, what, timeout=WAIT_TIMEOUT):
    """Polls condition() until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"timed out waiting for {what}")
        time.sleep(POLL_INTERVAL)


def run_tests(usage, *modules):
    """Runs the tests of the file started as a program, on its command line
    `SITE_DIR NATIVE_BIN_DIR [unittest options]`: SITE and BIN, the built
    page's folder and the native build's bin folder, are set in it and in
    each of `modules` (suites whose helpers it uses); without them it says
    `usage`."""
    if len(sys.argv) < 3:
        sys.exit(usage)
    site, bin_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    for module in (sys.modules["__main__"], *modules):
        module.SITE, module.BIN = site, bin_dir
    unittest.main(module="__main__", argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)


def module_browser(**options):
    """A Browser (with `options`) for all of a test module's tests, made in
    its setUpModule and closed once they have run."""
    browser = Browser(**options)
    unittest.addModuleCleanup(browser.close)
    return browser


def module_server(folder):
    """A SiteServer of `folder` for all of a test module's tests, as
    module_browser()."""
    server = SiteServer(folder)
    unittest.addModuleCleanup(server.close)
    return server


class SiteServer:
    """Serves a folder on 127.0.0.1 at a free port, in a thread."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


class Browser:
    """A Chromium driven over its debugging protocol: headless, or in a window
    on the X display `display` (whose keys then go through all of the
    browser's own handling)."""

    def __init__(self, downloads=None, display=None):
        self.profile = tempfile.mkdtemp(prefix="browser-test-")
        mode = ["--headless"] if display is None else ["--ozone-platform=x11", "--window-position=0,0",
                                                       "--window-size=1024,768", "--no-default-browser-check",
                                                       "--password-store=basic"]
        args = ["chromium", *mode, "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                # containers often have a small /dev/shm
                "--disable-dev-shm-usage",
                f"--user-data-dir={self.profile}", "--remote-debugging-port=0", "about:blank"]
        # The sandbox cannot start as root; as anyone else it stays on.
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        env = dict(os.environ)
        if display is not None:
            env["DISPLAY"] = display
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, env=env)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        lines = wait_until(lambda: self._read_lines(port_file), "the browser's debugging port", STARTUP_TIMEOUT)
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{lines[0]}{lines[1]}", timeout=WAIT_TIMEOUT,
                                                  suppress_origin=True)
        self.ids = itertools.count(1)
        self.events = []
        if downloads:
            self.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads,
                                                      "eventsEnabled": True})

    def _read_lines(self, path):
        if self.process.poll() is not None:
            raise AssertionError(f"the browser ended at start-up: {self.log_text()}")
        try:
            with open(path) as f:
                lines = f.read().split()
        except FileNotFoundError:
            return None
        return lines if len(lines) == 2 else None

    def log_text(self):
        self.log.flush()
        with open(os.path.join(self.profile, "chromium.log"), errors="replace") as f:
            return f.read()[-3000:]

    def call(self, method, params=None, session=None):
        message = {"id": next(self.ids), "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == message["id"]:
                if "error" in reply:
                    raise AssertionError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def wait_event(self, method, session, timeout=WAIT_TIMEOUT):
        """The first event `method` of the session that came or comes."""
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method and event.get("sessionId") == session:
                    return self.events.pop(i)
            left = deadline - time.monotonic()
            if left <= 0:
                raise Timeout(f"timed out waiting for {method}")
            self.socket.settimeout(left)
            try:
                self.events.append(json.loads(self.socket.recv()))
            except websocket.WebSocketTimeoutException:
                pass
            finally:
                self.socket.settimeout(WAIT_TIMEOUT)

    def open(self, url, first=None, device=None):
        """A new tab on `url`, once its program list is there; `first`: a
        script run in every page of the tab before the page's own; `device`:
        (width, height) of a phone's or a tablet's screen, emulated with its
        touch screen."""
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session)
        page.call("Page.enable")
        page.call("Runtime.enable")
        if device:
            page.emulate(*device)
        if first:
            page.call("Page.addScriptToEvaluateOnNewDocument", {"source": first})
        page.call("Page.navigate", {"url": url})
        page.wait_for("typeof suitePage === 'object' && suitePage.state !== 'loading'", f"{url} to load")
        return page

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=STARTUP_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.socket.close()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


# The keys a person types, as the protocol describes them: DOM key, code and
# the Windows key code that Chromium's key handling wants.
NAMED_KEYS = {
    "up": ("ArrowUp", "ArrowUp", 38), "down": ("ArrowDown", "ArrowDown", 40),
    "left": ("ArrowLeft", "ArrowLeft", 37), "right": ("ArrowRight", "ArrowRight", 39),
    "home": ("Home", "Home", 36), "end": ("End", "End", 35),
    "pgup": ("PageUp", "PageUp", 33), "pgdn": ("PageDown", "PageDown", 34),
    "esc": ("Escape", "Escape", 27), "enter": ("Enter", "Enter", 13),
    "bksp": ("Backspace", "Backspace", 8), "tab": ("Tab", "Tab", 9),
    **{f"f{n}": (f"F{n}", f"F{n}", 111 + n) for n in range(1, 13)},
}


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session

    def call(self, method, params=None):
        return self.browser.call(method, params, self.session)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise AssertionError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, what, timeout=WAIT_TIMEOUT):
        return wait_until(lambda: self.evaluate(expression), what, timeout)

    def wait_event(self, method, timeout=WAIT_TIMEOUT):
        return self.browser.wait_event(method, self.session, timeout)

    def emulate(self, width, height):
        """A phone's or a tablet's screen of width × height CSS pixels, touched, not clicked."""
        self.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height, "deviceScaleFactor": 1,
                                                         "mobile": True})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def touch(self, *points, hold=0.0):
        """Fingers down at `points` (CSS pixels), held `hold` seconds, then lifted."""
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [
            {"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})
        if hold:
            time.sleep(hold)
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def swipe(self, path, step=0.02):
        """One finger down at the first point of `path`, moved through the others, lifted."""
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": path[0][0], "y": path[0][1]}]})
        for x, y in path[1:]:
            time.sleep(step)
            self.call("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [{"x": x, "y": y}]})
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def screenshot(self, path):
        """The tab as it is shown, as a PNG file."""
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"]))

    def press(self, name, ctrl=False, alt=False):
        """A named key (as in key scripts) down and up, with Ctrl and/or Alt held."""
        key, code, vk = NAMED_KEYS[name]
        modifiers = (1 if alt else 0) | (2 if ctrl else 0)
        down = {"type": "rawKeyDown", "key": key, "code": code, "windowsVirtualKeyCode": vk, "modifiers": modifiers}
        if name == "enter" and not modifiers:
            down = {**down, "type": "keyDown", "text": "\r"}
        self.call("Input.dispatchKeyEvent", down)
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": vk,
                                             "modifiers": modifiers})

    def type(self, text):
        """Characters typed one key at a time (letters, digits, blanks and "+")."""
        for c in text:
            if c == " ":
                code, vk = "Space", 32
            elif c == "+":
                code, vk = "NumpadAdd", 107
            elif c.isdigit():
                code, vk = f"Digit{c}", ord(c)
            else:
                code, vk = f"Key{c.upper()}", ord(c.upper())
            self.call("Input.dispatchKeyEvent", {"type": "keyDown", "key": c, "code": code, "text": c,
                                                 "windowsVirtualKeyCode": vk})
            self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": c, "code": code,
                                                 "windowsVirtualKeyCode": vk})

    def chord(self, letter, ctrl=False, alt=False):
        """A letter key down and up with Ctrl and/or Alt held."""
        modifiers = (1 if alt else 0) | (2 if ctrl else 0)
        key = {"key": letter, "code": f"Key{letter.upper()}", "windowsVirtualKeyCode": ord(letter.upper()),
               "modifiers": modifiers}
        self.call("Input.dispatchKeyEvent", {"type": "rawKeyDown", **key})
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", **key})

    def set_files(self, selector, paths):
        """Picks files in the file input `selector` as a person does in its dialogue."""
        root = self.call("DOM.getDocument")["root"]["nodeId"]
        node = self.call("DOM.querySelector", {"nodeId": root, "selector": selector})["nodeId"]
        if not node:
            raise AssertionError(f"no {selector} on the page")
        self.call("DOM.setFileInputFiles", {"nodeId": node, "files": [os.path.abspath(p) for p in paths]})

    def drop(self, paths, at=(100, 100)):
        """Files dragged from the disk and dropped on the page, by default near its top left."""
        data = {"items": [], "files": [os.path.abspath(p) for p in paths], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.call("Input.dispatchDragEvent", {"type": kind, "x": at[0], "y": at[1], "data": data})

    def picture(self):
        """The picture the page shows, 320 × 200 RGBA bytes."""
        return base64.b64decode(self.evaluate("suitePage.picture()"))


class XDisplay:
    """A virtual X display (Xvfb) for a browser in a window, and real key
    presses on it (xdotool): they reach the browser as a keyboard's do."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                                         "-nolisten", "tcp"], pass_fds=(write,), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not start")
        self.name = f":{number}"

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": self.name}, check=True,
                              capture_output=True, text=True, timeout=WAIT_TIMEOUT).stdout

    def focus_browser(self):
        """The keyboard's focus on the browser's window."""
        windows = wait_until(lambda: self.xdotool("search", "--onlyvisible", "--class", "chromium").split(),
                             "the browser's window")
        self.xdotool("mousemove", "400", "300")
        self.xdotool("windowfocus", "--sync", windows[-1])

    def keys(self, *names):
        """Keys pressed and released in turn, by their X names ("Escape", "alt+Return")."""
        self.xdotool("key", "--delay", "50", *names)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=STARTUP_TIMEOUT)
