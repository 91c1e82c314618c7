"""The page as a web app that plays offline: once loaded, with its server
stopped, it plays the demo and a linked world it played before as the
runner does; a changed build, served once the server is back, is picked up
on the next visit; it names its manifest, whose icons are there.

    offline_test.py SITE_DIR NATIVE_BIN_DIR [unittest options]
"""

import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import unittest
import urllib.parse

import browser_test
import devtools
from world_link_test import DEMO_SOURCE, free_port, playthrough

HERE = os.path.dirname(os.path.abspath(__file__))
BIN = None


class Server:
    """A plain static server of `folder` at one port, stopped and started again."""

    def __init__(self, folder):
        self.folder = folder
        self.port = free_port()
        self.url = f"http://127.0.0.1:{self.port}/"
        self.httpd = None

    def start(self):
        handler = functools.partial(devtools.QuietHandler, directory=self.folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


class OfflineTest(unittest.TestCase):
    def setUp(self):
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        self.site = os.path.join(work.name, "site")
        shutil.copytree(browser_test.SITE, self.site)
        self.server = Server(self.site)
        self.server.start()
        self.addCleanup(self.server.stop)
        self.browser = devtools.Browser()
        self.addCleanup(self.browser.close)
        # A world of the person's own beside the page, played at its link.
        subprocess.run([os.path.join(BIN, "fief-world"), "pack", DEMO_SOURCE, os.path.join(self.site, "mine.zip")],
                       check=True, capture_output=True, timeout=60)
        built = os.path.join(work.name, "built")
        subprocess.run([os.path.join(BIN, "fief-world"), "build", DEMO_SOURCE, built], check=True,
                       capture_output=True, timeout=60)
        self.script = playthrough()
        self.end, self.expected = browser_test.run_headless("fief", self.script, 900, (), built)

    def visit(self, **settings):
        page = self.browser.open(self.server.url + "?" + urllib.parse.urlencode({**settings, "quiet": 1}))
        self.addCleanup(lambda: page.call("Page.close") if page.session else None)
        return page

    def close(self, page):
        page.call("Page.close")
        page.session = None

    def played(self, **settings):
        """The play-through on the page (fief's demo, or the world at `world`), to its end as the runner's."""
        page = self.visit(**({"world": settings["world"]} if "world" in settings else {"run": "fief"}),
                          clock=900, keys=self.script, idle=0)
        page.wait_for("suitePage.state === 'ended'", f"the play-through {settings} to end", 120)
        self.assertEqual(page.evaluate("suitePage.lastEnd"), self.end)
        self.assertEqual(browser_test.differences(self.expected["final"], page.picture()), "", "the final picture")
        return page

    def build_of(self, page):
        return page.evaluate("fetch('offline.json', { cache: 'no-store' }).then(r => r.json()).then(j => j.build)")

    def test_a_second_visit_plays_without_a_network_and_a_new_build_is_picked_up(self):
        page = self.played()
        page.wait_for("navigator.serviceWorker.controller !== null", "the service worker to take the page")
        first = self.build_of(page)
        self.close(page)
        self.close(self.played(world="mine.zip"))

        self.server.stop()
        for settings in ({}, {"world": "mine.zip"}):
            with self.subTest(offline=settings):
                self.close(self.played(**settings))

        # A new build: a line of the list changed, its offline.json made anew as the build makes it.
        index = os.path.join(self.site, "index.html")
        with open(index) as f:
            text = f.read()
        with open(index, "w") as f:
            f.write(text.replace("Pick one; it takes the whole page.", "Pick one; it takes the whole page (new)."))
        subprocess.run(["cmake", f"-DSITE={self.site}", "-P", os.path.join(HERE, "..", "..", "host", "web",
                                                                             "offline_list.cmake")],
                       check=True, capture_output=True, timeout=60)
        with open(os.path.join(self.site, "offline.json")) as f:
            second = json.load(f)["build"]
        self.assertNotEqual(second, first)
        self.server.start()
        page = self.visit()
        page.wait_for(f"caches.has('suite-{second}')", "the new build's files to be kept")
        page.wait_for("navigator.serviceWorker.getRegistration().then(r => r.waiting !== null || "
                      "r.active.scriptURL.endsWith(" + json.dumps(second) + "))", "the new build's worker")
        self.close(page)

        # The next visit, once the browser has let the new worker take over from the old one, which it
        # does when no page of the old build is left.
        def new_build_shown():
            page = self.visit()
            shown = "(new)" in page.evaluate("document.getElementById('list').textContent")
            self.close(page)
            return shown

        devtools.wait_until(new_build_shown, "a visit to show the new build", 30)

    def test_the_manifest_names_the_app_and_its_icons(self):
        page = self.visit()
        manifest = page.evaluate("fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json())")
        self.assertEqual((manifest["display"], manifest["start_url"]), ("standalone", "./"))
        self.assertTrue(manifest["name"] and manifest["theme_color"])
        for icon in manifest["icons"]:
            size = int(icon["sizes"].split("x")[0])
            shape = page.evaluate(f"new Promise(ok => {{ const i = new Image(); i.onload = () => "
                                  f"ok([i.naturalWidth, i.naturalHeight]); i.onerror = () => ok(null); "
                                  f"i.src = {icon['src']!r}; }})")
            self.assertEqual(shape, [size, size], icon["src"])


if __name__ == "__main__":
    devtools.run_tests(__doc__, browser_test)
