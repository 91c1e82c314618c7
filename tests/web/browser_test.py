"""The web page in a real (headless) browser: scripted runs and shots equal
the headless runner's snapshots pixel for pixel (fief on the demo world and on
a world opened from the disk, limner on the stored set, rove), keys typed as a
person types them walk and edit, limner's set is kept in the browser and
downloaded, and the end of a run returns to the program list.

    browser_test.py SITE_DIR NATIVE_BIN_DIR [unittest options]
"""

import io
import json
import os
import shutil
import subprocess
import tempfile
import unittest
import urllib.parse
import zipfile
import zlib

import devtools

SITE = BIN = None
server = browser = None

WIDTH, HEIGHT = 320, 200
PIXELS = WIDTH * HEIGHT


def setUpModule():
    global server, browser
    server = devtools.module_server(SITE)
    browser = devtools.module_browser()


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


def run_headless(program, script, clock, shots=(), folder=None):
    """The runner's end line and its final picture (and the named shots) as
    RGBA, and their colour numbers (as "NAME colours"). The run works on a copy
    of `folder`, so that the files the page starts on stay as they are."""
    with tempfile.TemporaryDirectory() as work:
        keys = os.path.join(work, "keys")
        with open(keys, "w") as f:
            f.write(script)
        run_dir = os.path.join(work, "files")
        if folder:
            shutil.copytree(folder, run_dir)
        else:
            os.mkdir(run_dir)
        done = subprocess.run([os.path.join(BIN, "headless"), program, "--dir", run_dir, "--keys", keys,
                               "--clock", str(clock), "--idle", "0", "--out", work],
                              capture_output=True, text=True, timeout=120)
        assert done.returncode in (0, 1), f"the runner failed: {done.stderr}"
        pictures = {}
        for name in ("final", *shots):
            with open(os.path.join(work, name + ".raw"), "rb") as f:
                raw = f.read()
            pictures[name] = rgba_of_raw(raw)
            pictures[name + " colours"] = raw[:PIXELS]
        return done.stdout.strip().splitlines()[-1], pictures


def demo_world():
    return os.path.join(SITE, "worlds", "demo")


def starter_set():
    return os.path.join(SITE, "limner-starter")


def region(rgba, left, top, width, height):
    """The RGBA bytes of a rectangle of the picture, row by row."""
    return b"".join(rgba[4 * ((top + y) * WIDTH + left):4 * ((top + y) * WIDTH + left + width)]
                    for y in range(height))


def without_cycling(expected, colours, actual):
    """`actual` with the pixels that show a cycling colour (224 … 255, which
    fief moves on at every frame) taken from `expected`."""
    shown = bytearray(actual)
    for p, colour in enumerate(colours):
        if colour >= 224:
            shown[4 * p:4 * p + 4] = expected[4 * p:4 * p + 4]
    return bytes(shown)


def first_pixel(sprites):
    """The top-left pixel of slot 0 of a SPRITES.NEW: behind the file's 7-byte
    header and the block's 4-byte header."""
    with open(sprites, "rb") as f:
        return f.read()[11]


def page_url(**settings):
    """The page with the test settings, counting quiet polls."""
    return server.url + "?" + urllib.parse.urlencode({**settings, "quiet": 1})


class PageTest(unittest.TestCase):
    def open(self, **settings):
        page = browser.open(page_url(**settings))
        self.addCleanup(page.call, "Page.close")
        return page

    def assertSamePicture(self, expected, actual, what):
        self.assertEqual(differences(expected, actual), "", what)

    def scripted_run_equals_runner(self, program, script, clock, shots=(), folder=None, page=None):
        """The page's run of the script (started at once, or on `page` by the
        test) ends as the runner's on the same files and shows its pictures."""
        end, expected = run_headless(program, script, clock, shots, folder)
        if page is None:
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

    def test_the_mouse_over_the_picture_changes_nothing(self):
        """rove does not read the pointer: clicks and drags with both buttons
        between the keys leave the picture as the keys alone make it, and the
        page's events are taken (and dropped) by the machine's host."""
        page = self.open(run="rove", clock=1234.5)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        for key in ["right", "right", "down"]:
            for kind, button, x in [("mousePressed", "left", 300), ("mouseMoved", "left", 350),
                                    ("mouseReleased", "left", 350), ("mousePressed", "right", 200),
                                    ("mouseReleased", "right", 200)]:
                page.call("Input.dispatchMouseEvent",
                          {"type": kind, "x": x, "y": 200, "button": button, "clickCount": 1})
            page.press(key)
        self.settle(page)
        _, expected = run_headless("rove", "right right down idle:1", 1234.5)
        self.assertSamePicture(expected["final"], page.picture(), "the picture after the keys and the mouse")
        self.assertEqual(page.evaluate("[suitePage.state, suitePage.pointerQueue.length]"), ["running", 0])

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

    def test_only_the_browsers_own_shortcuts_act_in_the_browser(self):
        page = self.open(run="rove", clock=100)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        # Whatever the page leaves to the browser, the test's own listener
        # then keeps from it (a reload would end the test).
        page.evaluate("window.seen = []; window.addEventListener('keydown', "
                      "e => { seen.push(e.defaultPrevented); e.preventDefault(); })")
        # how the key is pressed → whether the page keeps it from the browser
        cases = [
            (lambda: page.chord("a", ctrl=True), True),  # select all
            (lambda: page.chord("s", ctrl=True), True),  # save the page
            (lambda: page.chord("p", ctrl=True), True),  # print
            (lambda: page.chord("f", ctrl=True), True),  # find
            (lambda: page.press("left", alt=True), True),  # back
            (lambda: page.press("f5"), True),  # reload: rove's F5
            (lambda: page.chord("r", ctrl=True), False),
            (lambda: page.chord("t", ctrl=True), False),
            (lambda: page.press("tab", ctrl=True), False),
            (lambda: page.press("f12"), False),
        ]
        for i, (press, prevented) in enumerate(cases):
            with self.subTest(case=i):
                press()
                self.assertEqual(page.wait_for(f"seen.length > {i} && [seen[{i}]]", "the key")[0], prevented)

    def test_the_list_comes_back_out_of_fullscreen_with_enter_starting_a_program(self):
        page = self.open(run="rove", clock=100)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        page.press("enter", alt=True)
        page.wait_for("document.fullscreenElement !== null", "fullscreen")
        page.press("esc")
        page.wait_for("suitePage.state === 'list' && document.fullscreenElement === null", "the list out of fullscreen")
        self.assertEqual(page.evaluate("document.activeElement.textContent"), "rove")
        page.press("enter")
        page.wait_for("suitePage.state === 'running'", "rove started again by Enter")

    def test_the_corner_button_never_covers_the_picture(self):
        page = self.open(run="rove", clock=100)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        rects = ("(() => { const r = (id) => document.getElementById(id).getBoundingClientRect(); "
                 "const v = r('view'), b = r('bar'); return [v.left, v.top, v.right, v.bottom, "
                 "b.left, b.top, b.right, b.bottom, getComputedStyle(document.getElementById('bar')).visibility]; })()")
        # window width, height: narrow side bars, bars below, none at all
        for width, height in [(1000, 700), (1280, 873), (800, 800), (960, 680), (800, 600)]:
            with self.subTest(width=width, height=height):
                page.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                                 "deviceScaleFactor": 1, "mobile": False})
                page.wait_for(f"innerWidth === {width} && (() => {{ const v = document.getElementById('view')"
                              f".getBoundingClientRect(); return Math.abs(v.left + v.right - {width}) <= 1 "
                              f"&& Math.abs(v.top + v.bottom - {height}) <= 1; }})()", "the picture to fit")
                *edges, visibility = page.evaluate(rects)
                vl, vt, vr, vb, bl, bt, br, bb = edges
                overlaps = bl < vr and vl < br and bt < vb and vt < bb
                self.assertFalse(overlaps and visibility == "visible", f"the picture at {edges[:4]}, the bar at {edges[4:]}")
                self.assertTrue(visibility == "visible" or overlaps, "a bar hidden with room for it")
        # Where there is no room, the pointer moving over the page shows it.
        page.call("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": 400, "y": 300})
        self.assertEqual(page.wait_for("getComputedStyle(document.getElementById('bar')).visibility === 'visible' "
                                       "&& 'shown'", "the bar"), "shown")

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

    def test_control_alt_a_shows_square_pixels_and_back_without_typing(self):
        page = self.open(run="rove", clock=100)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        before = page.picture()
        size = "[document.getElementById('view').width, document.getElementById('view').height]"
        # window width, height → the picture's size in device pixels: the
        # largest whole-number enlargement, or 320 : 200 when none fits
        for width, height, expected in [(1000, 700, [960, 600]), (800, 800, [640, 400]), (300, 300, [300, 187])]:
            with self.subTest(width=width, height=height):
                page.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                                 "deviceScaleFactor": 1, "mobile": False})
                page.chord("a", ctrl=True, alt=True)
                page.wait_for(f"JSON.stringify({size}) === '{json.dumps(expected, separators=(',', ':'))}'",
                              "the square pixels")
                self.assertEqual(page.evaluate(size), expected)
                page.chord("a", ctrl=True, alt=True)
                page.wait_for(f"JSON.stringify({size}) !== '{json.dumps(expected, separators=(',', ':'))}'",
                              "4 : 3 again")
        self.settle(page)
        self.assertEqual(differences(before, page.picture()), "", "rove took a key")

    def test_escape_returns_to_the_program_list(self):
        page = self.open(run="rove", clock=100)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        page.press("esc")
        page.wait_for("suitePage.state === 'list'", "the program list")
        self.assertEqual(page.evaluate("[suitePage.lastEnd, document.getElementById('screen').hidden, "
                                       "document.getElementById('list').hidden]"),
                         ["end: normal", True, False])

    def test_a_recording_made_on_the_page_replays_in_the_runner(self):
        page = self.open(run="rove", clock=4321.5)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        page.press("right")
        page.chord("r", ctrl=True, alt=True)
        page.wait_for("document.body.classList.contains('recording')", "the recording's mark")
        for key in ["down", "down", "right"]:
            page.press(key)
        page.type("rec")
        self.settle(page)
        page.chord("r", ctrl=True, alt=True)
        page.wait_for("Object.keys(suitePage.recordings).length === 1", "the recording's download")
        name, script = page.evaluate("Object.entries(suitePage.recordings)[0]")
        self.assertRegex(name, r"^rove-\d{8}-\d{6}\.keys$")
        self.assertFalse(page.evaluate("document.body.classList.contains('recording')"))
        self.assertIn("clock:4321.50", script)
        self.assertNotIn("chr:18", script)  # Ctrl+Alt+R types nothing
        _, expected = run_headless("rove", script, 0)  # the recording's own clock reading
        self.assertSamePicture(expected["final"], page.picture(), "the replay of the page's recording")

    def test_a_pad_walks_and_its_start_is_enter(self):
        page = self.open(run="rove", clock=1234.5)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        # A standard pad of the browser's Gamepad API, pressed by the test.
        page.evaluate("window.pad = {connected: true, mapping: 'standard', axes: [0, 0, 0, 0], "
                      "buttons: Array.from({length: 17}, () => ({pressed: false}))}; "
                      "navigator.getGamepads = () => [null, window.pad]")
        for button, axis in [(15, None), (15, None), (13, None), (None, (0, 1)), (None, (1, 1)), (9, None)]:
            polls = page.evaluate("suitePage.quietPolls")
            if button is not None:
                page.evaluate(f"pad.buttons[{button}].pressed = true")
            else:
                page.evaluate(f"pad.axes[{axis[0]}] = {axis[1]}")
            page.wait_for(f"suitePage.quietPolls > {polls}", "the pad's press to be taken")
            page.evaluate("pad.buttons.forEach(b => b.pressed = false); pad.axes.fill(0)")
            self.settle(page)
        _, expected = run_headless("rove", "right right down right down enter idle:1", 1234.5)
        self.assertSamePicture(expected["final"], page.picture(), "the picture after the pad's presses")


