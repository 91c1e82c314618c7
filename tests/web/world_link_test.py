"""A link that plays a world: `./run web WORLD...` (tools/serve-web.sh) serves
each world beside the page and prints its link; the page at that link plays
the world to its exit as the headless runner does; a world that cannot be
loaded says on the page which file and what is wrong; a bad world is refused
before anything is served.

    world_link_test.py SITE_DIR NATIVE_BIN_DIR [unittest options]
"""

import base64
import functools
import http.server
import json
import os
import re
import shutil
import socket
import subprocess
import tempfile
import threading
import unittest
import urllib.parse
import urllib.request
import zipfile

import browser_test
import devtools
from world_zip_test import entries_of, make_zip

SITE = BIN = None
HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.join(HERE, "..", "..")
DEMO_SOURCE = os.path.join(TOP, "worlds", "demo")
BUILT = ["WORLD.PAL", "WORLD.TIL", "WORLD.INV", "WORLD.SCR", "WORLD.000"]
browser = None


def setUpModule():
    global browser
    browser = devtools.module_browser()


def playthrough():
    with open(os.path.join(DEMO_SOURCE, "plays", "playthrough.keys")) as f:
        return f.read()


def broken_demo(folder):
    """The demo world's source copied into `folder` with a line in its map
    that is no map row: a source that does not build."""
    shutil.copytree(DEMO_SOURCE, folder)
    with open(os.path.join(folder, "map.txt"), "a") as f:
        f.write("this line is no map row\n")
    return folder


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def fief_world(*args):
    subprocess.run([os.path.join(BIN, "fief-world"), *args], check=True, capture_output=True, timeout=60)


class Served:
    """tools/serve-web.sh on the site with `worlds`: its printed lines, and
    the server until close()."""

    def __init__(self, worlds):
        self.port = free_port()
        self.process = subprocess.Popen([os.path.join(TOP, "tools", "serve-web.sh"), SITE, str(self.port), *worlds],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.lines = []
        for line in self.process.stdout:
            self.lines.append(line.rstrip("\n"))
            if line.startswith("  ") and len(self.lines) == len(worlds) + 1:
                break
        self.url = f"http://127.0.0.1:{self.port}/"
        devtools.wait_until(self.answers, "the server to answer")

    def answers(self):
        if self.process.poll() is not None:
            raise AssertionError(f"serve-web.sh ended: {self.process.stderr.read()}")
        try:
            with urllib.request.urlopen(self.url + "index.html", timeout=5):
                return True
        except OSError:
            return False

    def links(self):
        """Each world's printed link, by its name."""
        return dict(re.fullmatch(r"  (.+): (http://\S+)", line).groups() for line in self.lines[1:])

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=30)
        self.process.stdout.close()
        self.process.stderr.close()


class CorsHandler(devtools.QuietHandler):
    """A site that lets every other site's pages read its files."""

    def end_headers(self):
        self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()


