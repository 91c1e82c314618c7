"""The web page in a real (headless) browser: scripted runs and shots equal
the headless runner's snapshots pixel for pixel, keys typed as a person types
them walk the programs, and the end of a run returns to the program list.

    browser_test.py SITE_DIR NATIVE_BIN_DIR [unittest options]
"""

import os
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

import devtools

SITE = BIN = None
server = browser = None

WIDTH, HEIGHT = 320, 200
PIXELS = WIDTH * HEIGHT


def setUpModule():
    global server, browser
    server = devtools.SiteServer(SITE)
    browser = devtools.Browser()


def tearDownModule():
    browser.close()
    server.close()


def eight_bit(component):
    """A 6-bit colour component as the screen shows it (host/picture.h)."""
    return (component * 255 + 31) // 63


def rgba_of_raw(raw):
    """A runner's NAME.raw (pixels, then the colour table) as RGBA bytes."""
    assert len(raw) == PIXELS + 768, f"a raw snapshot has {len(raw)} bytes"
    table = [bytes((eight_bit(raw[PIXELS + 3 * i]), eight_bit(raw[PIXELS + 3 * i + 1]),
                    eight_bit(raw[PIXELS + 3 * i + 2]), 255)) for i in range(256)]
    return b"".join(table[p] for p in raw[:PIXELS])


def differences(expected, actual):
    """A short account of the pixels that differ, or "" when none do."""
    if len(expected) != len(actual):
        return f"{len(actual)} bytes instead of {len(expected)}"
    wrong = [i // 4 for i in range(0, len(expected), 4) if expected[i:i + 4] != actual[i:i + 4]]
    if not wrong:
        return ""
    first = wrong[0]
    return (f"{len(wrong)} pixels differ, the first at ({first % WIDTH}, {first // WIDTH}): "
            f"{tuple(actual[4 * first:4 * first + 4])} instead of {tuple(expected[4 * first:4 * first + 4])}")


def run_headless(program, script, clock, shots=()):
    """The runner's end line and its final picture (and the named shots) as RGBA."""
    with tempfile.TemporaryDirectory() as work:
        keys = os.path.join(work, "keys")
        with open(keys, "w") as f:
            f.write(script)
        done = subprocess.run([os.path.join(BIN, "headless"), program, "--keys", keys, "--clock", str(clock),
                               "--idle", "0", "--out", work], capture_output=True, text=True, timeout=120)
        assert done.returncode in (0, 1), f"the runner failed: {done.stderr}"
        pictures = {}
        for name in ("final", *shots):
            with open(os.path.join(work, name + ".raw"), "rb") as f:
                pictures[name] = rgba_of_raw(f.read())
        return done.stdout.strip().splitlines()[-1], pictures


def page_url(**settings):
    return server.url + "?" + urllib.parse.urlencode(settings)


class PageTest(unittest.TestCase):
    def open(self, **settings):
        page = browser.open(page_url(**settings))
        self.addCleanup(page.call, "Page.close")
        return page

    def assertSamePicture(self, expected, actual, what):
        self.assertEqual(differences(expected, actual), "", what)

    def scripted_run_equals_runner(self, program, script, clock, shots=()):
        end, expected = run_headless(program, script, clock, shots)
        page = self.open(run=program, clock=clock, keys=script, idle=0)
        page.wait_for("suitePage.state === 'ended'", f"the scripted run of {program} to end")
        self.assertEqual(page.evaluate("suitePage.lastEnd"), end)
        self.assertSamePicture(expected["final"], page.picture(), "the final picture")
        for name in shots:
            shot = page.evaluate(f"suitePage.shotPicture({name!r})")
            self.assertIsNotNone(shot, f"shot {name}")
            self.assertSamePicture(expected[name], devtools.base64.b64decode(shot), f"shot {name}")

    def settle(self, page):
        """Waits until every key typed so far has been taken by the program and
        the page shows the picture it drew."""
        polls = page.evaluate("suitePage.quietPolls")
        page.wait_for(f"suitePage.quietPolls > {polls}", "the typed keys to be taken")


class RoveTest(PageTest):
    # clock reading, key script, shots in it
    scripted = [
        (1234.5, "right right right down down down text:abc bksp idle:2 shot:walk", ["walk"]),
        (40000, "down down right right up text:hello space text:maze left", []),
        (86399.99, "home end pgup pgdn down idle:3 shot:first right text:zz bksp bksp bksp", ["first"]),
    ]

    def test_scripted_runs_equal_the_runner(self):
        for clock, script, shots in self.scripted:
            with self.subTest(clock=clock, script=script):
                self.scripted_run_equals_runner("rove", script, clock, shots)

    def test_typed_keys_walk_and_type_as_the_script_does(self):
        page = self.open(run="rove", clock=1234.5)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        for key in ["right", "right", "right", "down", "down", "down"]:
            page.press(key)
        page.type("abc")
        page.press("bksp")
        self.settle(page)
        # rove shows a typed key on its command line at the poll after it: one
        # more poll than the keys, as the page's polls go on.
        _, expected = run_headless("rove", "right right right down down down text:abc bksp idle:1", 1234.5)
        self.assertSamePicture(expected["final"], page.picture(), "the picture after the typed keys")

    def test_keys_never_reach_the_page(self):
        page = self.open(run="rove", clock=100)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        page.evaluate("window.seen = []; window.addEventListener('keydown', "
                      "e => seen.push([e.code, e.defaultPrevented]))")
        history = page.evaluate("history.length")
        for key in ["f1", "bksp", "down", "up", "pgdn", "end", "tab", "f5"]:
            page.press(key)
        page.type(" x")
        self.settle(page)
        seen = page.evaluate("seen")
        self.assertEqual(len(seen), 10)
        self.assertEqual([code for code, prevented in seen if not prevented], [])
        self.assertEqual(page.evaluate("[location.search.includes('run=rove'), history.length, scrollY]"),
                         [True, history, 0])

    def test_the_picture_fits_the_window_at_four_to_three(self):
        page = self.open(run="rove", clock=100)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        # window width, height, device pixels per CSS pixel → the picture's
        # size in device pixels, and in CSS pixels its left and top edges
        for width, height, ratio, expected in [
            (1000, 700, 1, (933, 700, 33, 0)),
            (800, 800, 1, (800, 600, 0, 100)),
            (640, 480, 2, (1280, 960, 0, 0)),
            (321, 241, 1.5, (481, 360, 0, 0)),
        ]:
            with self.subTest(width=width, height=height, ratio=ratio):
                page.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                                 "deviceScaleFactor": ratio, "mobile": False})
                page.wait_for(f"document.getElementById('view').width === {expected[0]}", "the picture to fit")
                shown = page.evaluate("(() => { const v = document.getElementById('view'); "
                                      "const r = v.getBoundingClientRect(); "
                                      "return [v.width, v.height, Math.round(r.left), Math.round(r.top)]; })()")
                self.assertEqual(shown, list(expected))

    def test_escape_returns_to_the_program_list(self):
        page = self.open(run="rove", clock=100)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        page.press("esc")
        page.wait_for("suitePage.state === 'list'", "the program list")
        self.assertEqual(page.evaluate("[suitePage.lastEnd, document.getElementById('screen').hidden, "
                                       "document.getElementById('list').hidden]"),
                         ["end: normal", True, False])


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, BIN = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
