// Reading world sources: what each file means, and every fault refused with
// the file, the line and what is wrong.
#include <gtest/gtest.h>
#include <zlib.h>

#include "fief/source/findings.h"
#include "fief/source/source_text.h"
#include "fief/source/tile_sheet.h"
#include "fief/world_format.h"
#include "world_source_fixture.h"

namespace {

using namespace world_testing;

// Sources with one altered file are read, and the model or the messages that come out are compared
// with what is expected. Reading has two forms: errorOf uses the one that throws and gives a
// single message, while errorsOf uses the one that collects findings and goes on. Most tests start
// from the plain world's own source, so that the altered file is the only thing wrong. The last
// part leaves the text files for the tile sheet and builds PNG files by hand.
std::string errorOf(const SourceFiles& files) {
    try {
        parseSource(files);
    } catch (const SourceError& e) {
        return e.what();
    }
    return "no error";
}

TEST(WorldSource, ComponentsSurviveSixToEightToSixBits) {
    // All 64 values must return unchanged, or colours would drift each time a palette is dumped
    // and built.
    for (int v = 0; v < 64; ++v) EXPECT_EQ(narrowComponent(widenComponent(v)), v) << v;
    EXPECT_EQ(widenComponent(63), 255);
    EXPECT_EQ(widenComponent(1), 4);  // round(255 / 63) = round(4.05)
    // 2 × 63 / 255 is 0.49 and rounds down, while 3 × 63 / 255 is 0.74 and rounds up.
    EXPECT_EQ(narrowComponent(2), 0);
    EXPECT_EQ(narrowComponent(3), 1);  // round(0.74)
}

TEST(WorldSource, AssemblyGivesTheByteCode) {
    const std::string source =
        "define door 5   # a name\n"
        "script 3\n"
        "    label door\n"
        "    setCell 1 2 pushable 14 door 0\n"
        "    showText \"Hi \\\"you\\\"\"\n"
        "    byte 0 255\n"
        "    goToLabel bump\n";
    const WorldModel w = parseSource(withFile(WorldModel(), "scripts.txt", source));
    // The name door gives 5 both as a label and as an operand, and pushable stands for the number
    // of that cell kind. A setCell is followed by six operands.
    Bytes expected = {fief::label, 5, fief::setCell, 1, 2, fief::pushable, 14, 5, 0, fief::showText};
    const std::string text = "Hi \"you\"";
    expected.insert(expected.end(), text.begin(), text.end());
    // The text has 8 bytes once its escapes are resolved, so 22 blanks fill it up to the 30 that
    // showText takes.
    expected.resize(expected.size() + 30 - text.size(), ' ');
    // The byte line puts its values in as they are, with no operation code before them. The name
    // bump is known without a define and stands for 1.
    expected.insert(expected.end(), {0, 255, fief::goToLabel, 1});
    EXPECT_EQ(w.scripts[3], expected);
}

TEST(WorldSource, LegendAndGridGiveTheMap) {
    WorldModel w = plainWorld();
    SourceFiles files = emitSource(w);
    std::string map = textOf(files["map.txt"]);
    // Walls become "W", so that "#", which looks like a comment, and the quote can be legend characters.
    for (size_t i = map.find("legend\n"); i < map.size(); ++i)
        if (map[i] == '#') map[i] = 'W';
    // This must follow the loop above, which would turn the new "#" into a "W" as well. A "#"
    // inside quotes is a legend character; the one after the numbers starts a comment.
    map.replace(map.find("legend\n"), 7, "legend\n\"\\\"\" conveyor 7 -1 0  # belt\n\"#\" 12 3 4 5\n");
    // A grid line has 34 characters and a line end, so 35 bytes. The first line is row -1, which
    // makes row 2 the fourth, three lines further on.
    const size_t row = map.find("grid\n") + 5 + 35 * 3;  // grid line of row 2
    // The first character is column -1, so offset 4 is column 3 and offset 5 is column 4.
    map[row + 4] = '"';
    map[row + 5] = '#';
    files["map.txt"] = bytesOf(map);
    const WorldModel back = parseSource(files);
    EXPECT_EQ(cellAt(back.map, 3, 2), (Cell{fief::conveyor, 7, -1, 0}));
    EXPECT_EQ(cellAt(back.map, 4, 2), (Cell{12, 3, 4, 5}));
    // The neighbour to the right was not edited and must still be what the plain world has there.
    EXPECT_EQ(cellAt(back.map, 5, 2), cellAt(w.map, 5, 2));
}

struct Fault {
    std::string file;
    std::string text;
    std::string message;  // the whole message, or its start when it ends in "…"
};

const Fault faults[] = {
    {"scripts.txt", "script 1\n    stepUp 3\n", "scripts.txt:2: stepUp takes 0 operands, not 1"},
    {"scripts.txt", "script 1\n\n    jump 3\n", "scripts.txt:3: unknown operation \"jump\""},
    {"scripts.txt", "script 1\n    goToLabel nowhere\n", "scripts.txt:2: \"nowhere\" is not defined"},
    {"scripts.txt", "script 1\n    setItem 3 256\n", "scripts.txt:2: \"256\" is not a number 0 … 255"},
    {"scripts.txt", "stepUp\n", "scripts.txt:1: \"stepUp\" outside a script (start one with \"script N\")"},
    {"scripts.txt", "script 256\n", "scripts.txt:1: \"256\" is not a script number 0 … 255"},
    {"scripts.txt", "script 4\nscript 4\n", "scripts.txt:2: script 4 already began on line 1"},
    {"scripts.txt", "script 4\n  showText \"0123456789012345678901234567890\"\n",
     "scripts.txt:2: the text has 31 bytes; a dialogue line holds 30"},
    {"scripts.txt", "script 4\n  showText 12\n", "scripts.txt:2: showText takes one quoted text"},
    {"scripts.txt", "script 4\n  showText \"open\n", "scripts.txt:2: the quoted text has no closing \""},
    {"scripts.txt", "script 4\n  showText \"\\q\"\n",
     "scripts.txt:2: unknown escape in a quoted text (use \\\", \\\\ or \\xNN)"},
    {"scripts.txt", "define bump 4\n", "scripts.txt:1: \"bump\" is already a name"},
    {"scripts.txt", "define x x\n", "scripts.txt:1: \"x\" is not defined"},
    {"items.txt", "3 20\n# a comment\n3 21\n", "items.txt:3: item 3 is already on line 1"},
    {"items.txt", "300 1\n", "items.txt:1: \"300\" is not an item number 0 … 255"},
    {"items.txt", "5\n", "items.txt:1: a line is ITEM TILE"},
    {"raw.txt", "palette 768 1\n", "raw.txt:1: \"768\" is not a number 0 … 767"},
    {"raw.txt", "script 1 length 100\n", "raw.txt:1: \"100\" is not a number 32768 … 65535"},
    {"raw.txt", "script 1 length 40000\n",
     "raw.txt:1: script 1 has a length field of 32768 or more, so it must be empty"},
    {"raw.txt", "image WORLD.XYZ length 3\n",
     "raw.txt:1: \"WORLD.XYZ\" is not WORLD.PAL, WORLD.TIL, WORLD.INV or WORLD.000"},
    {"raw.txt", "image WORLD.PAL trailing 1\n", "raw.txt:1: \"1\" is not a byte of two hexadecimal digits"},
    {"raw.txt", "scripts size 99999\n",
     "raw.txt: scripts size: WORLD.SCR can only be cut short, and then has no trailing bytes"},
    {"raw.txt", "frobnicate\n", "raw.txt:1: unknown raw part \"frobnicate\""},
};

TEST(WorldSource, FaultsNameTheFileAndTheLine) {
    for (const Fault& f : faults) {
        const std::string got = errorOf(withFile(plainWorld(), f.file, f.text));
        // The mark "…" takes three bytes in UTF-8, which is why three are cut off before the start
        // is compared.
        if (f.message.ends_with("…"))
            EXPECT_TRUE(got.starts_with(f.message.substr(0, f.message.size() - 3))) << got;
        else
            EXPECT_EQ(got, f.message) << f.text;
    }
}

// Edits of the map that break it, each with its message.
TEST(WorldSource, MapFaultsNameTheLine) {
    const std::string good = textOf(emitSource(plainWorld())["map.txt"]);
    // Both offsets point just past the heading's line end, at the first legend entry and the first
    // character of the grid.
    const size_t legend = good.find("legend\n") + 7, grid = good.find("grid\n") + 5;
    // Line numbers start at 1, so the number of line ends before the grid plus one is the line of
    // its first row.
    const int gridLine = int(std::count(good.begin(), good.begin() + grid, '\n')) + 1;
    const int legendLine = int(std::count(good.begin(), good.begin() + legend, '\n')) + 1;
    struct Edit {
        std::string map, message;
    };
    // Each edit is cut together from the good map. Columns in messages count from 1, so offset 3
    // is column 4. For the missing row, the search finds the last "#" but one, and going back 33
    // more drops the 35 bytes of the last line and the line end before it.
    const Edit edits[] = {
        {good.substr(0, grid + 3) + "Z" + good.substr(grid + 4),
         "map.txt:" + std::to_string(gridLine) + ": column 4: the character \"Z\" is not in the legend"},
        {good.substr(0, grid + 3) + good.substr(grid + 4),
         "map.txt:" + std::to_string(gridLine) + ": a grid line has 33 characters, not 34 (columns -1 to 32)"},
        {good.substr(0, good.rfind('#', good.size() - 3) - 33), "map.txt: the grid has 21 lines, not 22"},
        {good.substr(0, legend) + "\"q\" lava 1 0 0\n" + good.substr(legend),
         "map.txt:" + std::to_string(legendLine) + ": unknown cell kind \"lava\""},
        {good.substr(0, legend) + "\"qq\" floor 1 0 0\n" + good.substr(legend), "map.txt:…"},
        {good.substr(0, legend) + "\"q\" floor 1 0\n" + good.substr(legend), "map.txt:…"},
        {good.substr(0, legend) + "\"q\" floor 1 0 70000\n" + good.substr(legend), "map.txt:…"},
        {"grid\n", "map.txt: the grid has 0 lines, not 22"},
        {good + "more\n", "map.txt:" + std::to_string(gridLine + 22) + ": text after the grid's 22 lines"},
        {"", "map.txt: no grid (a line \"grid\", then 22 lines of 34 characters)"},
    };
    for (const Edit& e : edits) {
        // A fresh source for each edit, so that only map.txt differs from the plain world.
        SourceFiles files = emitSource(plainWorld());
        files["map.txt"] = bytesOf(e.map);
        const std::string got = errorOf(files);
        // Where the expected message ends in "…", just the file's name is checked and the wording
        // is left open.
        if (e.message.ends_with("…"))
            EXPECT_TRUE(got.starts_with("map.txt:")) << got;
        else
            EXPECT_EQ(got, e.message);
    }
}

std::vector<std::string> errorsOf(const SourceFiles& files) {
    std::vector<Finding> errors;
    // With a list to fill, parseSource adds each fault to it instead of stopping at the first by
    // throwing.
    parseSource(files, nullptr, errors);
    std::vector<std::string> lines;
    for (const Finding& f : errors) lines.push_back(formatFinding(f));
    return lines;
}

// One pass lists every fault, each once: the reading goes on at the next line,
// and what a faulty line defines (a name, a script, a legend character) stays
// quiet where it is used.
TEST(WorldSource, EveryFaultIsListedOnceInOnePass) {
    struct Source {
        std::string file, text;
        std::vector<std::string> errors;
    };
    const std::string good = textOf(emitSource(plainWorld())["map.txt"]);
    const size_t legend = good.find("legend\n") + 7, grid = good.find("grid\n") + 5;
    const int legendLine = int(std::count(good.begin(), good.begin() + legend, '\n')) + 1;
    // The second 1 is for the faulty legend line added below, which moves the grid down by one
    // line.
    const int gridLine = int(std::count(good.begin(), good.begin() + grid, '\n')) + 1 + 1;  // after the new line
    std::string map = good.substr(0, legend) + "\"q\" lava 1 0 0\n" + good.substr(legend);
    // One grid line past the start of the grid, so this is row 0, the second line.
    const size_t row1 = map.find("grid\n") + 5 + 35;
    // The "q" belongs to the faulty legend line and must stay quiet. The "Z" is in no legend and
    // is used three times in two rows, but only its first use, in column 5, may be listed.
    map[row1 + 3] = 'q', map[row1 + 4] = 'Z', map[row1 + 5] = 'Z';  // row 0
    map[row1 + 35 + 3] = 'q', map[row1 + 35 + 4] = 'Z';             // row 1
    // Takes one character from the line two below row 0. That is the fourth grid line, hence
    // gridLine + 3 in the message.
    map.erase(row1 + 35 * 2 + 3, 1);                                // row 2 one short
    // In the first source the bad define keeps "setItem x 5" quiet, and the bad script number does
    // the same for the stepUp under it. In the second, two lines stand outside a script but only
    // the first is reported.
    const Source sources[] = {
        {"scripts.txt",
         "define x 300\n"
         "script 1\n"
         "    setItem x 5\n"
         "    stepUp 4\n"
         "    jump\n"
         "script 300\n"
         "    stepUp\n"
         "script 2\n"
         "    stepUp\n",
         {"scripts.txt:1: error: \"300\" is not a number 0 … 255",
          "scripts.txt:4: error: stepUp takes 0 operands, not 1", "scripts.txt:5: error: unknown operation \"jump\"",
          "scripts.txt:6: error: \"300\" is not a script number 0 … 255"}},
        {"scripts.txt",
         "stepUp\nstepDown\nscript 1\n    label 1\n    goToLabel 1\n",
         {"scripts.txt:1: error: \"stepUp\" outside a script (start one with \"script N\")"}},
        {"map.txt",
         map,
         {"map.txt:" + std::to_string(legendLine) + ": error: unknown cell kind \"lava\"",
          "map.txt:" + std::to_string(gridLine + 1) + ": error: column 5: the character \"Z\" is not in the legend",
          "map.txt:" + std::to_string(gridLine + 3) +
              ": error: a grid line has 33 characters, not 34 (columns -1 to 32)"}},
        {"items.txt",
         "1 30\nx 1\n2\n300 1\n",
         {"items.txt:2: error: \"x\" is not an item number 0 … 255", "items.txt:3: error: a line is ITEM TILE",
          "items.txt:4: error: \"300\" is not an item number 0 … 255"}},
    };
    for (const Source& source : sources)
        EXPECT_EQ(errorsOf(withFile(plainWorld(), source.file, source.text)), source.errors) << source.text;
}

TEST(WorldSource, AFileThatKeepsFailingIsGivenUpWithANote) {
    std::string items;
    // 150 faulty lines are more than the limit of 100, so the last 50 must leave no trace in the
    // list.
    for (int i = 0; i < 150; ++i) items += "bad line\n";
    const std::vector<std::string> errors = errorsOf(withFile(plainWorld(), "items.txt", items));
    // This has to stop the test on failure, as the lines below would otherwise read past the end
    // of a shorter list.
    ASSERT_EQ(errors.size(), size_t(FileErrors::maxErrors) + 1);
    EXPECT_EQ(errors[99], "items.txt:100: error: \"bad\" is not an item number 0 … 255");
    EXPECT_EQ(errors[100], "items.txt: error: more than 100 errors; the rest of the file is not read");
}

// Input quoted in a message is cut short and shows control bytes escaped, so a
// hostile token neither floods nor drives the terminal.
TEST(WorldSource, QuotedInputIsShortAndEscaped) {
    // The token starts with an escape sequence that clears a terminal and goes on for 100000
    // letters, so it needs both the escaping and the cut.
    const std::string token = "\x1b[2J" + std::string(100000, 'a');
    EXPECT_EQ(errorsOf(withFile(plainWorld(), "scripts.txt", "script 1\n    " + token + "\n")),
              std::vector<std::string>{"scripts.txt:2: error: unknown operation \"\\x1b[2Jaaaaaaaaaaaaaaaaaaaa…\""});
    // The tab becomes \x09, while the quote and the backslash get a backslash in front, as in the
    // quoted texts of the sources.
    EXPECT_EQ(shown("a\tb\"c\\"), "\"a\\x09b\\\"c\\\\\"");
}

// The reading of a script stops at its limit: what follows on the line and in
// the script is not read (here a fault that would otherwise be listed).
TEST(WorldSource, AScriptStopsAtItsLimit) {
    std::string line = "    byte";
    // Ten values more than a script may hold, so the limit is reached within this one line and
    // before the word "bad".
    for (int i = 0; i < maxScriptLength + 10; ++i) line += " 1";
    // The first "jump" is in the script that was given up and stays quiet. The second is in script
    // 2 and must be reported, so reading starts again with the next script.
    const std::string source = "script 1\n" + line + " bad\n    jump\nscript 2\n    jump\n";
    EXPECT_EQ(errorsOf(withFile(plainWorld(), "scripts.txt", source)),
              (std::vector<std::string>{"scripts.txt:2: error: the script is longer than 32767 bytes",
                                        "scripts.txt:5: error: unknown operation \"jump\""}));
}

TEST(WorldSource, TileSheetFaults) {
    SourceFiles files = emitSource(plainWorld());
    files.erase("tiles.png");
    EXPECT_EQ(errorOf(files), "tiles.png: missing from the world source");
    files["tiles.png"] = bytesOf("not a picture at all");
    EXPECT_EQ(errorOf(files), "tiles.png: not a PNG file");
    Bytes png = emitSource(plainWorld())["tiles.png"];
    // Half of the file still begins with a valid PNG signature, so it gets past the check for "not
    // a PNG file" and fails later, in the reading itself.
    png.resize(png.size() / 2);
    files["tiles.png"] = png;
    // Only the start is compared, as the rest of the message depends on what stopped the reading.
    EXPECT_TRUE(errorOf(files).starts_with("tiles.png: cannot read the PNG: ")) << errorOf(files);
}

// An indexed PNG written byte by byte, every pixel `index`: libpng writes no
// index beyond the colour map, but other programs may.
Bytes plainIndexedPng(int side, const std::vector<uint8_t>& colourMap, uint8_t index) {
    // The eight bytes with which each PNG file begins.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // PNG numbers are written with the highest byte first, unlike the words in the world files.
    auto word = [&](uint32_t w) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(w >> shift));
    };
    auto chunk = [&](const char* type, const Bytes& data) {
        // The length counts only the data, but the checksum at the end covers the four letters of
        // the type as well.
        word(uint32_t(data.size()));
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        png.insert(png.end(), typed.begin(), typed.end());
        word(uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
    };
    // The side is given in two bytes, so 160 becomes 0 and 160, and the upper two bytes of each
    // size field stay zero.
    const uint8_t high = uint8_t(side >> 8), low = uint8_t(side);
    const Bytes header = {0, 0, high, low, 0, 0, high, low, 8, 3, 0, 0, 0};  // width, height; 8 bits, indexed
    Bytes rows;
    for (int y = 0; y < side; ++y) {
        // Each row starts with a filter byte; 0 means that the pixels follow as they are.
        rows.push_back(0);
        rows.insert(rows.end(), size_t(side), index);
    }
    // compressBound gives the largest size the packed rows can have. compress then puts the true
    // size in packedSize, and the buffer is cut to it.
    Bytes packed(compressBound(uLong(rows.size())));
    uLongf packedSize = uLongf(packed.size());
    compress(packed.data(), &packedSize, rows.data(), uLong(rows.size()));
    packed.resize(packedSize);
    chunk("IHDR", header);
    // The colour map has to come before the pixel data. It takes three bytes for each colour, so
    // the six bytes used below make two entries.
    chunk("PLTE", colourMap);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return png;
}