class OtherSite:
    """Another site (another port: another origin) serving `folder`."""

    def __init__(self, folder, allows):
        handler = functools.partial(CorsHandler if allows else devtools.QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def link_with(link, **settings):
    """The link with the page's test settings added."""
    return link + "&" + urllib.parse.urlencode({**settings, "quiet": 1})


class WorldLinkTest(unittest.TestCase):
    def setUp(self):
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        self.work = work.name
        self.built = os.path.join(self.work, "demo built")
        fief_world("build", DEMO_SOURCE, self.built)

    def open(self, url):
        page = browser.open(url)
        self.addCleanup(page.call, "Page.close")
        return page

    def world_copies(self):
        """The demo world three ways: a source folder, a zip, the five built files."""
        source = os.path.join(self.work, "my world (1)")
        shutil.copytree(DEMO_SOURCE, source)
        zipped = os.path.join(self.work, "zipped")
        shutil.copytree(DEMO_SOURCE, zipped)
        fief_world("pack", zipped, os.path.join(self.work, "handed on.zip"))
        return {"my world (1)": source, "zipped": os.path.join(self.work, "handed on.zip"), "demo built": self.built}

    def test_each_world_plays_to_its_exit_at_its_link(self):
        worlds = self.world_copies()
        served = Served(list(worlds.values()))
        self.addCleanup(served.close)
        links = served.links()
        self.assertEqual(set(links), set(worlds))
        self.assertTrue(links["zipped"].endswith("?world=worlds/zipped/zipped.zip"), links["zipped"])
        self.assertIn("?world=worlds/my%20world%20%281%29/", links["my world (1)"])
        script = playthrough()
        end, expected = browser_test.run_headless("fief", script, 900, (), self.built)
        for name, link in links.items():
            with self.subTest(world=name):
                page = self.open(link_with(link, clock=900, keys=script, idle=0))
                page.wait_for("suitePage.state === 'ended'", f"the play-through of {name} to end", 120)
                self.assertEqual(page.evaluate("suitePage.lastEnd"), end)
                self.assertEqual(browser_test.differences(expected["final"], page.picture()), "", "the final picture")
        # The runner's play of the same world ends at the exit.
        done = subprocess.run([os.path.join(BIN, "fief-world"), "test", self.built,
                               os.path.join(DEMO_SOURCE, "plays", "playthrough.keys"), "--expect", "exit",
                               "--out", os.path.join(self.work, "played")],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_after_the_linked_world_the_list_plays_it_again(self):
        served = Served([self.built])
        self.addCleanup(served.close)
        page = self.open(link_with(served.links()["demo built"], clock=900))
        page.wait_for("suitePage.state === 'running' && suitePage.quietPolls > 0", "fief's first poll")
        # Escape, then keys until fief has left.
        page.press("esc")
        devtools.wait_until(lambda: page.evaluate("suitePage.state") == "list" or page.type(" "), "the program list")
        self.assertIn("plays the world at worlds/demo built/",
                      page.evaluate("document.getElementById('world-link').textContent"))
        # Focused, so that Enter plays it again.
        self.assertEqual(page.evaluate("document.activeElement.id"), "play-linked")
        page.press("enter")
        page.wait_for("suitePage.state === 'running'", "fief again")
        # On the linked world's files, not the site's demo.
        self.assertEqual(page.evaluate("Module.FS.cwd()"), "/linked/fief")

    def test_edit_in_mason_copies_the_linked_world_into_the_browsers_worlds(self):
        worlds = self.world_copies()
        served = Served([worlds["zipped"], self.built])
        self.addCleanup(served.close)
        with zipfile.ZipFile(worlds["zipped"]) as z:
            zipped = {i.filename.split("/", 1)[1]: z.read(i) for i in z.infolist() if not i.is_dir()}
        built = {n: open(os.path.join(self.built, n), "rb").read() for n in BUILT}
        stored = ("(() => { const dir = '/mason/' + NAME; const out = {}; const walk = (d, at) => { "
                  "for (const n of Module.FS.readdir(d)) { if (n === '.' || n === '..') continue; "
                  "const path = d + '/' + n; if (Module.FS.isDir(Module.FS.stat(path).mode)) walk(path, at + n + '/'); "
                  "else out[at + n] = btoa(Array.from(Module.FS.readFile(path), (c) => String.fromCharCode(c)).join(''));"
                  " } }; walk(dir, ''); return out; })()")
        for world, files in [("zipped", zipped), ("demo built", built)]:
            with self.subTest(world=world):
                page = self.open(link_with(served.links()[world], clock=900))
                page.wait_for("suitePage.state === 'running' && suitePage.quietPolls > 0", "fief's first poll")
                page.press("esc")
                page.wait_for("document.getElementById('terminal').textContent.includes('STOP')", "the stop report")
                page.type(" ")
                page.wait_for("suitePage.state === 'list'", "the program list")
                for _ in range(2):  # copied once, then opened again
                    page.evaluate("document.getElementById('edit-linked').click()")
                    page.wait_for("suitePage.state === 'running' && suitePage.program === 'mason' "
                                  "&& suitePage.quietPolls > 0", "mason on the copy")
                    cwd, names = page.evaluate("[Module.FS.cwd(), suitePage.worlds.names()]")
                    self.assertEqual(cwd, f"/mason/{world}")
                    self.assertEqual([n for n in names if n.startswith(world)], [world], "one copy")
                    copy = page.evaluate(stored.replace("NAME", json.dumps(world)))
                    self.assertEqual({n: base64.b64decode(copy[n]) for n in files if n in copy}, files)
                    page.press("esc")
                    page.wait_for("suitePage.state === 'list'", "the list after mason")

    def test_a_world_that_cannot_be_loaded_says_which_file_and_why(self):
        files = os.path.join(self.work, "other site")
        shutil.copytree(self.built, os.path.join(files, "whole"))
        shutil.copytree(self.built, os.path.join(files, "cut"))
        os.remove(os.path.join(files, "cut", "WORLD.SCR"))
        shutil.copytree(self.built, os.path.join(files, "huge"))
        with open(os.path.join(files, "huge", "WORLD.TIL"), "ab") as f:
            f.truncate(17 << 20)
        fief_world("pack", DEMO_SOURCE, os.path.join(files, "demo.zip"))
        with open(os.path.join(files, "demo.zip"), "rb") as f:
            entries = entries_of(f.read())
        entries.append(["demo/../escape.txt", b"x", 0])
        with open(os.path.join(files, "unsafe.zip"), "wb") as f:
            f.write(make_zip(entries))
        allowing, closed = OtherSite(files, allows=True), OtherSite(files, allows=False)
        self.addCleanup(allowing.close)
        self.addCleanup(closed.close)
        page_site = devtools.SiteServer(SITE)
        self.addCleanup(page_site.close)

        # address after ?world=, what the page must say
        cases = [
            (allowing.url + "cut/", [allowing.url + "cut/WORLD.SCR", "404"]),
            (allowing.url + "gone.zip", [allowing.url + "gone.zip", "404"]),
            (allowing.url + "huge/", [allowing.url + "huge/WORLD.TIL", "larger than 16 MiB"]),
            (allowing.url + "unsafe.zip", [allowing.url + "unsafe.zip", '"demo/../escape.txt" leads out of its folder']),
            (closed.url + "whole/", [closed.url + "whole/WORLD.PAL", "could not be fetched"]),
            ("file:///etc/", ["only a world on a web site"]),
            ("", ["the link names no world"]),
        ]
        for address, says in cases:
            with self.subTest(address=address):
                page = self.open(page_site.url + "?" + urllib.parse.urlencode({"world": address}))
                page.wait_for("suitePage.state === 'list'", "the program list")
                notice = page.evaluate("document.getElementById('world-link').textContent")
                for words in says:
                    self.assertIn(words, notice)
                # Above the list, which is there to go on with.
                self.assertTrue(page.evaluate("!document.getElementById('list').hidden && "
                                              "!document.getElementById('world-link').hidden && "
                                              "document.querySelectorAll('#programs button').length > 0"))
        # A site that allows it: its world plays, zipped or in a folder.
        for address in (allowing.url + "whole", allowing.url + "demo.zip"):
            with self.subTest(address=address):
                page = self.open(page_site.url + "?" + urllib.parse.urlencode(
                    {"world": address, "keys": "right right shot:walked", "clock": 900, "idle": 0}))
                page.wait_for("suitePage.state === 'ended'", "the run to end")
                _, expected = browser_test.run_headless("fief", "right right shot:walked", 900, ("walked",), self.built)
                shot = devtools.base64.b64decode(page.evaluate("suitePage.shotPicture('walked')"))
                self.assertEqual(browser_test.differences(expected["walked"], shot), "")

    def test_run_web_says_nothing_of_a_page_already_built(self):
        # The page this test runs on is the tree's own, built already.
        process = subprocess.Popen([os.path.join(TOP, "run"), "web"], env={**os.environ, "PORT": str(free_port())},
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            first = process.stdout.readline()
        finally:
            process.terminate()
            _, said = process.communicate(timeout=60)
        self.assertTrue(first.startswith("The page is at http://127.0.0.1:"), first)
        self.assertEqual(said, "")

    def test_links_inside_a_world_are_served_as_what_they_point_to(self):
        # A built world whose files are links into a folder of its own, and
        # a source whose map.txt is a link to a draft beside it.
        linked = os.path.join(self.work, "linked")
        shutil.copytree(self.built, os.path.join(linked, "kept"))
        for name in BUILT:
            os.symlink(os.path.join("kept", name), os.path.join(linked, name))
        drafted = os.path.join(self.work, "drafted")
        shutil.copytree(DEMO_SOURCE, drafted)
        os.rename(os.path.join(drafted, "map.txt"), os.path.join(drafted, "map draft.txt"))
        os.symlink(os.path.join(drafted, "map draft.txt"), os.path.join(drafted, "map.txt"))
        served = Served([linked, drafted])
        self.addCleanup(served.close)
        for world in ["linked", "drafted"]:
            for name in BUILT:
                with self.subTest(world=world, file=name), open(os.path.join(self.built, name), "rb") as f:
                    with urllib.request.urlopen(f"{served.url}worlds/{world}/{name}", timeout=10) as answer:
                        self.assertEqual(answer.read(), f.read())

    def test_a_bad_world_is_refused_before_anything_is_served(self):
        bad_source = broken_demo(os.path.join(self.work, "broken"))
        lacking = os.path.join(self.work, "lacking")
        shutil.copytree(self.built, lacking)
        os.remove(os.path.join(lacking, "WORLD.INV"))
        not_a_zip = os.path.join(self.work, "not.zip")
        with open(not_a_zip, "wb") as f:
            f.write(b"no zip at all")
        twin = os.path.join(self.work, "twin", "demo built")
        shutil.copytree(self.built, twin)
        # a link that leads out of the world's folder, to a file that is no world's
        leaking = os.path.join(self.work, "leaking")
        shutil.copytree(self.built, leaking)
        secret = os.path.join(self.work, "secret")
        shutil.copy(os.path.join(leaking, "WORLD.PAL"), secret)
        os.remove(os.path.join(leaking, "WORLD.PAL"))
        os.symlink(os.path.join("..", "secret"), os.path.join(leaking, "WORLD.PAL"))
        # the worlds given, what the refusal says
        cases = [
            ([bad_source], "broken: its source does not build"),
            ([lacking], "holds neither a world's source"),
            ([not_a_zip], "not a zip a world can come from"),
            ([os.path.join(self.work, "missing")], "does not exist"),
            ([self.built, twin], "two worlds are named demo built"),
            ([leaking], f"leaking/WORLD.PAL is a link to {os.path.realpath(secret)}, outside the world's folder"),
        ]
        for worlds, why in cases:
            with self.subTest(why=why):
                port = free_port()
                done = subprocess.run([os.path.join(TOP, "tools", "serve-web.sh"), SITE, str(port), *worlds],
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 2, done.stdout)
                self.assertIn(why, done.stderr)
                self.assertIn("nothing is served", done.stderr)
                self.assertNotIn("Serving", done.stdout)


if __name__ == "__main__":
    devtools.run_tests(__doc__, browser_test)
