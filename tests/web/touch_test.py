"""The page on a phone and a tablet, emulated by the browser with a touch
screen: the demo world played to its exit by the touch controls alone, a held
direction repeating as a pad's into a recording the runner replays, mason's
stroke by touch saving the map the runner's pointer script makes, and the
three layouts (portrait and landscape phone, portrait tablet) with the
controls beside or below the picture, never over it.

    touch_test.py SITE_DIR NATIVE_BIN_DIR [unittest options]

With SHOTS_DIR set in the environment, the layouts' screenshots are kept there.
"""

import os
import subprocess
import tempfile
import unittest

import browser_test
import devtools
from browser_test import page_url, run_headless
from world_link_test import DEMO_SOURCE, playthrough

PORTRAIT, LANDSCAPE, TABLET = (390, 844), (844, 390), (820, 1180)
# The play-through's key tokens as the touch controls' keys.
TOUCH_KEYS = {"up": "ArrowUp", "down": "ArrowDown", "left": "ArrowLeft", "right": "ArrowRight",
              "enter": "Enter", "space": "Enter", "p": "p", "esc": "Escape"}


def setUpModule():
    browser_test.server = devtools.module_server(browser_test.SITE)
    browser_test.browser = devtools.module_browser()


def open_on(test, device, **settings):
    page = browser_test.browser.open(page_url(**settings), device=device)
    test.addCleanup(page.call, "Page.close")
    return page


def control(page, key):
    """The centre of the touch control that presses `key`, or None while it is hidden."""
    return page.evaluate(f"(() => {{ const b = document.querySelector('#touch [data-key=\"{key}\"]'); "
                         "if (!b || b.offsetParent === null) return null; const r = b.getBoundingClientRect(); "
                         "return [r.left + r.width / 2, r.top + r.height / 2]; })()")


def rect_of(page, selector):
    return page.evaluate(f"(() => {{ const r = document.querySelector({selector!r}).getBoundingClientRect(); "
                         "return [r.left, r.top, r.width, r.height]; })()")


def tap(page, key, hold=0.0):
    """The control of `key` touched (and held `hold` seconds); returns once fief has taken it."""
    at = control(page, key)
    if at is None:
        raise AssertionError(f"no touch control for {key} is shown ({page.evaluate('suitePage.lastEnd')})")
    polls = page.evaluate("suitePage.quietPolls")
    page.touch(at, hold=hold)
    page.wait_for(f"suitePage.quietPolls > {polls} || suitePage.state !== 'running'", f"{key} to be taken")


def idle(page, polls):
    start = page.evaluate("suitePage.quietPolls")
    page.wait_for(f"suitePage.quietPolls >= {start + polls} || suitePage.state !== 'running'", "the idle polls")


def play_by_touch(page, script):
    """A runner's key script played on the touch controls until the program
    ends: its keys tapped one at a time, each once the program has taken the
    last; its idle polls waited for; its shots skipped."""
    for line in script.splitlines():
        for token in line.split("#")[0].split():
            if token.startswith("shot:"):
                continue
            if page.evaluate("suitePage.state") != "running":
                return
            if token.startswith("text:"):
                for c in token[len("text:"):]:
                    tap(page, c)
            elif token.startswith("idle:"):
                idle(page, int(token[len("idle:"):]))
            elif token.startswith("chr:"):
                tap(page, chr(int(token[len("chr:"):])))
            else:
                tap(page, TOUCH_KEYS[token])


def png_rgba(data):
    """A screenshot's PNG as its rows of RGBA pixels."""
    colour, _, rows = browser_test.png_rows(data, (2, 6))
    if colour == 6:
        return rows
    return [b"".join(row[i:i + 3] + b"\xff" for i in range(0, len(row), 3)) for row in rows]


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