// The colour map is given back only from a sheet whose every pixel names an
// entry of it; the first that does not is named.
TEST(WorldSource, AColourMapComesOnlyFromASheetThatHoldsItsIndices) {
    // Two colours have the numbers 0 and 1, so 250 lies far outside the map, and so does every
    // pixel of the sheet.
    const Bytes before = plainIndexedPng(160, {0, 0, 0, 255, 0, 0}, 250);
    try {
        restoreColourMap(before, before, "before.png", "edited.png");
        // Reached only if nothing was thrown; without it the test would pass when the bad sheet is
        // accepted.
        ADD_FAILURE() << "a pixel beyond the colour map was taken";
    } catch (const SourceError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "before.png: pixel (0, 0) of tile 0 names colour 250, which its colour map of 2 entries lacks");
    }
    // Index 1 is the last of the two entries, so this sheet lies just inside the limit.
    const Bytes held = plainIndexedPng(160, {0, 0, 0, 255, 0, 0}, 1);
    // The result is decoded again, which shows that it is a readable PNG and that both the map's
    // size and the pixel numbers came through.
    const TileSheet restored = decodeTileSheet(restoreColourMap(held, held, "before.png", "edited.png"), "out.png");
    EXPECT_EQ(restored.paletteEntries, 2);
    EXPECT_EQ(restored.pixels[0], 1);
}

}  // namespace