class FiefTest(PageTest):
    # clock reading, key script, shots in it: walks, the pause screen with an
    # item readied, and the warden's question and its answer
    scripted = [
        (1000, "right right right down down shot:walk text:p idle:3 shot:pause down enter text:p", ["walk", "pause"]),
        (50000, "down down down right right right right up up right right right "
                "right right right right right right right right right down left down right right right "
                "up up up right right right right right right up shot:question chr:49 space shot:answered",
         ["question", "answered"]),
    ]

    def test_scripted_runs_on_the_demo_world_equal_the_runner(self):
        for clock, script, shots in self.scripted:
            with self.subTest(clock=clock, script=script):
                self.scripted_run_equals_runner("fief", script, clock, shots, demo_world())

    def test_an_opened_world_plays_as_in_the_runner(self):
        with tempfile.TemporaryDirectory() as work:
            world = os.path.join(work, "world")
            os.mkdir(world)
            tiny = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "tiny_world")
            subprocess.run([os.path.join(BIN, "fief-world"), "build", tiny, world], check=True, timeout=60)
            # Files copied from other systems often come with lower-case names.
            for name in os.listdir(world):
                os.rename(os.path.join(world, name), os.path.join(world, name.lower()))
            files = [os.path.join(world, n) for n in sorted(os.listdir(world))]
            script = "right right shot:pushed right"
            for how, give in [("picked", lambda page: page.set_files("#fief-files", files)),
                              ("dropped", lambda page: page.drop(files))]:
                with self.subTest(how=how):
                    page = self.open(clock=500, keys=script, idle=0)
                    give(page)
                    self.scripted_run_equals_runner("fief", script, 500, ["pushed"], world, page)

    def test_files_dropped_while_a_program_runs_change_nothing(self):
        page = self.open(run="rove", clock=100)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        before = page.picture()
        # What the browser would do with the drop (open the file in place of
        # the page) is done only when nothing prevented it.
        page.evaluate("window.drops = []; for (const kind of ['dragover', 'drop']) "
                      "window.addEventListener(kind, e => drops.push([kind, e.defaultPrevented]))")
        page.drop([os.path.join(demo_world(), n) for n in sorted(os.listdir(demo_world()))])
        self.settle(page)
        self.assertEqual(page.evaluate("drops.filter(([kind, prevented]) => !prevented)"), [])
        self.assertIn(["drop", True], page.evaluate("drops"))
        self.assertEqual(page.evaluate("[suitePage.state, document.getElementById('notice').textContent]"),
                         ["running", ""])
        self.assertEqual(differences(before, page.picture()), "")

    def test_an_incomplete_or_oversized_world_is_refused_before_fief_starts(self):
        demo = demo_world()
        with tempfile.TemporaryDirectory() as work:
            # A gigabyte of WORLD.TIL that takes no room on the disk: judged by
            # its size, before the page reads any of it.
            large = os.path.join(work, "large")
            shutil.copytree(demo, large)
            os.truncate(os.path.join(large, "WORLD.TIL"), 1 << 30)
            cases = [
                ([os.path.join(demo, n) for n in ("WORLD.PAL", "WORLD.TIL", "WORLD.000")],
                 "missing: WORLD.INV, WORLD.SCR"),
                ([os.path.join(large, n) for n in sorted(os.listdir(large))],
                 "WORLD.TIL is 1073741824 bytes, more than the 64 MiB a file the programs read may have; "
                 "nothing was opened"),
            ]
            for paths, said in cases:
                with self.subTest(said=said):
                    page = self.open()
                    page.set_files("#fief-files", paths)
                    notice = page.wait_for("document.getElementById('notice').textContent", "the notice")
                    self.assertIn(said, notice)
                    self.assertEqual(page.evaluate("suitePage.state"), "list")

    def test_a_broken_world_ends_in_the_error_report_and_a_key_returns_to_the_list(self):
        with tempfile.TemporaryDirectory() as work:
            world = os.path.join(work, "world")
            shutil.copytree(demo_world(), world)
            with open(os.path.join(world, "WORLD.000"), "r+b") as f:
                f.truncate(100)
            # A run with a picture first: none of it stays behind the report.
            page = self.open(run="rove", clock=100)
            page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
            page.press("esc")
            page.wait_for("suitePage.state === 'list'", "the program list")
            page.set_files("#fief-files", [os.path.join(world, n) for n in sorted(os.listdir(world))])
            # The report comes before the picture: it is on the page's text panel.
            text = page.wait_for("suitePage.state === 'running' && document.getElementById('terminal').textContent"
                                 ".includes('Hit any key to return to system') && "
                                 "document.getElementById('terminal').textContent", "the error report")
            self.assertIn("Input past end of file in module FIEF", text)
            self.assertEqual(page.evaluate("document.getElementById('view').getClientRects().length"), 0,
                             "the last run's picture shows")
            page.type(" ")
            page.wait_for("suitePage.state === 'list'", "the program list")
            self.assertEqual(page.evaluate("suitePage.lastEnd"), "end: error Input past end of file")

    def test_the_view_drawn_by_changed_rectangles_equals_it_drawn_whole(self):
        # fief's frames change actors and cycling colours in rectangles of
        # their own; one drawn in the wrong place, or not at all, stays on the
        # view. The smoothing along a rectangle's edge may come out a few
        # levels from the whole drawing's (the browser's clipped drawing).
        page = self.open(run="fief", clock=1000)
        page.wait_for("suitePage.quietPolls > 0", "fief's first poll")
        view = "[document.getElementById('view').width, document.getElementById('view').height]"
        # window width, height, device pixels per CSS pixel, square pixels
        for width, height, ratio, square in [(1164, 873, 1, False), (1000, 700, 1.25, False), (700, 500, 1.5, False),
                                             (1000, 700, 1, True)]:
            with self.subTest(width=width, height=height, ratio=ratio, square=square):
                page.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                                 "deviceScaleFactor": ratio, "mobile": False})
                if square:
                    page.chord("a", ctrl=True, alt=True)
                page.wait_for(f"innerWidth === {width} && {view}[1] > 0", "the window's size")
                for key in ["right", "right", "down", "8", "2"]:
                    page.type(key) if key.isdigit() else page.press(key)
                pictures = page.evaluate("suitePage.pictures")
                page.wait_for(f"suitePage.pictures > {pictures} + 10", "ten frames drawn in part")
                # Between two frames: the page's JavaScript runs one task at a time.
                drawn, whole = page.evaluate("(() => { const v = suitePage.view(); suitePage.redraw(); "
                                             "return [v, suitePage.view()]; })()")
                drawn, whole = devtools.base64.b64decode(drawn), devtools.base64.b64decode(whole)
                wrong = [i for i in range(len(whole)) if drawn[i] != whole[i]]
                w = page.evaluate(view)[0]
                worst = max((abs(drawn[i] - whole[i]) for i in wrong), default=0)
                self.assertLessEqual(worst, 16, f"{len(wrong)} bytes differ, by up to {worst}, the first at "
                                     f"{[((i // 4) % w, (i // 4) // w) for i in wrong[:3]]}")

    def test_typed_keys_walk_and_pause(self):
        page = self.open(run="fief", clock=1000)
        page.wait_for("suitePage.quietPolls > 0", "fief's first poll")
        for key in ["right", "right", "right", "down", "down"]:
            page.press(key)
        self.settle(page)
        walked = page.picture()
        page.type("p")
        self.settle(page)
        paused = page.picture()
        _, expected = run_headless("fief", "right right right down down shot:walk text:p idle:3 shot:pause", 1000,
                                   ["walk", "pause"], demo_world())
        # The actors and the colour cycling go on with the frames, which real
        # time paces; the player's cells and the pause screen's box do not.
        for what, cell in [("the start cell", (1, 1)), ("the player's cell", (4, 3))]:
            x, y = 10 * cell[0], 10 * cell[1]
            self.assertSamePicture(region(expected["walk"], x, y, 10, 10), region(walked, x, y, 10, 10), what)
        box = (60, 48, 200, 100)
        paused = without_cycling(expected["pause"], expected["pause colours"], paused)
        self.assertSamePicture(region(expected["pause"], *box), region(paused, *box), "the pause screen")
        self.assertNotEqual(region(walked, *box), region(paused, *box))


    def test_one_key_answers_the_stop_report_as_soon_as_it_is_shown(self):
        page = self.open(run="fief", clock=1000)
        page.wait_for("suitePage.quietPolls > 0", "fief's first poll")
        page.press("esc")
        page.wait_for("document.getElementById('terminal').textContent.includes('STOP in module FIEF')",
                      "the stop report")
        page.type(" ")
        page.wait_for("suitePage.state === 'list'", "the program list after one key", 10)
        self.assertEqual(page.evaluate("suitePage.lastEnd"), "end: stop")


