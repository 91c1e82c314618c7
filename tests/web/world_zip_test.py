"""A world as one zip on the web page (host/web/world_zip.js): the page makes
of a world the zip `fief-world pack` makes, byte for byte, reads the tool's
zips (and other tools'), and refuses every zip the tool refuses, for the same
reason.

    world_zip_test.py SITE_DIR NATIVE_BIN_DIR [unittest options]
"""

import base64
import io
import json
import os
import random
import stat
import struct
import subprocess
import tempfile
import unittest
import warnings
import zipfile
import zlib

import devtools

SITE = BIN = None
HERE = os.path.dirname(os.path.abspath(__file__))
DEMO_SOURCE = os.path.join(HERE, "..", "..", "worlds", "demo")
server = browser = None

BUILT = ["WORLD.PAL", "WORLD.TIL", "WORLD.INV", "WORLD.SCR", "WORLD.000"]
SOURCE = ["tiles.png", "map.txt", "items.txt", "scripts.txt", "raw.txt"]


def setUpModule():
    global server, browser
    server = devtools.module_server(SITE)
    browser = devtools.module_browser()


def fief_world(*args):
    return subprocess.run([os.path.join(BIN, "fief-world"), *args], capture_output=True, text=True, timeout=60)


def read_folder(folder):
    """The files of a folder by name, and those of its plays/ as plays/NAME."""
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                files[name] = f.read()
        elif name == "plays":
            files.update({f"plays/{n}": b for n, b in read_folder(path).items()})
    return files


def packed_demo(work):
    """The demo world as `fief-world pack` makes it: the zip's bytes."""
    out = os.path.join(work, "demo.zip")
    done = fief_world("pack", DEMO_SOURCE, out)
    assert done.returncode == 0, done.stderr
    with open(out, "rb") as f:
        return f.read()


def entries_of(packed):
    """The entries of a zip as [name, bytes, unix mode] to be changed and zipped again."""
    with zipfile.ZipFile(io.BytesIO(packed)) as z:
        return [[i.filename, z.read(i), i.external_attr >> 16] for i in z.infolist()]