class FiefByTouchTest(unittest.TestCase):
    def test_the_demo_world_plays_to_its_exit_by_touch_alone(self):
        script = playthrough()
        with tempfile.TemporaryDirectory() as built:
            subprocess.run([os.path.join(browser_test.BIN, "fief-world"), "build", DEMO_SOURCE, built], check=True,
                           capture_output=True, timeout=60)
            end, _ = run_headless("fief", script, 900, (), built)
        self.assertEqual(end, "end: normal", "the runner's play-through reaches the exit")
        for device in (PORTRAIT, LANDSCAPE):
            with self.subTest(device=device):
                page = open_on(self, device, run="fief", clock=900)
                page.wait_for("suitePage.state === 'running' && suitePage.quietPolls > 0", "fief's first poll")
                self.assertIsNone(control(page, "1"), "the answers' digits before a question")
                play_by_touch(page, script)
                page.wait_for("suitePage.state === 'list'", "fief to end")
                self.assertEqual(page.evaluate("suitePage.lastEnd"), end)

    def test_the_digits_show_only_while_a_box_asks(self):
        script = playthrough()
        question = script[:script.index("chr:49")]
        page = open_on(self, PORTRAIT, run="fief", clock=900)
        page.wait_for("suitePage.state === 'running' && suitePage.quietPolls > 0", "fief's first poll")
        play_by_touch(page, question)
        self.assertIsNotNone(control(page, "1"), "the answers' digits at the warden's question")
        tap(page, "1")
        page.wait_for("document.querySelector('.touch-choice').hidden", "the answers' digits to go once answered")


class HeldTouchTest(unittest.TestCase):
    def test_a_held_direction_repeats_and_the_recording_holds_the_touches(self):
        page = open_on(self, PORTRAIT, run="rove", clock=4321.5)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        page.chord("r", ctrl=True, alt=True)
        page.wait_for("document.body.classList.contains('recording')", "the recording's mark")
        tap(page, "ArrowDown")
        tap(page, "ArrowRight", hold=1.2)
        # Typed through the system keyboard: the ⌨ key focuses the field that takes it.
        page.touch(control_of(page, ".touch-keyboard"))
        page.wait_for("document.activeElement.id === 'touch-typing'", "the keyboard's field")
        polls = page.evaluate("suitePage.quietPolls")
        page.call("Input.insertText", {"text": "ab"})
        page.wait_for(f"suitePage.quietPolls > {polls}", "the typing to be taken")
        tap(page, "Backspace")
        page.chord("r", ctrl=True, alt=True)
        page.wait_for("Object.keys(suitePage.recordings).length === 1", "the recording's download")
        _, script = page.evaluate("Object.entries(suitePage.recordings)[0]")
        tokens = script.split()
        self.assertEqual(tokens.count("down"), 1, "a tap is one key")
        self.assertGreater(tokens.count("right"), 1, "a held direction repeats")
        self.assertIn("bksp", tokens)
        _, expected = run_headless("rove", script, 0)
        page.screenshot("/tmp/h35-held.png"); open("/tmp/h35-held.keys", "w").write(script)
        self.assertEqual(browser_test.differences(expected["final"], page.picture()), "",
                         "the replay of the recording")


def control_of(page, selector):
    r = rect_of(page, selector)
    return r[0] + r[2] / 2, r[1] + r[3] / 2


class MasonByTouchTest(browser_test.PageTest):
    # mason's worlds as its own tests see them, and the runner's
    stored_files = browser_test.MasonTest.stored_files
    runner_files = browser_test.MasonTest.runner_files

    def test_a_stroke_by_touch_saves_the_map_of_the_runners_pointer_script(self):
        # A browser of its own, which keeps no worlds yet.
        own = devtools.Browser()
        self.addCleanup(own.close)
        page = own.open(page_url(run="mason", clock=500), device=PORTRAIT)
        page.wait_for("suitePage.quietPolls > 0", "mason's first poll")
        # Its first question (an empty world or a copy of the demo) answered through the system keyboard.
        page.touch(control_of(page, ".touch-keyboard"))
        page.wait_for("document.activeElement.id === 'touch-typing'", "the keyboard's field")
        page.call("Input.insertText", {"text": "d"})
        self.settle(page)
        x0, y0, w, h = rect_of(page, "#view")

        def at(x, y):
            return x0 + (x + 0.5) * w / browser_test.WIDTH, y0 + (y + 0.5) * h / browser_test.HEIGHT

        # A wall picked by a long press, then a stroke of it along row 3.
        page.touch(at(85, 15), hold=0.8)
        self.settle(page)
        page.swipe([at(55, 35), at(65, 35), at(75, 35), at(85, 35), at(95, 35)])
        self.settle(page)
        stores = page.evaluate("suitePage.stores")
        page.touch(control(page, "F2"))
        page.wait_for(f"suitePage.stores > {stores}", "the save")
        expected = self.runner_files("text:d press2:85,15 release2:85,15 press:55,35 move:75,35 move:95,35 "
                                     "release:95,35 f2 idle:2")
        self.assertEqual(self.stored_files(page, "myworld")["map.txt"], expected["map.txt"])