class OwnBrowserTest(PageTest):
    """Each test in a browser of its own: a fresh profile keeps no files, and
    what the page downloads lands in self.downloads."""

    def setUp(self):
        global browser
        self.downloads = tempfile.mkdtemp(prefix="downloads-")
        self.addCleanup(shutil.rmtree, self.downloads, True)
        self.shared, browser = browser, devtools.Browser(downloads=self.downloads)
        self.addCleanup(self.restore)

    def restore(self):
        global browser
        browser.close()
        browser = self.shared


class LimnerTest(OwnBrowserTest):
    def download(self, page, name):
        """The bytes of one of limner's files as the page's download gives them."""
        path = os.path.join(self.downloads, name)
        if os.path.exists(path):
            os.remove(path)
        page.evaluate(f"document.querySelector('[data-download=\"{name}\"]').click()")
        devtools.wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0, f"the download of {name}")
        with open(path, "rb") as f:
            return f.read()

    def click_program(self, page, program):
        page.evaluate(f"[...document.querySelectorAll('#programs li > button')]"
                      f".find(b => b.textContent === {program!r}).click()")

    def start_from_list(self, page, program):
        polls = page.evaluate("suitePage.quietPolls")
        self.click_program(page, program)
        page.wait_for(f"suitePage.quietPolls > {polls}", f"{program}'s first poll")

    def plot_store_save_and_stop(self, page):
        """Colour 1 on the top-left pixel of frame 0, stored by moving to the
        next frame, saved with F1; Escape stops, and a key after the stop
        report returns to the list."""
        page.type("2 +")
        page.press("f1")
        page.press("esc")
        self.settle(page)
        page.type(" ")
        page.wait_for("suitePage.state === 'list'", "the program list")
        self.assertEqual(page.evaluate("suitePage.lastEnd"), "end: stop")

    def test_scripted_run_on_the_starter_set_equals_the_runner(self):
        self.scripted_run_equals_runner("limner", "text:2 space text:+ idle:2 shot:stored f1 idle:2 shot:saved",
                                        1000, ["stored", "saved"], starter_set())

    def test_an_uploaded_set_is_edited_as_in_the_runner(self):
        with tempfile.TemporaryDirectory() as work:
            changed = os.path.join(work, "set")
            shutil.copytree(starter_set(), changed)
            with open(os.path.join(work, "keys"), "w") as f:
                f.write("text:4 space right space text:+ f1")
            subprocess.run([os.path.join(BIN, "headless"), "limner", "--dir", changed, "--keys",
                            os.path.join(work, "keys"), "--idle", "0", "--out", work],
                           capture_output=True, timeout=60, check=True)
            self.assertNotEqual(first_pixel(os.path.join(changed, "SPRITES.NEW")), 0, "the set to upload is the starter set")
            script = "down right text:1 space"
            page = self.open(clock=200, keys=script, idle=0)
            # A set with a SPRITES.NEW larger than the tools read is refused before any of it is read.
            large = os.path.join(work, "large")
            shutil.copytree(changed, large)
            os.truncate(os.path.join(large, "SPRITES.NEW"), 70_000_000)
            page.set_files("#limner-files", [os.path.join(large, n) for n in sorted(os.listdir(large))])
            self.assertIn("SPRITES.NEW is 70000000 bytes, more than the 64 MiB a file the programs read may have",
                          page.wait_for("document.getElementById('notice').textContent", "the refusal"))
            page.set_files("#limner-files", [os.path.join(changed, n) for n in sorted(os.listdir(changed))])
            page.wait_for("document.getElementById('notice').textContent.includes('replaced')", "the upload")
            self.click_program(page, "limner")
            self.scripted_run_equals_runner("limner", script, 200, (), changed, page)

    def test_typed_keys_plot_store_and_save_into_the_stored_set(self):
        page = self.open(run="limner", clock=100)
        page.wait_for("suitePage.quietPolls > 0", "limner's first poll")
        self.plot_store_save_and_stop(page)
        sprites = self.download(page, "SPRITES.NEW")
        self.assertEqual((len(sprites), sprites[11]), (31423, 1))
        with open(os.path.join(starter_set(), "PALETTE.NEW"), "rb") as f:
            self.assertEqual(self.download(page, "PALETTE.NEW"), f.read())
        # A page opened later in the same browser finds the saved set.
        again = self.open()
        self.assertEqual(self.download(again, "SPRITES.NEW")[11], 1)

    def test_control_a_saves_without_selecting_the_page(self):
        page = self.open(run="limner", clock=100)
        page.wait_for("suitePage.quietPolls > 0", "limner's first poll")
        stores = page.evaluate("suitePage.stores")
        page.chord("a", ctrl=True)
        page.wait_for(f"suitePage.stores > {stores}", "the save")
        self.assertNotEqual(page.evaluate("getSelection().type"), "Range")

    def test_leaving_with_unsaved_work_asks_first(self):
        page = self.open(run="limner", clock=100)
        page.wait_for("suitePage.quietPolls > 0", "limner's first poll")
        page.type("2 ")
        self.settle(page)
        page.evaluate("setTimeout(() => location.reload(), 0)")
        self.assertEqual(page.wait_event("Page.javascriptDialogOpening")["params"]["type"], "beforeunload")
        page.call("Page.handleJavaScriptDialog", {"accept": False})
        self.assertEqual(page.evaluate("suitePage.state"), "running")
        # Saved, it leaves without asking.
        stores = page.evaluate("suitePage.stores")
        page.press("f1")
        page.wait_for(f"suitePage.stores > {stores}", "the save")
        page.evaluate("window.leftAlone = true; setTimeout(() => location.reload(), 0)")
        page.wait_for("typeof window.leftAlone === 'undefined' && typeof suitePage === 'object' "
                      "&& suitePage.state === 'running'", "the page again")
        self.assertFalse(any(e.get("method") == "Page.javascriptDialogOpening" for e in browser.events))

    def test_a_save_the_storage_refuses_loses_nothing(self):
        page = self.open()
        self.start_from_list(page, "limner")
        self.plot_store_save_and_stop(page)
        stored = self.download(page, "SPRITES.NEW")
        # From now on the browser's storage takes nothing.
        page.evaluate("(() => { const sync = Module.IDBFS.syncfs; Module.IDBFS.syncfs = (mount, populate, done) => "
                      "populate ? sync(mount, populate, done) : "
                      "setTimeout(() => done(new Error('the quota is used up')), 0); })()")
        self.start_from_list(page, "limner")
        page.type("22 +")
        page.press("f1")
        page.press("esc")
        self.settle(page)
        page.type(" ")
        page.wait_for("suitePage.state === 'list'", "the program list")
        self.assertIn("did not store", page.evaluate("document.getElementById('notice').textContent"))
        # The page still has the new save, the storage the set it last took whole.
        self.assertNotEqual(self.download(page, "SPRITES.NEW"), stored)
        self.assertEqual(self.download(self.open(), "SPRITES.NEW"), stored)