def make_zip(entries, stored=()):
    """A zip of [name, bytes, unix mode] entries (a plain file where the mode
    is 0), deflated but for the names in `stored`."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z, warnings.catch_warnings():
        warnings.simplefilter("ignore", UserWarning)  # a name twice is one of the fixtures
        for name, data, mode in entries:
            info = zipfile.ZipInfo(name, (1980, 1, 1, 12, 0, 0))
            info.create_system = 3
            info.external_attr = (mode or stat.S_IFREG | 0o644) << 16
            info.compress_type = zipfile.ZIP_STORED if name in stored else zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    return out.getvalue()


def patched(packed, entry, local_field, central_field, fmt, value):
    """The zip with one field of an entry's local and central headers
    rewritten (zipfile writes neither a flag nor a size it was not given)."""
    data = bytearray(packed)
    with zipfile.ZipFile(io.BytesIO(packed)) as z:
        infos = z.infolist()
        info = z.getinfo(entry)
    struct.pack_into(fmt, data, info.header_offset + local_field, value)
    central = data.rfind(b"PK\x05\x06")
    central = struct.unpack_from("<I", data, central + 16)[0]
    for i in infos:
        if i is info:
            break
        central += 46 + len(i.filename.encode()) + len(i.extra) + len(i.comment)
    struct.pack_into(fmt, data, central + central_field, value)
    return bytes(data)


def with_stream(packed, entry, stream, declared):
    """The zip with one entry's data replaced by `stream` (raw deflate),
    declaring `declared` bytes unpacked: zipped stored, then marked deflated."""
    entries = [[n, stream if n == entry else b, m] for n, b, m in entries_of(packed)]
    data = patched(make_zip(entries, stored=(entry,)), entry, 8, 10, "<H", zipfile.ZIP_DEFLATED)
    return patched(data, entry, 22, 24, "<I", declared)


# A zip's records: the local header, the central directory's entry, its end.
LOCAL = struct.Struct("<IHHHHHIIIHH")
CENTRAL = struct.Struct("<IHHHHHHIIIHHHHHII")
END = struct.Struct("<IHHHHIIH")


def relaid(packed, change, keep_offsets=False, keep_end=False):
    """The zip laid out anew after change(entries, end) altered its records:
    each entry a dict of its central record's fields ("central"), its name,
    its local record's fields ("local"), the local name and its data; the
    offsets and the end's directory fields are set to where things land,
    unless kept as change() left them."""
    end = list(END.unpack_from(packed, packed.rfind(b"PK\x05\x06")))
    entries, at = [], end[6]
    for _ in range(end[4]):
        central = list(CENTRAL.unpack_from(packed, at))
        name_at = at + CENTRAL.size
        at = name_at + central[10] + central[11] + central[12]
        local = list(LOCAL.unpack_from(packed, central[16]))
        data_at = central[16] + LOCAL.size + local[9] + local[10]
        entries.append({"central": central, "name": packed[name_at:name_at + central[10]],
                        "rest": packed[name_at + central[10]:at], "local": local,
                        "local_name": packed[central[16] + LOCAL.size:central[16] + LOCAL.size + local[9]],
                        "local_extra": packed[central[16] + LOCAL.size + local[9]:data_at],
                        "data": packed[data_at:data_at + central[8]]})
    change(entries, end)
    out = bytearray()
    for e in entries:
        if not keep_offsets:
            e["central"][16] = len(out)
        e["local"][9], e["local"][10] = len(e["local_name"]), len(e["local_extra"])
        out += LOCAL.pack(*e["local"]) + e["local_name"] + e["local_extra"] + e["data"]
    start = len(out)
    for e in entries:
        e["central"][10] = len(e["name"])
        out += CENTRAL.pack(*e["central"]) + e["name"] + e["rest"]
    if not keep_end:
        end[5], end[6] = len(out) - start, start
    return bytes(out + END.pack(*end))


def deflated(chunks):
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    return b"".join(compressor.compress(c) for c in chunks) + compressor.flush()


class WorldZipTest(unittest.TestCase):
    def setUp(self):
        self.page = browser.open(server.url)
        self.addCleanup(self.page.call, "Page.close")
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        self.work = work.name

    def page_zip(self, name, files):
        """The zip the page makes of the world `name` with `files`, or its refusal as a string."""
        given = json.dumps({n: base64.b64encode(b).decode() for n, b in files.items()})
        made = self.page.evaluate(
            f"(async () => {{ const given = {given}; const files = {{}}; "
            "for (const [n, b] of Object.entries(given)) files[n] = Uint8Array.from(atob(b), (c) => c.charCodeAt(0)); "
            f"let zip; try {{ zip = await worldZip.zipWorld({{ name: {json.dumps(name)}, files }}); }} "
            "catch (e) { return { refused: e instanceof worldZip.Refusal ? e.message : `not a refusal: ${e}` }; } "
            "let text = ''; for (const c of zip) text += String.fromCharCode(c); return btoa(text); })()")
        return made["refused"] if isinstance(made, dict) else base64.b64decode(made)

    def page_unzip(self, packed):
        """What the page reads from a zip: [name, {file: bytes}], or the refusal as a string."""
        result = self.page.evaluate(
            f"(async () => {{ const bytes = Uint8Array.from(atob('{base64.b64encode(packed).decode()}'), "
            "(c) => c.charCodeAt(0)); try { const world = await worldZip.unzipWorld(bytes); "
            "const files = {}; for (const [n, b] of Object.entries(world.files)) { let t = ''; "
            "for (const c of b) t += String.fromCharCode(c); files[n] = btoa(t); } return [world.name, files]; } "
            "catch (e) { return e instanceof worldZip.Refusal ? e.message : `not a refusal: ${e}`; } })()")
        if isinstance(result, str):
            return result
        name, files = result
        return [name, {n: base64.b64decode(b) for n, b in files.items()}]

    def tool_unpack(self, packed):
        """What `fief-world unpack` makes of a zip: the folder's files, or its error."""
        zip_path = os.path.join(self.work, "given.zip")
        with open(zip_path, "wb") as f:
            f.write(packed)
        out = tempfile.mkdtemp(dir=self.work)
        done = fief_world("unpack", zip_path, out)
        return read_folder(out) if done.returncode == 0 else done.stderr

    def test_a_zip_the_page_makes_is_the_tools_byte_for_byte(self):
        # A world whose WORLD.TIL carries bytes beyond its table: its source
        # keeps them in raw.txt, a large entry (where zlib's memory level
        # changes the stream).
        odd = os.path.join(self.work, "odd world (2)")
        self.assertEqual(fief_world("build", DEMO_SOURCE, odd).returncode, 0)
        draw = random.Random(3)
        words = [bytes(draw.choice(b"abcdefghij") for _ in range(draw.randint(2, 7))) for _ in range(500)]
        with open(os.path.join(odd, "WORLD.TIL"), "ab") as f:
            f.write(b" ".join(draw.choice(words) for _ in range(100000)))
        for name, folder in [("demo", DEMO_SOURCE), ("odd world (2)", odd)]:
            with self.subTest(name=name):
                out = os.path.join(self.work, f"{name}.zip")
                done = fief_world("pack", folder, out)
                self.assertEqual(done.returncode, 0, done.stderr)
                with open(out, "rb") as f:
                    packed = f.read()
                files = self.tool_unpack(packed)
                self.assertEqual("raw.txt" in files, name != "demo")
                # The zip's dates are local times: the same in every zone.
                for zone in ["UTC", "Pacific/Kiritimati", "America/Los_Angeles"]:
                    self.page.call("Emulation.setTimezoneOverride", {"timezoneId": zone})
                    made = self.page_zip(name, files)
                    first = next((i for i, (a, b) in enumerate(zip(made, packed)) if a != b),
                                 min(len(made), len(packed)))
                    self.assertTrue(made == packed,
                                    f"in {zone}: {len(made)} bytes against {len(packed)}, the first differing at {first}")

    def test_a_zip_the_tool_packs_is_read_by_the_page(self):
        packed = packed_demo(self.work)
        unpacked = self.tool_unpack(packed)
        self.assertEqual(self.page_unzip(packed), ["demo", unpacked])
        # So is a zip of another tool's, with the folder as an entry of its own.
        entries = [["demo/", b"", stat.S_IFDIR | 0o755], *entries_of(packed)]
        self.assertEqual(self.page_unzip(make_zip(entries)), ["demo", unpacked])

    def test_the_page_refuses_what_the_tool_refuses(self):
        packed = packed_demo(self.work)
        zeros = bytes(17 << 20)

        def changed(change):
            entries = entries_of(packed)
            change(entries)
            return make_zip(entries)

        flagged = patched(packed, "demo/items.txt", 6, 8, "<H", 0x0001)  # the encryption bit
        shorter = patched(packed, "demo/map.txt", 22, 24, "<I", 2000)  # declares less than it holds
        longer = patched(packed, "demo/map.txt", 22, 24, "<I", 4000)  # declares more
        # A stream of a gigabyte of zeros (about a megabyte deflated) declaring 1000 bytes.
        bomb = with_stream(packed, "demo/WORLD.000", deflated(bytes(1 << 20) for _ in range(1024)), 1000)
        crc = CENTRAL.unpack_from(packed, packed.find(b"PK\x01\x02"))[7]
        checksum = patched(packed, "demo/tiles.png", 14, 16, "<I", crc ^ 1)
        bzip2 = patched(packed, "demo/map.txt", 8, 10, "<H", 12)

        # Zips whose local headers and central directory tell two stories:
        # the central directory names the world's files, a local header
        # something else, or the offsets and sizes lie.
        def local(field, value, entry=1):
            return lambda e, end: e[entry]["local"].__setitem__(field, value)

        renamed = relaid(packed, lambda e, end: e[1].__setitem__("local_name", b"../../../../x"))
        redated = relaid(packed, local(4, 0))
        unsized = relaid(packed, lambda e, end: [local(f, 0)(e, end) for f in (6, 7, 8)])
        # the directory's offset pointing into the last entry, its size ten bytes beyond it
        offset_lies = relaid(packed, lambda e, end: end.__setitem__(6, end[6] - len(e[-1]["data"]) - 60), keep_end=True)
        size_lies = relaid(packed, lambda e, end: end.__setitem__(5, end[5] + 10), keep_end=True)
        # map.txt's entry pointing at the local header of the entry before it
        laid = relaid(packed, lambda e, end: None)
        entry_offset_lies = relaid(laid, lambda e, end: e[1]["central"].__setitem__(16, e[0]["central"][16]),
                                   keep_offsets=True)
        not_a_zip = "not a zip a world can come from"
        cases = [
            ("a name with ..", changed(lambda e: e.append(["demo/../map.txt", b"x", 0])), "leads out of its folder"),
            ("a .. behind backslashes", changed(lambda e: e[1].__setitem__(0, "demo\\..\\..\\map.txt")),
             "leads out of its folder"),
            ("an absolute path", changed(lambda e: e.append(["/tmp/demo/map.txt", b"x", 0])), "is an absolute path"),
            ("a drive", changed(lambda e: e.append(["C:/demo/map.txt", b"x", 0])), "is an absolute path"),
            ("a symbolic link", changed(lambda e: e[1].__setitem__(2, stat.S_IFLNK | 0o777)), "is a link"),
            ("a device", changed(lambda e: e[1].__setitem__(2, stat.S_IFCHR | 0o644)), "is not a regular file"),
            ("a missing file", changed(lambda e: e.pop(2)), "has no demo/items.txt"),
            ("a missing built file", changed(lambda e: e.remove(next(x for x in e if x[0] == "demo/WORLD.000"))),
             "has no demo/WORLD.000"),
            ("an extra file", changed(lambda e: e.append(["demo/notes.txt", b"x", 0])), "is none of a world's files"),
            ("a file in a subfolder", changed(lambda e: e[0].__setitem__(0, "demo/sub/tiles.png")),
             "is none of a world's files"),
            ("a file at the top", changed(lambda e: e[4].__setitem__(0, "WORLD.PAL")), "lies outside a folder"),
            ("a second folder", changed(lambda e: e[3].__setitem__(0, "other/scripts.txt")),
             "lies outside the world's folder"),
            ("a hidden folder", changed(lambda e: [x.__setitem__(0, "." + x[0]) for x in e]), "starts with a dot"),
            ("a file twice", changed(lambda e: e.append(["demo/map.txt", b"a second map", 0])),
             '"demo/map.txt" is there twice'),
            ("too many entries", changed(lambda e: e.extend([f"demo/plays/{i}.keys", b"", 0] for i in range(68))),
             "holds more than 76 entries; a world has at most 76"),
            ("too many recordings", changed(lambda e: e.extend([f"demo/plays/{i}.keys", b"", 0] for i in range(63))),
             "recordings; a world has at most 64"),
            ("a recording not named .keys", changed(lambda e: e.append(["demo/plays/notes.txt", b"x", 0])),
             "is none of a world's files"),
            ("a recording deeper down", changed(lambda e: e.append(["demo/plays/old/a.keys", b"x", 0])),
             "is none of a world's files"),
            ("another method", bzip2,
             '"demo/map.txt" is compressed by method 12; a world\'s zip holds its files stored or deflated'),
            ("an encrypted file", flagged, "is encrypted"),
            ("a file too large", changed(lambda e: e[-1].__setitem__(1, zeros)), "a world's file may have"),
            ("a world too large", changed(lambda e: [x.__setitem__(1, bytes(6 << 20)) for x in e]),
             "a world may have"),
            ("a stream longer than declared", shorter, "holds more than the 2000 bytes it declares"),
            ("a stream shorter than declared", longer, "holds fewer than the 4000 bytes it declares"),
            ("a bomb declaring little", bomb, "holds more than the 1000 bytes it declares"),
            ("a checksum that does not match", checksum,
             '"demo/tiles.png" does not match its checksum (CRC-32): the zip is damaged'),
            ("a local header of another name", renamed, not_a_zip),
            ("a local header of another date", redated, not_a_zip),
            ("a local header without its sizes", unsized, not_a_zip),
            ("the directory's offset lies", offset_lies, not_a_zip),
            ("the directory's size lies", size_lies, not_a_zip),
            ("an entry's offset lies", entry_offset_lies, not_a_zip),
            ("bytes before the zip", b"MZ" + bytes(98) + packed, not_a_zip),
            ("bytes after the zip", packed + b"junk", not_a_zip),
            ("no zip", b"PK\x03\x04 is how a zip begins, not all of one", "not a zip a world can come from"),
            ("a zip cut short", packed[:len(packed) // 2], "not a zip a world can come from"),
        ]
        for what, zip_bytes, why in cases:
            page_why, tool_why = why if isinstance(why, tuple) else (why, why)
            with self.subTest(what):
                page, tool = self.page_unzip(zip_bytes), self.tool_unpack(zip_bytes)
                self.assertIn(page_why, page if isinstance(page, str) else "(read)")
                self.assertIn(tool_why, tool if isinstance(tool, str) else "(unpacked)")

    def test_a_damaged_zip_is_refused_or_gives_back_the_world_unchanged(self):
        """Bytes changed at random, most in the headers: whatever the page
        accepts holds the world's files as they were (every entry's checksum
        is checked), and the tool accepts it too; whatever the tool accepts
        holds them as well. The page alone holds a local header to its entry's
        flags, so it may refuse what the tool reads."""
        packed = packed_demo(self.work)
        world = self.tool_unpack(packed)
        draw = random.Random(25)
        accepted = 0
        for trial in range(150):
            damaged = bytearray(packed)
            for _ in range(draw.randint(1, 3)):
                at = len(packed) - 1 - draw.randrange(700) if draw.random() < 0.6 else draw.randrange(len(packed))
                damaged[at] = draw.randrange(256)
            with self.subTest(trial=trial):
                read = self.page_unzip(bytes(damaged))
                unpacked = self.tool_unpack(bytes(damaged))
                if not isinstance(read, str):
                    accepted += 1
                    self.assertEqual(read[1], world)
                    self.assertNotIsInstance(unpacked, str, "the page reads what the tool refuses")
                if not isinstance(unpacked, str):
                    self.assertEqual(unpacked, world)
        self.assertGreater(accepted, 0, "no damage the page reads past (the trials test nothing)")

    def test_the_page_refuses_to_zip_what_is_not_a_world(self):
        files = {n: b"x" for n in SOURCE[:4] + BUILT}
        # world name, files, refusal
        cases = [
            ("", files, "a world needs a name"),
            ("..", files, "starts with a dot"),
            ("a/b", files, "is not a world's name"),
            ("caf\u00e9", files, "is not a world's name"),
            ("x" * 65, files, "longer than 64 characters"),
            ("demo", {**files, "notes.txt": b"x"}, "is not one of a world's files"),
            ("demo", {**files, "plays/notes.txt": b"x"}, "is not one of a world's files"),
            ("demo", {**files, "plays/.hidden.keys": b"x"}, "is not one of a world's files"),
            ("demo", {n: b for n, b in files.items() if n != "map.txt"}, "has no map.txt"),
            ("demo", {n: b for n, b in files.items() if n != "WORLD.SCR"}, "has no WORLD.SCR"),
        ]
        for name, given, why in cases:
            with self.subTest(name=name, why=why):
                self.assertIn(why, self.page_zip(name, given))


if __name__ == "__main__":
    devtools.run_tests(__doc__)
