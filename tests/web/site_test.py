"""A world as a site for a static game host: `fief-world site` gives one zip
whose index.html plays the world at once when a plain static server serves
it unpacked (to the exit with the play-through, as the runner plays it; by
touch on a phone; "play again" after the end), the same bytes every time and
the same as the page's own download under mason; once played it plays
without a network; opened from the disk, it says that it needs to be
served; the tool refuses what it cannot make.

    site_test.py SITE_DIR NATIVE_BIN_DIR [unittest options]
"""

import os
import shutil
import subprocess
import tempfile
import unittest
import urllib.parse
import zipfile

import browser_test
import devtools
from world_link_test import DEMO_SOURCE, broken_demo, playthrough

BIN = None
browser = None


def setUpModule():
    global browser
    browser = devtools.module_browser()


def fief_world(*args):
    return subprocess.run([os.path.join(BIN, "fief-world"), *args], capture_output=True, text=True, timeout=120)


class SiteTest(unittest.TestCase):
    def setUp(self):
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        self.work = work.name

    def site(self, world, name="site.zip", *options):
        out = os.path.join(self.work, name)
        done = fief_world("site", world, out, *options)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(out, "rb") as f:
            return f.read()

    def served(self, bundle):
        """The bundle unpacked into a folder of its own and served from it."""
        folder = tempfile.mkdtemp(dir=self.work)
        with zipfile.ZipFile(os.path.join(self.work, bundle)) as z:
            z.extractall(folder)
        server = devtools.SiteServer(folder)
        self.addCleanup(server.close)
        return folder, server.url

    def open(self, url, device=None, **settings):
        page = browser.open(url + "?" + urllib.parse.urlencode({**settings, "quiet": 1}), device=device)
        self.addCleanup(page.call, "Page.close")
        return page

    def test_the_site_plays_the_world_to_its_exit_from_a_static_server(self):
        bundle = self.site(DEMO_SOURCE)
        with zipfile.ZipFile(os.path.join(self.work, "site.zip")) as z:
            names = z.namelist()
            index = z.read("index.html").decode()
        self.assertEqual(names[0], "index.html")
        self.assertIn("world/WORLD.000", names)
        # One world's page: no program list, no editors, no file picker.
        for other in ("page.js", "program_list.js", "world_shelf.js", "png_codec.js", "play.html"):
            self.assertNotIn(other, names)
        self.assertNotIn('type="file"', index)
        self.assertIn("<title>demo</title>", index)
        self.assertEqual(self.site(DEMO_SOURCE, "again.zip"), bundle, "the same world gives the same bytes")

        _, url = self.served("site.zip")
        script = playthrough()
        built = os.path.join(self.work, "built")
        self.assertEqual(fief_world("build", DEMO_SOURCE, built).returncode, 0)
        end, expected = browser_test.run_headless("fief", script, 900, (), built)
        page = self.open(url, clock=900, keys=script, idle=0)
        page.wait_for("suitePage.state === 'ended'", "the play-through to end", 120)
        self.assertEqual(page.evaluate("[suitePage.lastEnd, document.title]"), [end, "demo"])
        self.assertEqual(browser_test.differences(expected["final"], page.picture()), "", "the final picture")

    def test_every_kind_of_world_gives_the_same_site(self):
        source = os.path.join(self.work, "demo")
        shutil.copytree(DEMO_SOURCE, source)
        shutil.rmtree(os.path.join(source, "plays"))
        built = os.path.join(self.work, "built", "demo")
        self.assertEqual(fief_world("build", source, built).returncode, 0)
        packed = os.path.join(self.work, "demo.zip")
        self.assertEqual(fief_world("pack", source, packed).returncode, 0)
        sites = {kind: self.site(world, f"{kind}-site.zip") for kind, world in
                 (("source", source), ("built", built), ("packed", packed))}
        self.assertEqual(sites["source"], sites["built"])
        self.assertEqual(sites["source"], sites["packed"])

    def test_on_a_phone_it_plays_by_touch_and_again_after_the_end(self):
        self.site(DEMO_SOURCE)
        _, url = self.served("site.zip")
        page = self.open(url, clock=900, device=(390, 844))
        page.wait_for("suitePage.state === 'running' && suitePage.quietPolls > 0", "fief's first poll")
        self.assertEqual(page.evaluate("document.getElementById('touch').hidden"), False)
        def centre(key):
            return page.evaluate(f"(() => {{ const r = document.querySelector('#touch [data-key=\"{key}\"]')"
                                 ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")

        down = centre("ArrowDown")
        page.touch(centre("Escape"))
        # fief's report waits for a key: the d-pad's, whose place is empty on the page after the end.
        # A tap is given time to end the run before the next: one landing on that empty place
        # once the page has focused "play again" would take the focus away again.
        def tap_ends_run():
            page.touch(down)
            try:
                page.wait_for("suitePage.state === 'ended'", "fief to end", timeout=1.5)
                return True
            except devtools.Timeout:
                return False
        devtools.wait_until(tap_ends_run, "fief to leave")
        again = page.evaluate("(() => { const b = document.getElementById('play-again'); const r = "
                              "b.getBoundingClientRect(); return [!b.hidden, document.activeElement === b, "
                              "r.left + r.width / 2, r.top + r.height / 2]; })()")
        self.assertEqual(again[:2], [True, True], "play again, focused")
        page.touch(again[2:])
        page.wait_for("suitePage.state === 'running'", "fief again")

    def test_once_played_it_plays_without_a_network(self):
        self.site(DEMO_SOURCE)
        folder = tempfile.mkdtemp(dir=self.work)
        with zipfile.ZipFile(os.path.join(self.work, "site.zip")) as z:
            z.extractall(folder)
        server = devtools.SiteServer(folder)
        page = self.open(server.url, clock=900)
        page.wait_for("suitePage.state === 'running' && navigator.serviceWorker.controller !== null",
                      "fief, and the service worker to take the page")
        page.wait_for("caches.keys().then(k => k.some(n => n.startsWith('suite-') && n !== 'suite-played'))",
                      "the site's files to be kept")
        server.close()
        page = self.open(server.url, clock=900)
        page.wait_for("suitePage.state === 'running' && suitePage.quietPolls > 0", "fief's first poll, offline")

    def test_opened_from_the_disk_it_says_it_needs_a_server(self):
        self.site(DEMO_SOURCE)
        folder, _ = self.served("site.zip")
        page = browser.open("file://" + os.path.join(folder, "index.html"))
        self.addCleanup(page.call, "Page.close")
        self.assertIn("plays only from a web server", page.evaluate("document.getElementById('notice').textContent"))

    def test_the_pages_download_under_mason_is_the_same_site(self):
        downloads = tempfile.mkdtemp(dir=self.work)
        own = devtools.Browser(downloads=downloads)
        self.addCleanup(own.close)
        server = devtools.SiteServer(browser_test.SITE)
        self.addCleanup(server.close)
        # mason makes "myworld" at its first start, a copy of the demo, and saves it.
        page = own.open(server.url + "?" + urllib.parse.urlencode({"run": "mason", "clock": 500,
                                                                    "keys": "text:d f2 idle:2 esc", "idle": 0}))
        page.wait_for("suitePage.state === 'ended'", "mason to save and leave")
        page.press("esc")
        page.wait_for("suitePage.state === 'list'", "the list")
        page.evaluate("document.querySelector('[data-world=\"download-site\"]').click(); suitePage.worlds.done")
        path = os.path.join(downloads, "myworld-site.zip")
        devtools.wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0,
                            "the site's download: " + page.evaluate("document.getElementById('notice').textContent"))
        with open(path, "rb") as f:
            downloaded = f.read()
        stored = browser_test.MasonTest.stored_files(self, page, "myworld")
        world = os.path.join(self.work, "myworld")
        browser_test.write_folder(world, stored)
        self.assertEqual(downloaded, self.site(world, "myworld-site.zip", "--site", browser_test.SITE))

    def test_what_cannot_be_made_a_site_is_refused(self):
        broken = broken_demo(os.path.join(self.work, "broken"))
        empty = os.path.join(self.work, "empty")
        os.mkdir(empty)
        for world, options, said in ((broken, (), "nothing written"),
                                     (DEMO_SOURCE, ("--site", empty), "no built web page"),
                                     (empty, (), "neither a world source nor a world's files")):
            with self.subTest(world=world, options=options):
                out = os.path.join(self.work, "out.zip")
                done = fief_world("site", world, out, *options)
                self.assertEqual(done.returncode, 1)
                self.assertIn(said, done.stderr)
                self.assertFalse(os.path.exists(out))
        self.assertEqual(fief_world("site", DEMO_SOURCE).returncode, 2)


if __name__ == "__main__":
    devtools.run_tests(__doc__, browser_test)