def read_folder(folder):
    """The files of a folder, by name."""
    files = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            files[name] = f.read()
    return files


def write_folder(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def png_chunk(kind, body):
    return len(body).to_bytes(4, "big") + kind + body + zlib.crc32(kind + body).to_bytes(4, "big")


def png_file(width, height, colour_type, rows, palette=None, interlace=0, depth=8, extra=b""):
    """A PNG of unfiltered rows of `width` samples of 8 bits (`extra`
    inflated after them; interlaced, every pixel sample 0)."""
    line = width * {2: 3, 3: 1}[colour_type]
    if interlace:
        passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
        raw = b"".join(bytes(((height - y0 + dy - 1) // dy) * (1 + (width - x0 + dx - 1) // dx * line // width))
                       for x0, y0, dx, dy in passes)
    else:
        raw = b"".join(b"\0" + rows[y * line:(y + 1) * line] for y in range(len(rows) // line)) + extra
    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes((depth, colour_type, 0, 0, interlace))
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + (png_chunk(b"PLTE", palette) if palette else b"")
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def png_rows(data, colour_types):
    """A PNG of 8 bits a sample without interlacing, of one of `colour_types`
    (3 palette, 2 RGB, 6 RGBA): its colour type, its colour map (or None) and
    its rows, unfiltered."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, palette, stream = 8, None, b""
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = (int.from_bytes(body[0:4], "big"),
                                                             int.from_bytes(body[4:8], "big"), *body[8:13])
            assert depth == 8 and colour in colour_types and interlace == 0, \
                f"depth {depth}, colour type {colour}, interlace {interlace}"
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            stream += body
        at += 12 + length
    size = {3: 1, 2: 3, 6: 4}[colour]
    stride = width * size + 1
    raw, rows, previous = zlib.decompress(stream), [], bytes(width * size)
    for y in range(height):
        kind, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for x in range(len(line)):
            left, up = line[x - size] if x >= size else 0, previous[x]
            corner = previous[x - size] if x >= size else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return colour, palette, rows


def png_palette_and_indices(data):
    """A palette PNG of 8 bits a pixel without interlacing, as mason writes
    tiles.png: its colour map and its rows of indices."""
    _, palette, rows = png_rows(data, (3,))
    return palette, b"".join(rows)


class MasonTest(OwnBrowserTest):
    """mason on the page, each test in a browser of its own (a fresh profile
    keeps no worlds), against the runner and fief-world on the same keys and
    files."""

    # The new world a copy of the demo's (D at mason's question), a pixel of
    # tile 1 painted (so tiles.png is written anew), a wall plotted on the
    # map, the world played in fief and left with Escape (its report waits
    # for a key), then saved.
    edit = ("text:d right text:p bksp enter pgdn pgdn pgdn text:]]]]] space esc "
            "right right right right right right enter home space "
            "f5 idle:20 esc idle:3 space idle:3 shot:back f2 idle:2 shot:saved")

    def listed(self, **settings):
        page = self.open(**settings)
        page.wait_for("suitePage.state === 'list'", "the program list")
        return page

    def stored_files(self, page, world):
        """The files of a stored world, by name."""
        files = page.evaluate(f"(() => {{ const dir = '/mason/' + {world!r}; return Object.fromEntries("
                              "Module.FS.readdir(dir).filter(n => !n.startsWith('.')).map(n => "
                              "[n, btoa(Array.from(Module.FS.readFile(dir + '/' + n), c => String.fromCharCode(c))"
                              ".join(''))])); })()")
        return {name: devtools.base64.b64decode(data) for name, data in files.items()}

    def worlds(self, page):
        """The worlds on the list, and the chosen one."""
        return page.evaluate("[[...document.querySelectorAll('#mason-worlds option')].map(o => o.value), "
                             "document.getElementById('mason-worlds').value]")

    def shelf_action(self, page, action, name=""):
        """A button of the worlds list pressed, with `name` typed beside it first;
        returns once the action is over."""
        page.evaluate(f"document.getElementById('mason-name').value = {name!r}; "
                      f"document.querySelector('[data-world=\"{action}\"]').click(); suitePage.worlds.done")

    def pick(self, page, paths):
        """Files picked to open as a world; returns once they are opened or refused."""
        started = page.evaluate("suitePage.worlds.started")
        page.set_files("#mason-files", paths)
        page.wait_for(f"suitePage.worlds.started > {started}", "the files to be taken")
        page.evaluate("suitePage.worlds.done")

    def notice(self, page):
        return page.evaluate("document.getElementById('notice').textContent")

    def runner_files(self, script, clock=500, folder=None):
        """The files mason leaves in a folder (new, or a copy of `folder`) under the runner, by name."""
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "keys"), "w") as f:
                f.write(script)
            world = os.path.join(work, "world")
            if folder:
                shutil.copytree(folder, world)
            else:
                os.mkdir(world)
            subprocess.run([os.path.join(BIN, "headless"), "mason", "--dir", world, "--keys",
                            os.path.join(work, "keys"), "--clock", str(clock), "--idle", "0", "--out", work],
                           capture_output=True, timeout=120, check=True)
            return read_folder(world)

    def download(self, page, name):
        path = os.path.join(self.downloads, name)
        if os.path.exists(path):
            os.remove(path)
        page.evaluate("document.querySelector('[data-world=\"download\"]').click()")
        devtools.wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0, f"the download of {name}")
        with open(path, "rb") as f:
            return f.read()

    def edited_and_left(self):
        """A page whose mason made, edited, play-tested and saved "myworld", then left."""
        page = self.open(run="mason", clock=500, keys=self.edit + " esc", idle=0)
        page.wait_for("suitePage.state === 'ended'", "mason to leave")
        self.assertEqual(page.evaluate("suitePage.lastEnd"), "end: normal")
        return page

    def plot_a_wall(self, page):
        """Typed keys: the wall at (8, 1) picked into the pen and plotted on the floor at (31, 1)."""
        for key in ["right"] * 7 + ["enter", "end"]:
            page.press(key)
        page.type(" ")
        self.settle(page)

    def test_a_tile_sheet_is_refused_or_read_on_the_page_as_by_libpng(self):
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "worlds", "demo",
                               "tiles.png"), "rb") as f:
            demo = f.read()
        palette, indices = png_palette_and_indices(demo)
        stale = bytearray(demo)
        stale[29] ^= 1  # the header's checksum
        wide = bytearray(demo)
        wide[16:20] = (20000).to_bytes(4, "big")
        sheets = [
            ("not a PNG", b"GIF89a" + bytes(64)),
            ("cut short", demo[:len(demo) // 2]),
            ("a wrong checksum", bytes(stale)),
            ("20000 pixels wide", bytes(wide)),
            ("16 x 16 pixels", png_file(16, 16, 3, bytes(256), palette)),
            ("red, green, blue", png_file(160, 160, 2, bytes(3 * 160 * 160))),
            ("no palette", png_file(160, 160, 3, indices)),
            ("a colour map of 59 entries", png_file(160, 160, 3, indices, palette[:3 * 59])),
            ("too few rows", png_file(160, 160, 3, indices[:160 * 100], palette)),
            # Far more data than the rows (64 MiB inflated from a few KiB):
            # read only as far as the rows go, as libpng reads it.
            ("data beyond its rows", png_file(160, 160, 3, indices, palette, extra=bytes(64 << 20))),
            ("interlaced", png_file(160, 160, 3, b"", palette, interlace=1)),
        ]
        script = "idle:3 shot:opened esc idle:2"
        page = self.listed(clock=500, keys=script, idle=0)
        with tempfile.TemporaryDirectory() as work:
            for what, sheet in sheets:
                with self.subTest(what):
                    source = os.path.join(work, what)
                    write_folder(source, {n: f for n, f in self.runner_files("text:d esc").items() if n.islower()})
                    write_folder(source, {"tiles.png": sheet})
                    with open(os.path.join(work, "keys"), "w") as f:
                        f.write(script)
                    done = subprocess.run([os.path.join(BIN, "headless"), "mason", "--dir", source, "--keys",
                                           os.path.join(work, "keys"), "--clock", "500", "--idle", "0", "--out", work],
                                          capture_output=True, text=True, timeout=120)
                    said = [line for line in done.stderr.splitlines() if line.startswith("mason:")]
                    self.pick(page, [os.path.join(source, n) for n in os.listdir(source)])
                    page.evaluate("document.querySelector('[data-world=\"edit\"]').click()")
                    page.wait_for("suitePage.state === 'ended'", "mason's run")
                    self.assertEqual(page.evaluate("suitePage.lastEnd"), [l for l in done.stdout.splitlines() if l][-1])
                    shown = page.evaluate("document.getElementById('terminal').textContent").splitlines()
                    self.assertEqual([line for line in shown if line.startswith("mason:")], said)
                    with open(os.path.join(work, "opened.raw"), "rb") as f:
                        self.assertSamePicture(rgba_of_raw(f.read()),
                                               devtools.base64.b64decode(page.evaluate("suitePage.shotPicture('opened')")),
                                               "the first picture")
                    page.evaluate("document.getElementById('screen').click()")
                    page.wait_for("suitePage.state === 'list'", "the list again")

    def test_an_edit_play_test_and_save_equal_the_runner(self):
        self.scripted_run_equals_runner("mason", self.edit, 500, ["back", "saved"])

    def test_a_saved_world_outlives_the_page_and_downloads_as_fief_world_packs_it(self):
        self.edited_and_left()
        expected = self.runner_files(self.edit + " esc")
        again = self.listed()
        self.assertEqual(self.worlds(again), [["myworld"], "myworld"])
        stored = self.stored_files(again, "myworld")
        self.assertEqual(sorted(stored), sorted(expected))
        # Every file as the runner wrote it but tiles.png, which the page's
        # codec compresses its own way: the same colour map and indices …
        for name in expected:
            with self.subTest(file=name):
                if name == "tiles.png":
                    self.assertEqual(png_palette_and_indices(stored[name]), png_palette_and_indices(expected[name]))
                else:
                    self.assertEqual(stored[name], expected[name])
        with tempfile.TemporaryDirectory() as work:
            world = os.path.join(work, "myworld")
            write_folder(world, stored)
            # … which libpng reads as the page's world files say.
            subprocess.run([os.path.join(BIN, "fief-world"), "build", world, os.path.join(work, "built")],
                           capture_output=True, timeout=60, check=True)
            for name in ("WORLD.PAL", "WORLD.TIL"):
                with open(os.path.join(work, "built", name), "rb") as f:
                    self.assertEqual(f.read(), expected[name], name)
            # The download holds what fief-world pack makes of the stored world, entry by entry.
            subprocess.run([os.path.join(BIN, "fief-world"), "pack", world, os.path.join(work, "tool.zip")],
                           capture_output=True, timeout=60, check=True)
            with zipfile.ZipFile(os.path.join(work, "tool.zip")) as tool, \
                    zipfile.ZipFile(io.BytesIO(self.download(again, "myworld.world.zip"))) as page:
                self.assertEqual(page.namelist(), tool.namelist())
                for entry in tool.namelist():
                    self.assertEqual(page.read(entry), tool.read(entry), entry)

    def test_the_worlds_list_makes_renames_duplicates_deletes_and_keeps_its_choice(self):
        self.edited_and_left()
        page = self.listed()
        saved = self.stored_files(page, "myworld")
        self.shelf_action(page, "duplicate", "second")
        self.assertEqual(self.worlds(page), [["myworld", "second"], "second"])
        self.assertEqual(self.stored_files(page, "second"), saved)
        self.shelf_action(page, "rename", "the copy")
        self.shelf_action(page, "new", "fresh")
        self.assertEqual(self.worlds(page), [["fresh", "myworld", "the copy"], "fresh"])
        # A new world holds no files until mason saves it: playing it, or
        # giving it as one file or as a site, says what it lacks and does not.
        built = "WORLD.PAL, WORLD.TIL, WORLD.INV, WORLD.SCR, WORLD.000"
        for action, said in (
                ("play", f'"fresh" has no world files yet ({built}): save it in mason first (F2).'),
                ("download", f'"fresh" cannot be given as one file yet (it has no tiles.png, map.txt, items.txt, '
                             f'scripts.txt, {built}): open it in mason and save it (F2) first.'),
                ("download-site", f'"fresh" has no world files yet ({built}): open it in mason and save it (F2) '
                                  'first.')):
            with self.subTest(action=action):
                self.shelf_action(page, action)
                self.assertEqual(self.notice(page), said)
                self.assertEqual(page.evaluate("suitePage.state"), "list")
        # A name that is taken, or no world's name, is refused and changes nothing.
        for name in ("myworld", "../up", ".hidden", ""):
            with self.subTest(name=name):
                page.evaluate("document.getElementById('notice').textContent = ''")
                self.shelf_action(page, "rename", name)
                self.assertNotEqual(self.notice(page), "")
                self.assertEqual(self.worlds(page), [["fresh", "myworld", "the copy"], "fresh"])
        page.evaluate("window.confirm = () => true")
        self.shelf_action(page, "delete")
        page.evaluate("const s = document.getElementById('mason-worlds'); s.value = 'the copy'; "
                      "s.dispatchEvent(new Event('change'))")
        # A save cut short by a closed page leaves its temporary file, which the next page drops.
        stores = page.evaluate("suitePage.stores")
        page.evaluate("Module.FS.writeFile('/mason/myworld/.map.txt.save-0123abcd', 'half a map')")
        page.wait_for(f"suitePage.stores > {stores}", "the storage to take the temporary file")
        # All of it as the storage keeps it.
        again = self.listed()
        self.assertEqual(again.evaluate("Module.FS.readdir('/mason/myworld').filter(n => n.includes('save-'))"), [])
        self.assertEqual(self.worlds(again), [["myworld", "the copy"], "the copy"])
        self.assertEqual(self.stored_files(again, "the copy"), saved)
        # A new world is begun by mason as the person chooses at its question:
        # here the empty world (E).
        self.shelf_action(again, "new", "begun")
        self.assertIn("mason asks", self.notice(again))
        again.evaluate("document.querySelector('[data-world=\"edit\"]').click()")
        again.wait_for("suitePage.state === 'running' && suitePage.quietPolls > 0", "mason's first poll")
        self.assertEqual(self.stored_files(again, "begun"), {})
        again.type("e")
        again.wait_for("Module.FS.readdir('/mason/begun').includes('scripts.txt')", "the new world's files")
        self.assertEqual(self.stored_files(again, "begun"), self.runner_files("text:e esc"))

    def test_worlds_opened_from_the_disk_and_played_in_fief(self):
        self.edited_and_left()
        page = self.listed()
        saved = self.stored_files(page, "myworld")
        zipped = os.path.join(self.downloads, "myworld.world.zip")
        self.download(page, "myworld.world.zip")
        with tempfile.TemporaryDirectory() as work:
            sources = {n: b for n, b in saved.items() if n.islower()}
            built = {n: b for n, b in saved.items() if n.isupper()}
            write_folder(os.path.join(work, "source"), sources)
            write_folder(os.path.join(work, "built"), built)
            with open(os.path.join(work, "bad.zip"), "wb") as f:
                f.write(b"PK\x03\x04 not a zip at all")
            # Files larger than the tools read, taking no room on the disk.
            with open(os.path.join(work, "huge.zip"), "wb") as f:
                f.truncate(1 << 30)
            write_folder(os.path.join(work, "large"), sources)
            os.truncate(os.path.join(work, "large", "tiles.png"), 70_000_000)
            opened = [
                ("a zip, named as its folder", [zipped], "myworld 2", saved),
                ("a source folder's files", [os.path.join(work, "source", n) for n in sources], "opened world", sources),
                ("the five world files", [os.path.join(work, "built", n) for n in built], "opened world 2", built),
            ]
            for what, paths, name, files in opened:
                with self.subTest(what):
                    self.pick(page, paths)
                    self.assertIn(f'"{name}" opened', self.notice(page))
                    self.assertEqual(self.worlds(page)[1], name)
                    self.assertEqual(self.stored_files(page, name), files)
            # Dropped on the worlds list, the five world files are a new world there, not a game of fief.
            shelf = page.evaluate("(() => { const e = document.querySelector('.worlds'); e.scrollIntoView(); "
                                  "const r = e.getBoundingClientRect(); return [r.left + 5, r.top + r.height / 2]; })()")
            started = page.evaluate("suitePage.worlds.started")
            page.drop([os.path.join(work, "built", n) for n in built], shelf)
            page.wait_for(f"suitePage.worlds.started > {started}", "the dropped files to be taken")
            page.evaluate("suitePage.worlds.done")
            self.assertEqual((page.evaluate("suitePage.state"), self.worlds(page)[1]), ("list", "opened world 3"))
            self.assertEqual(self.stored_files(page, "opened world 3"), built)
            page.evaluate("const s = document.getElementById('mason-worlds'); s.value = 'opened world 2'; "
                          "s.dispatchEvent(new Event('change'))")
            refused = [
                ("a broken zip", [os.path.join(work, "bad.zip")], "bad.zip"),
                ("a source without tiles.png", [os.path.join(work, "source", n) for n in sources if n != "tiles.png"],
                 "lacks tiles.png"),
                ("files of neither kind", [os.path.join(work, "source", "map.txt"), os.path.join(work, "built", "WORLD.PAL")],
                 "is neither"),
                ("a zip of a gigabyte", [os.path.join(work, "huge.zip")],
                 "huge.zip is 1073741824 bytes, more than the 64 MiB a world's zip may have. Nothing was opened."),
                ("a tiles.png of 70 MB", [os.path.join(work, "large", n) for n in sources],
                 "tiles.png is 70000000 bytes, more than the 64 MiB a file the programs read may have. "
                 "Nothing was opened."),
            ]
            for what, paths, said in refused:
                with self.subTest(what):
                    before = self.worlds(page)
                    self.pick(page, paths)
                    self.assertIn("Nothing was opened", self.notice(page))
                    self.assertIn(said, self.notice(page))
                    self.assertEqual(self.worlds(page), before)
        # The five world files played in fief (Escape, and a key for its report) …
        page.evaluate("document.querySelector('[data-world=\"play\"]').click()")
        page.wait_for("suitePage.state === 'running' && suitePage.quietPolls > 0", "fief's first poll")
        self.assertEqual(page.evaluate("[suitePage.program, document.title]"), ["fief", "fief"])
        page.press("esc")
        self.settle(page)
        page.type(" ")
        page.wait_for("suitePage.state === 'list'", "fief to leave")
        # … and opened in mason, which dumps them into a source beside them.
        page.evaluate("document.querySelector('[data-world=\"edit\"]').click()")
        page.wait_for("suitePage.state === 'running' && suitePage.quietPolls > 0", "mason's first poll")
        page.press("esc")
        page.wait_for("suitePage.state === 'list'", "mason to leave")
        self.assertEqual(sorted(self.stored_files(page, "opened world 2")),
                         sorted(["items.txt", "map.txt", "scripts.txt", "tiles.png", *built]))

    def test_world_files_older_than_their_source_are_played_only_when_asked(self):
        """After a save that wrote only the source (mason's F2 with check
        errors), "Play in fief" says that the world files are older and plays
        them only when told to; a copy keeps them older; fresh ones play at once."""
        self.edited_and_left()
        page = self.listed()
        page.evaluate("window.asked = []; window.answer = false; "
                      "window.confirm = (text) => { asked.push(text); return answer; }")

        def play(name):
            page.evaluate(f"{{ const s = document.getElementById('mason-worlds'); s.value = {name!r}; "
                          "s.dispatchEvent(new Event('change')); }")
            page.evaluate("document.querySelector('[data-world=\"play\"]').click()")
            if page.evaluate("suitePage.state") == "list":
                return False
            page.wait_for("suitePage.state === 'running' && suitePage.quietPolls > 0", "fief's first poll")
            self.assertEqual(page.evaluate("suitePage.program"), "fief")
            page.press("esc")
            self.settle(page)
            page.type(" ")
            page.wait_for("suitePage.state === 'list'", "fief to leave")
            return True

        self.assertTrue(play("myworld"))
        self.assertEqual(page.evaluate("asked"), [], "world files as new as their source")
        page.evaluate("{ const f = '/mason/myworld/map.txt'; Module.FS.writeFile(f, Module.FS.readFile(f)); "
                      "const t = Module.FS.stat(f).mtime.getTime() + 1000; Module.FS.utime(f, t, t); }")
        self.shelf_action(page, "duplicate", "the copy")
        for name in ["myworld", "the copy"]:
            with self.subTest(name):
                page.evaluate("asked.length = 0")
                self.assertFalse(play(name))
                self.assertEqual(len(page.evaluate("asked")), 1)
                self.assertIn(f'The world files of "{name}" are older than its source (map.txt changed',
                              page.evaluate("asked[0]"))
                self.assertIn(f'"{name}" was not played: its world files are older than its source',
                              self.notice(page))
        page.evaluate("window.answer = true")
        self.assertTrue(play("myworld"), "played when told to")

    def test_a_worlds_recordings_stay_with_it_on_the_page(self):
        """A zip's plays/ opened on the page are kept in the world's folder,
        go with a copy, come back in its download as fief-world packs them,
        and go when it is deleted."""
        page = self.listed()
        demo = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "worlds", "demo")
        plays = "(name) => Module.FS.analyzePath(`/mason/${name}/plays`).exists ? " \
                "Module.FS.readdir(`/mason/${name}/plays`).filter(n => n.endsWith('.keys')).sort() : []"
        with tempfile.TemporaryDirectory() as work:
            packed = os.path.join(work, "demo.zip")
            subprocess.run([os.path.join(BIN, "fief-world"), "pack", demo, packed], capture_output=True, timeout=60,
                           check=True)
            self.pick(page, [packed])
            self.assertIn('"demo" opened', self.notice(page))
            recorded = sorted(n for n in os.listdir(os.path.join(demo, "plays")) if n.endswith(".keys"))
            self.assertEqual(page.evaluate(f"({plays})('demo')"), recorded)
            self.shelf_action(page, "duplicate", "copied")
            self.assertEqual(page.evaluate(f"({plays})('copied')"), recorded)
            with zipfile.ZipFile(packed) as tool, zipfile.ZipFile(io.BytesIO(self.download(page, "copied.world.zip"))) as got:
                self.assertEqual([n.replace("copied/", "demo/", 1) for n in got.namelist()], tool.namelist())
                for entry in tool.namelist():
                    self.assertEqual(got.read(entry.replace("demo/", "copied/", 1)), tool.read(entry), entry)
        page.evaluate("window.confirm = () => true")
        self.shelf_action(page, "delete")
        self.assertEqual(self.worlds(page)[0], ["demo"])
        self.assertFalse(page.evaluate("Module.FS.analyzePath('/mason/copied').exists"))

    def test_the_mouse_plots_and_draws_in_picture_coordinates(self):
        page = self.open(run="mason", clock=500)
        page.wait_for("suitePage.quietPolls > 0", "mason's first poll")
        page.type("d")
        self.settle(page)
        rect = page.evaluate("(() => { const r = document.getElementById('view').getBoundingClientRect(); "
                             "return [r.left, r.top, r.width, r.height]; })()")

        def mouse(kind, x, y):
            page.call("Input.dispatchMouseEvent", {
                "type": kind, "button": "left", "buttons": 0 if kind == "mouseReleased" else 1, "clickCount": 1,
                "x": rect[0] + (x + 0.5) * rect[2] / WIDTH, "y": rect[1] + (y + 0.5) * rect[3] / HEIGHT})

        # A wall picked with the second button, then a stroke of it along row 3.
        page.call("Input.dispatchMouseEvent", {"type": "mousePressed", "button": "right", "buttons": 2,
                                               "clickCount": 1, "x": rect[0] + 85.5 * rect[2] / WIDTH,
                                               "y": rect[1] + 15.5 * rect[3] / HEIGHT})
        page.call("Input.dispatchMouseEvent", {"type": "mouseReleased", "button": "right", "buttons": 0,
                                               "clickCount": 1, "x": rect[0] + 85.5 * rect[2] / WIDTH,
                                               "y": rect[1] + 15.5 * rect[3] / HEIGHT})
        mouse("mousePressed", 55, 35)
        mouse("mouseMoved", 75, 35)
        mouse("mouseMoved", 95, 35)
        mouse("mouseReleased", 95, 35)
        self.settle(page)
        stores = page.evaluate("suitePage.stores")
        page.press("f2")
        page.wait_for(f"suitePage.stores > {stores}", "the save")
        expected = self.runner_files("text:d press2:85,15 release2:85,15 press:55,35 move:75,35 move:95,35 "
                                     "release:95,35 f2 idle:2")
        self.assertNotEqual(expected["map.txt"], self.runner_files("text:d f2 idle:2")["map.txt"], "the stroke changes the map")
        self.assertEqual(self.stored_files(page, "myworld")["map.txt"], expected["map.txt"])

    def test_the_script_editor_pastes_from_and_copies_to_the_browsers_clipboard(self):
        page = self.open(run="mason", clock=500)
        page.wait_for("suitePage.quietPolls > 0", "mason's first poll")
        browser.call("Browser.grantPermissions", {"origin": page.evaluate("location.origin"),
                                                  "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        page.type("ds")  # the demo's copy; its scripts.txt from the start
        self.settle(page)
        page.evaluate("navigator.clipboard.writeText('# pasted\\r\\n')")
        page.chord("v", ctrl=True)
        self.settle(page)
        # The line pasted with the text's own line end, marked and copied back out.
        page.press("up")
        page.chord("b", ctrl=True)
        page.press("down")
        page.chord("c", ctrl=True)
        self.settle(page)
        page.wait_for("navigator.clipboard.readText().then((t) => t === '# pasted\\n')", "the copy on the clipboard")
        page.press("f2")
        page.wait_for("new TextDecoder().decode(Module.FS.readFile('/mason/myworld/scripts.txt')).startsWith("
                      "'# pasted\\n# The demo')", "the save of the pasted line")

    def test_leaving_with_unsaved_changes_asks_first(self):
        page = self.open(run="mason", clock=500)
        page.wait_for("suitePage.quietPolls > 0", "mason's first poll")
        page.type("d")
        self.plot_a_wall(page)
        page.wait_for("suitePage.unsaved", "mason to tell of its unsaved change")
        page.evaluate("setTimeout(() => location.reload(), 0)")
        self.assertEqual(page.wait_event("Page.javascriptDialogOpening")["params"]["type"], "beforeunload")
        page.call("Page.handleJavaScriptDialog", {"accept": False})
        self.assertEqual(page.evaluate("suitePage.state"), "running")
        # Saved (or undone), it leaves without asking.
        page.press("f2")
        page.wait_for("!suitePage.unsaved", "mason to tell that all is saved")
        page.evaluate("window.leftAlone = true; setTimeout(() => location.reload(), 0)")
        page.wait_for("typeof window.leftAlone === 'undefined' && typeof suitePage === 'object' "
                      "&& suitePage.state === 'running'", "the page again")
        self.assertFalse(any(e.get("method") == "Page.javascriptDialogOpening" for e in browser.events))

    def test_a_browser_that_keeps_nothing_says_so_and_mason_edits_in_the_page(self):
        off = ("Object.defineProperty(window, 'indexedDB', { get() { "
               "throw new DOMException('the storage is switched off', 'SecurityError'); } })")
        page = browser.open(page_url(), first=off)
        self.addCleanup(page.call, "Page.close")
        page.wait_for("suitePage.state === 'list'", "the program list")
        self.assertIn("keeps no files for limner or mason", self.notice(page))
        page.evaluate("document.querySelector('[data-world=\"edit\"]').click()")
        page.wait_for("suitePage.state === 'running' && suitePage.quietPolls > 0", "mason's first poll")
        page.type("d")
        self.plot_a_wall(page)
        page.wait_for("suitePage.unsaved", "the change")
        page.press("f2")
        page.wait_for("!suitePage.unsaved", "the save")
        page.press("esc")
        page.wait_for("suitePage.state === 'list'", "mason to leave")
        self.assertIn("WORLD.TIL", self.stored_files(page, "myworld"))
        self.assertEqual(self.worlds(page), [["myworld"], "myworld"])

    def test_a_save_the_storage_refuses_says_so_and_the_last_stored_world_stays(self):
        self.edited_and_left()
        page = self.listed()
        stored = self.stored_files(page, "myworld")
        page.evaluate("(() => { const sync = Module.IDBFS.syncfs; Module.IDBFS.syncfs = (mount, populate, done) => "
                      "populate ? sync(mount, populate, done) : "
                      "setTimeout(() => done(new Error('the quota is used up')), 0); })()")
        page.evaluate("document.querySelector('[data-world=\"edit\"]').click()")
        page.wait_for("suitePage.state === 'running' && suitePage.quietPolls > 0", "mason's first poll")
        self.plot_a_wall(page)
        page.press("f2")
        page.wait_for("document.getElementById('status').textContent.includes('did not store')",
                      "the refusal on the screen")
        page.press("esc")
        page.wait_for("suitePage.state === 'list'", "mason to leave")
        self.assertIn("did not store", self.notice(page))
        # The page holds the new save, the storage the world it last took whole.
        self.assertNotEqual(self.stored_files(page, "myworld")["map.txt"], stored["map.txt"])
        self.assertEqual(self.stored_files(self.listed(), "myworld"), stored)


class ListTest(PageTest):
    def test_the_key_tables_give_the_keys_their_width_and_the_sentences_the_rest(self):
        page = self.open()
        page.wait_for("!document.getElementById('list').hidden", "the program list")
        # Per table: its width, the key column's, and per key cell the lines its
        # text takes and the keys it lists (broken only between two keys).
        measure = ("[...document.querySelectorAll('#keys table')].map((t) => { const cells = "
                   "[...t.querySelectorAll('td:first-child')]; const range = document.createRange(); "
                   "return [t.caption.textContent.split(' ')[0], t.getBoundingClientRect().width, "
                   "cells[0].getBoundingClientRect().width, cells.map((c) => { range.selectNodeContents(c); "
                   "const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top))); "
                   "return [c.textContent, tops.size, c.textContent.split(/, |; | \\/ /).length]; })]; })")
        for width, height in [(1164, 873), (390, 844)]:
            page.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                             "deviceScaleFactor": 1, "mobile": False})
            page.wait_for(f"innerWidth === {width}", "the new width")
            for caption, table, keys, cells in page.evaluate(measure):
                with self.subTest(width=width, table=caption):
                    # At most the width of "m and two digits 01–49", the longest key.
                    self.assertLess(keys, 0.45 * table if width > 1000 else 0.6 * table)
                    for text, lines, listed in cells:
                        self.assertLessEqual(lines, listed, f"a key of \"{text}\" is broken across lines")

    def test_each_program_has_its_essential_keys_and_the_downloads_their_own_style(self):
        page = self.open()
        lines = page.evaluate("[...document.querySelectorAll('#programs > li')].map(li => "
                              "[li.querySelector('button').textContent, li.querySelector('.keys')?.textContent])")
        self.assertEqual([name for name, _ in lines], ["fief", "limner", "rove", "mason"])
        for name, keys in lines:
            with self.subTest(program=name):
                self.assertIn("Escape", keys or "")
        self.assertIn("F1 saves", dict(lines)["limner"])
        self.assertIn("F5 plays", dict(lines)["mason"])
        self.assertEqual(page.evaluate("[document.title, document.querySelector('h1').textContent]"),
                         ["fief · limner · rove · mason"] * 2)
        self.assertTrue(page.evaluate("document.querySelector('a[href=\"#keys\"]') !== null "
                                      "&& document.getElementById('keys') !== null"))
        style = page.evaluate("(() => { const s = getComputedStyle(document.querySelector('[data-download]')); "
                              "return [s.fontSize, s.fontFamily, s.minWidth]; })()")
        self.assertEqual(style, ["12px", "monospace", "0px"])


class HeadedTest(PageTest):
    """A browser in a window on a virtual display, typed at through the X
    server: keys go through the browser's own handling, as a keyboard's do."""

    def setUp(self):
        global browser
        self.display = devtools.XDisplay()
        self.addCleanup(self.display.close)
        self.shared, browser = browser, devtools.Browser(display=self.display.name)
        self.addCleanup(self.restore)

    def restore(self):
        global browser
        browser.close()
        browser = self.shared

    def test_escape_in_fullscreen_is_the_programs(self):
        page = self.open(run="rove", clock=100)
        page.wait_for("suitePage.quietPolls > 0", "rove's first poll")
        self.display.focus_browser()
        self.display.keys("alt+Return")
        page.wait_for("document.fullscreenElement !== null", "fullscreen")
        self.display.keys("Escape")
        # rove leaves at its Escape; the page then leaves fullscreen itself.
        page.wait_for("suitePage.state === 'list' || document.fullscreenElement === null", "the Escape", 10)
        page.wait_for("suitePage.state === 'list'", "rove to leave", 5)
        self.assertEqual(page.evaluate("[suitePage.lastEnd, document.fullscreenElement]"), ["end: normal", None])


if __name__ == "__main__":
    devtools.run_tests(__doc__)