class LayoutTest(unittest.TestCase):
    def test_the_controls_lie_beside_or_below_the_picture(self):
        shots = os.environ.get("SHOTS_DIR")
        # fief's keys, and limner's, the largest panel.
        for device, program in [(d, p) for d in (PORTRAIT, LANDSCAPE, TABLET) for p in ("fief", "limner")]:
            with self.subTest(device=device, program=program):
                width, height = device
                page = open_on(self, device, run=program, clock=900)
                page.wait_for("suitePage.state === 'running' && suitePage.quietPolls > 0", f"{program}'s first poll")
                picture = rect_of(page, "#view")
                # As large as the screen allows at 4 : 3 beside the controls.
                if height > width:
                    self.assertEqual(picture[:3], [0, 0, width])
                else:
                    self.assertEqual(picture[3], height)
                self.assertAlmostEqual(picture[2] / picture[3], 4 / 3, delta=0.01)
                controls = page.evaluate("[...document.querySelectorAll('#touch button')]"
                                         ".filter(b => b.offsetParent !== null).map(b => { "
                                         "const r = b.getBoundingClientRect(); return [b.dataset.key ?? b.title, "
                                         "[r.left, r.top, r.width, r.height], "
                                         "parseFloat(getComputedStyle(b).fontSize)]; })")
                self.assertGreaterEqual(len(controls), 11, controls)
                for key, box, font in controls:
                    self.assertFalse(overlaps(box, picture), f"{key} at {box} over the picture at {picture}")
                    self.assertTrue(box[0] >= 0 and box[1] >= 0 and box[0] + box[2] <= width
                                    and box[1] + box[3] <= height, f"{key} at {box} off the screen")
                    self.assertGreaterEqual(font, 16, key)
                pad = rect_of(page, ".dpad")
                keys = rect_of(page, ".touch-keys")
                if height > width:
                    self.assertGreaterEqual(min(pad[1], keys[1]), picture[1] + picture[3])
                else:
                    self.assertLessEqual(pad[0] + pad[2], picture[0])
                    self.assertGreaterEqual(keys[0], picture[0] + picture[2])
                # Nothing scrolls, nothing zooms.
                self.assertEqual(page.evaluate("[document.scrollingElement.scrollHeight <= innerHeight, "
                                               "document.querySelector('meta[name=viewport]').content]"),
                                 [True, "width=device-width, initial-scale=1, maximum-scale=1, user-scalable=no"])
                # The screenshot shows each control where the page says it is, the picture in its place.
                data = devtools.base64.b64decode(page.call("Page.captureScreenshot", {"format": "png"})["data"])
                if shots:
                    with open(os.path.join(shots, f"{program}-{width}x{height}.png"), "wb") as f:
                        f.write(data)
                rows = png_rgba(data)
                self.assertEqual((len(rows[0]) // 4, len(rows)), device)

                def pixel(x, y):
                    return rows[int(y)][4 * int(x):4 * int(x) + 3]

                for key, (x, y, w, h), _ in controls:
                    # a button's face, beside its label
                    self.assertEqual(pixel(x + 4, y + h / 2), bytes((48, 48, 48)), f"{key} at {x, y}")
                view = devtools.base64.b64decode(page.evaluate("suitePage.picture()"))
                corner = view[4 * (199 * 320 + 319):4 * (199 * 320 + 319) + 3]
                self.assertEqual(pixel(picture[0] + picture[2] - 1, picture[1] + picture[3] - 1), corner,
                                 "the picture's last pixel")


if __name__ == "__main__":
    devtools.run_tests(__doc__, browser_test)
