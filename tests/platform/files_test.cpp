// Memory images, text record files, one-byte records, file names and safe saves,
// each test in a fresh temporary working directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

namespace fs = std::filesystem;
using platform::MachineError;
using testing_support::errorOf;
using testing_support::failureOf;
using platform::Text;
using Bytes = std::vector<uint8_t>;

// Names are relative here, so the helpers and the machine meet in the same scratch directory as
// long as it stays the working directory. The machine is built on a reference to the host, so the
// host has to be declared before it and outlive it.
struct FilesTest : ::testing::Test {
    testing_support::ScratchDirectory scratch;  // first in, last out: the machine's files go before it
    testing_support::TestHost host;
    platform::Machine m{host, "TEST    "};

    // The stream is a temporary, so it is flushed and closed by the end of the statement and the
    // next line can already read the file. An existing file is emptied first. A plain literal is
    // cut at its first zero byte, so contents with zeros need a string built with its length.
    static void write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Stream buffer iterators skip no blanks and binary mode translates nothing, so line ends come
    // back byte for byte. A missing file reads as an empty string; tests that care whether a file
    // exists use listing.
    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Bare names of files, links and folders, not looking inside folders. Comparing the whole set
    // also shows up a temporary file that a save left behind. The set sorts by byte value, so
    // upper case comes before lower.
    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(scratch.path())) names.insert(entry.path().filename());
        return names;
    }
};

// A seven-byte header, the mark and then three words with the low byte first, followed by the
// body: segment 0x1234 becomes 34 12. The length is passed apart from the body and not checked
// against it, which lets tests build files whose header lies.
std::string image(uint8_t mark, uint16_t segment, uint16_t offset, uint16_t length, const std::string& body) {
    std::string bytes{char(mark),        char(segment & 0xFF), char(segment >> 8), char(offset & 0xFF),
                      char(offset >> 8), char(length & 0xFF),  char(length >> 8)};
    return bytes + body;
}

// --- memory images

TEST_F(FilesTest, SaveWritesHeaderAndTheBytesAtTheOffset) {
    Bytes table{9, 9, 9, 9, 1, 2, 3, 9};  // the table starts at offset 50 of the segment
    m.setMemorySegment(0x1234, table, 50);
    // Offsets count from the segment, not from the table: 54 - 50 = 4, so the save starts at
    // table[4] and takes 1, 2, 3.
    m.saveMemoryImage("SPRITES.NEW", 54, 3);
    // Offset 54 is 36 00 and length 3 is 03 00. The explicit size of 10, seven header bytes and
    // three of data, keeps the string from ending at the first zero byte.
    EXPECT_EQ(read("SPRITES.NEW"), std::string("\xFD\x34\x12\x36\x00\x03\x00\x01\x02\x03", 10));
    EXPECT_EQ(listing(), std::set<std::string>{"SPRITES.NEW"});
}

TEST_F(FilesTest, SaveOutsideTheSelectedTableIsRefused) {
    Bytes table(10);
    m.setMemorySegment(1, table, 50);
    // The table covers offsets 50 to 59. The ranges start one byte early, run one byte past the
    // end from its first byte, do the same from its last byte, and start far behind it, where
    // 65535 + 2 would wrap round to 1 in 16 bits.
    for (const auto& range : {std::pair<uint16_t, uint16_t>{49, 1}, {50, 11}, {59, 2}, {65535, 2}}) {
        EXPECT_EQ(errorOf([&] { m.saveMemoryImage("OUT.BIN", range.first, range.second); }),
                  platform::msg::illegalFunctionCall)
            << range.first << " " << range.second;
    }
    // The range is refused before a file is made, so not even an empty one remains.
    EXPECT_TRUE(listing().empty());
}

TEST_F(FilesTest, LoadIgnoresMarkSegmentAndOffset) {
    for (uint8_t mark : {0xFD, 0x00, 0xFE}) {
        // The length field alone decides how much is loaded: the eight bytes of "trailing" are
        // ignored although the table has room for three of them.
        write("WORLD.PAL", image(mark, 0xBEEF, 0x1234, 3, "\x01\x02\x03") + "trailing");
        Bytes table(6, 0xAA);
        m.loadMemoryImage("WORLD.PAL", table);
        EXPECT_EQ(table, (Bytes{1, 2, 3, 0xAA, 0xAA, 0xAA})) << int(mark);
    }
}

TEST_F(FilesTest, RefusedLoadsLeaveTheTableUntouched) {
    struct Case {
        std::string file;
        const char* message;
        std::string detail;
    };
    // The first and last files are too short for a header. The second has a length that fits the
    // table but 32 bytes too few in the file; the third has all its bytes but is one too long for
    // the table. The message tells a short file from a small table.
    const Case cases[] = {
        {std::string("\xFD\x00\x00\x00", 4), platform::msg::inputPastEndOfFile,
         "WORLD.PAL: the file holds 4 bytes, less than its 7-byte header"},
        {image(0xFD, 0, 0, 800, std::string(768, 'x')), platform::msg::inputPastEndOfFile,
         "WORLD.PAL: the length field says 800 bytes but the file holds 768"},
        {image(0xFD, 0, 0, 801, std::string(801, 'x')), platform::msg::illegalFunctionCall,
         "WORLD.PAL: the length field says 801 bytes but the table holds 800 bytes"},
        {"", platform::msg::inputPastEndOfFile, "WORLD.PAL: the file holds 0 bytes, less than its 7-byte header"},
    };
    for (const Case& c : cases) {
        write("WORLD.PAL", c.file);
        // The filler differs from the 'x' in the files, so even a partial copy made before the
        // refusal would show.
        Bytes table(800, 0xAA);
        const MachineError error = failureOf([&] { m.loadMemoryImage("WORLD.PAL", table); });
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(error.detail, c.detail);
        EXPECT_EQ(table, Bytes(800, 0xAA));
    }
}

TEST_F(FilesTest, SaveAndLoadRoundTrip) {
    Bytes table(31416);
    // Neighbouring bytes differ and the values repeat only after 256 bytes, so a copy shifted by a
    // few bytes cannot compare equal.
    for (size_t i = 0; i < table.size(); ++i) table[i] = uint8_t(i * 7);
    m.setMemorySegment(0x2000, table, 54);
    m.saveMemoryImage("SPRITES.NEW", 54, uint16_t(table.size()));
    Bytes loaded(table.size());
    m.loadMemoryImage("SPRITES.NEW", loaded);
    EXPECT_EQ(loaded, table);
}

// Two copies of a program on one folder: a file changed on disk since this
// run read or wrote it is kept beside before a save replaces it, whichever
// way it is saved; a file only this run changed is simply replaced.
TEST_F(FilesTest, AFileChangedElsewhereSinceItWasReadIsKeptBesideTheSave) {
    // Each case pairs a read with a save of the same file, so one loop puts memory images and text
    // files through the same steps.
    struct Case {
        const char* name;
        std::function<void()> read, save;
    };
    Bytes table(16, 0x11);
    m.setMemorySegment(0x2000, table, 54);
    const Case cases[] = {
        {"SPRITES.NEW", [&] { m.loadMemoryImage("SPRITES.NEW", table); },
         [&] { m.saveMemoryImage("SPRITES.NEW", 54, 16); }},
        {"PALETTE.NEW",
         [&] {
             std::vector<int16_t> numbers(1);
             // The arguments are the name, the channel, the record length (-1 where there are no
             // records) and the mode: in these tests 1 reads text, 2 writes text and 4 reads
             // records.
             m.openFile("PALETTE.NEW", 1, -1, 1);
             m.readTextNumbers(1, numbers);
             m.closeAll();
         },
         [&] {
             m.openFile("PALETTE.NEW", 1, -1, 2);
             m.writeTextNumbers(1, std::vector<int16_t>{7});
             m.closeAll();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder; leftovers of the previous one would upset the
        // exact listings below.
        for (const auto& entry : fs::directory_iterator(scratch.path())) fs::remove(entry.path());
        write(c.name, std::string(c.name) == "SPRITES.NEW" ? image(0xFD, 0, 54, 16, std::string(16, 'a')) : "1\r\n");
        c.read();
        c.save();
        // Taken from the disk rather than spelled out, so the same comparison serves both file
        // formats.
        const std::string ours = read(c.name);
        // The file now differs from what was read, but this run made the difference itself, so the
        // second save must set nothing aside.
        c.save();
        EXPECT_EQ(listing(), std::set<std::string>{c.name}) << "this run's own save is no change by another";
        write(c.name, "another program's save");
        // The notice goes to standard error. Capturing starts just before the save that should
        // give it, so the text found belongs to that save.
        testing::internal::CaptureStderr();
        c.save();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(read(c.name), ours);
        const std::set<std::string> names = listing();
        // This has to stop the test on failure: with a single name, the step to the second one
        // below would reach the end of the set and dereference it.
        ASSERT_EQ(names.size(), 2u);
        const std::string aside = *std::next(names.begin());  // the longer name sorts after the file's
        EXPECT_EQ(aside, std::string(c.name) + ".other-1");
        EXPECT_EQ(read(aside), "another program's save");
        EXPECT_NE(said.find(std::string("test: ") + c.name + " changed on disk since this run read it"),
                  std::string::npos)
            << said;
    }
}

// --- names

TEST_F(FilesTest, MissingFilesAndDirectories) {
    write("PLAIN", "x");
    struct Case {
        Text name;
        const char* message;
    };
    const Case cases[] = {
        {"WORLD.PAL", platform::msg::fileNotFound},
        {"NODIR/WORLD.PAL", platform::msg::pathNotFound},
        {"PLAIN/WORLD.PAL", platform::msg::pathNotFound},  // under a regular file
    };
    for (const Case& c : cases) {
        Bytes table(4);
        const MachineError load = failureOf([&] { m.loadMemoryImage(c.name, table); });
        EXPECT_EQ(load.message, c.message) << c.name;
        // Searching backwards from position 0 can match only there, so this asks whether the
        // detail starts with the name. The system's own wording after it is left open.
        EXPECT_EQ(load.detail.rfind(c.name + ": ", 0), 0u) << load.detail;
        EXPECT_EQ(errorOf([&] { m.openFile(c.name, 1, -1, 1); }), c.message) << c.name;
    }
    // Opening for reading makes neither the missing file nor its missing folder.
    EXPECT_EQ(listing(), std::set<std::string>{"PLAIN"});
}

// A device or a pipe in a file's place has no end (a text record file on it
// would be read for ever) and no bytes by position; a folder holds no bytes:
// every way of reading refuses them, and nothing is made in their place.
TEST_F(FilesTest, DevicesPipesAndFoldersAreRefusedForReading) {
    fs::create_directory("WORLD.INV");
    fs::create_symlink("/dev/zero", "PALETTE.NEW");
    ASSERT_EQ(mkfifo("WORLD.SCR", 0600), 0);
    // Held open for writing, so that even an open that waits for a writer
    // comes back and the refusal is what is seen.
    const int writer = open("WORLD.SCR", O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::pair<Text, std::string> cases[] = {
        {"PALETTE.NEW", "not a regular file (a device or a pipe)"},
        {"WORLD.SCR", "not a regular file (a device or a pipe)"},
        {"WORLD.INV", "Is a directory"},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        Bytes table(4);
        const MachineError load = failureOf([&] { m.loadMemoryImage(name, table); });
        EXPECT_EQ(load.message, platform::msg::pathFileAccessError);
        EXPECT_EQ(load.detail, name + ": " + reason);
        for (int mode : {platform::fileInput, platform::fileRandom}) {
            // Records get a length of 1 and text gets -1, the values these modes take elsewhere,
            // so the refusal comes from the kind of file and not from the arguments.
            EXPECT_EQ(errorOf([&] { m.openFile(name, 1, mode == platform::fileRandom ? 1 : -1, mode); }),
                      platform::msg::pathFileAccessError)
                << "mode " << mode;
            // Only one channel can be open at a time, so an open that wrongly succeeded would
            // otherwise make the next one fail for another reason.
            m.closeAll();
        }
    }
    close(writer);
    EXPECT_EQ(listing(), (std::set<std::string>{"PALETTE.NEW", "WORLD.INV", "WORLD.SCR"}));
}

TEST_F(FilesTest, NamesLeavingTheDirectoryOrMalformedAreRefused) {
    // The explicit length keeps the zero byte inside the second name. "a/../../x" enters one
    // folder and climbs two, so it ends outside although it does not begin with dots. The last
    // name is longer than the 255 bytes common file systems allow.
    const Text names[] = {"", Text("A\0B", 3), "/etc/passwd", "../x", "a/../../x", "..", "DIR/", std::string(300, 'N')};
    Bytes table(4);
    // Offset 0 with length 4 is exactly this table, so the saves below can be refused only for
    // their names.
    m.setMemorySegment(0, table, 0);
    for (const Text& name : names) {
        EXPECT_EQ(errorOf([&] { m.loadMemoryImage(name, table); }), platform::msg::badFileName) << name;
        EXPECT_EQ(errorOf([&] { m.saveMemoryImage(name, 0, 4); }), platform::msg::badFileName) << name;
        // Output is refused when it is opened, before there is anything to write.
        EXPECT_EQ(errorOf([&] { m.openFile(name, 1, -1, 2); }), platform::msg::badFileName) << name;
        m.closeAll();
    }
    EXPECT_TRUE(listing().empty());
}

TEST_F(FilesTest, NamesMatchWithoutRegardToCase) {
    write("world.pal", image(0xFD, 0, 0, 1, "\x07"));
    write("World.scr", "\x2A");
    Bytes table(1);
    m.loadMemoryImage("WORLD.PAL", table);
    EXPECT_EQ(table[0], 7);
    Text field;
    m.openFile("WORLD.SCR", 1, 1, 4);
    // Binding ties the variable to the channel, and readRecord then fills it. It therefore has to
    // live as long as records are read, and it keeps its last value after the close.
    m.bindRecordField(1, 1, field);
    m.readRecord(1);
    m.closeAll();
    EXPECT_EQ(field, "\x2A");
    // A save replaces the file found, rather than adding a second spelling.
    write("sprites.new", "old");
    m.setMemorySegment(0, table, 0);
    m.saveMemoryImage("SPRITES.NEW", 0, 1);
    EXPECT_EQ(listing(), (std::set<std::string>{"world.pal", "World.scr", "sprites.new"}));
    // The last byte is the 7 loaded from world.pal above, after a header with segment 0, offset 0
    // and length 1.
    EXPECT_EQ(read("sprites.new"), std::string("\xFD\0\0\0\0\x01\0\x07", 8));
}

TEST_F(FilesTest, AnExactNameIsPreferred) {
    write("WORLD.PAL", image(0xFD, 0, 0, 1, "\x01"));
    // This needs a file system that tells case apart; elsewhere the second write would replace the
    // first file and the load would give 2.
    write("world.pal", image(0xFD, 0, 0, 1, "\x02"));
    Bytes table(1);
    m.loadMemoryImage("WORLD.PAL", table);
    EXPECT_EQ(table[0], 1);
}

// --- saves that fail keep the old file

struct FileSizeLimit {
    rlimit saved{};
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
        getrlimit(RLIMIT_FSIZE, &saved);
        // Only the soft limit is lowered. The hard limit stays as it was, because a process
        // without privileges could not raise it again in the destructor.
        rlimit limit{bytes, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);
    }
};

TEST_F(FilesTest, AMemoryImageThatCannotBeWrittenLeavesTheOldFile) {
    write("SPRITES.NEW", "old contents");
    Bytes table(1000, 5);
    m.setMemorySegment(0, table, 0);
    MachineError error;
    {
        // The limit holds for the whole process, so the block ends it before the checks write
        // anything. It needs a name: an unnamed temporary would be undone before the save runs.
        // The image takes 1007 bytes, far over 100.
        const FileSizeLimit limit(100);
        error = failureOf([&] { m.saveMemoryImage("SPRITES.NEW", 0, 1000); });
    }
    // A write past the limit fails with a "file too large" error, which the machine reports as a
    // full disk.
    EXPECT_EQ(error.message, platform::msg::diskFull);
    EXPECT_EQ(error.detail.rfind("SPRITES.NEW: ", 0), 0u) << error.detail;
    EXPECT_EQ(read("SPRITES.NEW"), "old contents");
    EXPECT_EQ(listing(), std::set<std::string>{"SPRITES.NEW"});
}

TEST_F(FilesTest, ATextFileThatCannotBeWrittenLeavesTheOldFile) {
    write("VEXLOG.NEW", "0\r\n");
    m.openFile("VEXLOG.NEW", 1, -1, 2);
    // One number and its line end per call: 10 × 3 + 90 × 4 + 104 × 5 = 910 bytes, well over the
    // limit of 100. They are written before the limit is set, so the failure has to come out of
    // closeAll.
    for (int16_t mode = 0; mode < 204; ++mode) m.writeTextNumbers(1, std::vector<int16_t>{mode});
    MachineError error;
    {
        const FileSizeLimit limit(100);
        error = failureOf([&] { m.closeAll(); });
    }
    EXPECT_EQ(error.message, platform::msg::diskFull);
    EXPECT_EQ(read("VEXLOG.NEW"), "0\r\n");
    EXPECT_EQ(listing(), std::set<std::string>{"VEXLOG.NEW"});
    m.closeAll();  // the channel is closed: nothing is written twice
    EXPECT_EQ(read("VEXLOG.NEW"), "0\r\n");
}

TEST_F(FilesTest, AReadOnlyFileOrADirectoryIsNotReplaced) {
    write("PALETTE.NEW", "old");
    // Renaming over a file asks for write permission on its folder, not on the file, so a save
    // done that way does not meet this protection by itself.
    chmod("PALETTE.NEW", 0444);
    fs::create_directory("SPRITES.NEW");
    // A file inside shows that the folder was neither replaced nor emptied.
    write("SPRITES.NEW/inside", "kept");
    Bytes table(3);
    m.setMemorySegment(0, table, 0);
    EXPECT_EQ(errorOf([&] { m.openFile("PALETTE.NEW", 1, -1, 2); }), platform::msg::pathFileAccessError);
    EXPECT_EQ(errorOf([&] { m.saveMemoryImage("PALETTE.NEW", 0, 3); }), platform::msg::pathFileAccessError);
    EXPECT_EQ(errorOf([&] { m.saveMemoryImage("SPRITES.NEW", 0, 3); }), platform::msg::pathFileAccessError);
    EXPECT_EQ(read("PALETTE.NEW"), "old");
    EXPECT_EQ(read("SPRITES.NEW/inside"), "kept");
    EXPECT_EQ(listing(), (std::set<std::string>{"PALETTE.NEW", "SPRITES.NEW"}));
}

// A save through a link whose target cannot be made names both: the file as
// the program spelled it, and the file that failed.
TEST_F(FilesTest, AFailedSaveNamesTheFileThatFailed) {
    // The link itself exists but its target lies in a folder that does not, so the name is found
    // and the save fails at the target.
    fs::create_symlink("gone/SPRITES.NEW", "SPRITES.NEW");
    Bytes table(3);
    m.setMemorySegment(0, table, 0);
    const MachineError error = failureOf([&] { m.saveMemoryImage("SPRITES.NEW", 0, 3); });
    EXPECT_EQ(error.message, platform::msg::pathNotFound);
    EXPECT_EQ(error.detail, "SPRITES.NEW (gone/SPRITES.NEW): No such file or directory");
}

TEST_F(FilesTest, OutputNeverClosedLeavesTheOldFile) {
    write("PALETTE.NEW", "old");
    {
        testing_support::TestHost otherHost;
        platform::Machine other{otherHost, "TEST    "};
        // The other machine goes out of scope with its channel still open. Its destructor must
        // drop the pending output: only closeAll puts a new file in the old one's place.
        other.openFile("PALETTE.NEW", 1, -1, 2);
        other.writeTextNumbers(1, std::vector<int16_t>{1, 2, 3});
    }
    EXPECT_EQ(read("PALETTE.NEW"), "old");
    EXPECT_EQ(listing(), std::set<std::string>{"PALETTE.NEW"});
}

// --- text record files

TEST_F(FilesTest, TextNumbersRoundTrip) {
    const std::vector<int16_t> written{-1, 0, 63};
    m.openFile("PALETTE.NEW", 1, -1, 2);
    m.writeTextNumbers(1, written);
    m.writeTextNumbers(1, std::vector<int16_t>{-32768, 32767});
    m.closeAll();
    EXPECT_EQ(read("PALETTE.NEW"), "-1,0,63\r\n-32768,32767\r\n");
    // One read of five numbers takes in both lines, so the reader does not depend on how the
    // writer grouped them.
    std::vector<int16_t> back(5);
    m.openFile("PALETTE.NEW", 1, -1, 1);
    m.readTextNumbers(1, back);
    m.closeAll();
    EXPECT_EQ(back, (std::vector<int16_t>{-1, 0, 63, -32768, 32767}));
}

TEST_F(FilesTest, OutputEmptiesAnExistingFile) {
    write("VEXLOG.NEW", "1\r\n2\r\n");
    m.openFile("VEXLOG.NEW", 1, -1, 2);
    m.closeAll();
    EXPECT_EQ(read("VEXLOG.NEW"), "");
}

TEST_F(FilesTest, ReadingTextNumbers) {
    struct Case {
        std::string file;
        std::vector<int16_t> expected;
    };
    // In the last row, text that is no number reads as 0, and an exponent is understood: 1E2 is
    // 100.
    const Case cases[] = {
        {"5\r\n7\r\n", {5, 7}},                  // numbers continue on the next line
        {"  12 , 13\r\n\r\n 14", {12, 13, 14}},  // blanks and empty lines around them
        {"2.5,3.5,-2.5,0.5", {2, 4, -2, 0}},     // fractions round halves to even
        {"1,,2", {1, 0, 2}},                     // an empty field is 0
        {"4 5\n6", {4, 5, 6}},                   // a blank or a bare LF also ends a number
        {"x,-0,1E2", {0, 0, 100}},
    };
    for (const Case& c : cases) {
        write("IN.TXT", c.file);
        // The value -99 occurs in no expected list, so a number that was not filled in shows up.
        std::vector<int16_t> got(c.expected.size(), -99);
        m.openFile("IN.TXT", 1, -1, 1);
        m.readTextNumbers(1, got);
        m.closeAll();
        EXPECT_EQ(got, c.expected) << c.file;
    }
}

TEST_F(FilesTest, ReadingTextNumbersPastTheEnd) {
    struct Case {
        std::string file;
        size_t readable;
    };
    // The byte 0x1A ends the text, so the 3 behind it is not reached. A comma followed only by
    // blanks and line ends yields no further number, while the empty field in "1,,2" does. The
    // last literal is split because a hex escape would take the 5 as another digit.
    const Case cases[] = {{"", 0},
                          {"1,2\x1A,3\r\n", 2},
                          {"1,2,\r\n  \r\n", 2},
                          {"\x1A"
                           "5",
                           0}};
    for (const Case& c : cases) {
        write("IN.TXT", c.file);
        // One number more than the file holds, so the read succeeds up to the last element and
        // fails there.
        std::vector<int16_t> got(c.readable + 1);
        m.openFile("IN.TXT", 1, -1, 1);
        const MachineError error = failureOf([&] { m.readTextNumbers(1, got); });
        // The channel has to be free again, or the next open would be refused.
        m.closeAll();
        EXPECT_EQ(error.message, platform::msg::inputPastEndOfFile) << c.file;
        EXPECT_EQ(error.detail, "IN.TXT: no number is left to read");
    }
}

TEST_F(FilesTest, ATextNumberOutside16BitsIsOverflow) {
    // The first two lie one step outside -32768 to 32767. 32767.5 is halfway and rounds to the
    // even 32768, so the range is checked after rounding.
    for (const char* file : {"32768", "-32769", "32767.5", "1E10"}) {
        write("IN.TXT", file);
        int16_t value = 0;
        m.openFile("IN.TXT", 1, -1, 1);
        const MachineError error = failureOf([&] { m.readTextNumbers(1, {&value, 1}); });
        m.closeAll();
        EXPECT_EQ(error.message, platform::msg::overflow) << file;
        EXPECT_EQ(error.detail, std::string("IN.TXT: the number ") + file + " does not fit 16 bits");
    }
}

// --- one-byte records

TEST_F(FilesTest, RandomFileIsCreatedAndReadsZerosBehindItsEnd) {
    Text field = "unset";
    m.openFile("WORLD.SCR", 1, 1, 4);
    // A random file exists as soon as it is opened, while text output replaces its file at the
    // close.
    EXPECT_EQ(listing(), std::set<std::string>{"WORLD.SCR"});
    m.bindRecordField(1, 1, field);
    m.readRecord(1);
    EXPECT_EQ(field, Text(1, '\0'));
    m.closeAll();
    // Reading behind the end supplies zeros to the variable but does not lengthen the file.
    EXPECT_EQ(read("WORLD.SCR"), "");
}

TEST_F(FilesTest, RecordsAreReadInSequenceAndFilledUpWithZeros) {
    write("DATA.BIN", "ABC");
    Text field;
    m.openFile("DATA.BIN", 1, 2, 4);
    m.bindRecordField(1, 2, field);
    std::vector<Text> records;
    for (int i = 0; i < 3; ++i) {
        m.readRecord(1);
        records.push_back(field);
    }
    // Three bytes in records of two: "AB", then C with one zero added, then a record wholly behind
    // the end. The explicit lengths keep the zeros in the expected values.
    EXPECT_EQ(records, (std::vector<Text>{"AB", Text("C\0", 2), Text(2, '\0')}));
}

TEST_F(FilesTest, RecordsOfALargeFileMatchItsBytes) {
    std::string bytes(200000, '\0');
    // The added i / 256 makes each block of 256 bytes differ from the next. If a buffer of 4096
    // bytes were read twice, the values would be off by 4096 / 256 = 16.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 31 + i / 256);
    write("BIG.SCR", bytes);
    Text field;
    m.openFile("BIG.SCR", 1, 1, 4);
    m.bindRecordField(1, 1, field);
    std::string readBack;
    for (size_t i = 0; i < bytes.size(); ++i) {
        m.readRecord(1);
        readBack += field;
    }
    EXPECT_EQ(readBack, bytes);
}

// --- the channel

TEST_F(FilesTest, OneChannelAtATime) {
    write("A.TXT", "1");
    Text field;
    int16_t value = 0;
    m.openFile("A.TXT", 3, -1, 1);  // any channel number names the one channel
    const std::string illegal = platform::msg::illegalFunctionCall;
    EXPECT_EQ(errorOf([&] { m.openFile("A.TXT", 1, -1, 1); }), illegal);
    EXPECT_EQ(errorOf([&] { m.readTextNumbers(1, {&value, 1}); }), illegal);  // not channel 3
    EXPECT_EQ(errorOf([&] { m.readRecord(3); }), illegal);                    // not random
    EXPECT_EQ(errorOf([&] { m.bindRecordField(3, 1, field); }), illegal);
    EXPECT_EQ(errorOf([&] { m.writeTextNumbers(3, std::vector<int16_t>{1}); }), illegal);
    // The refused calls have neither closed the channel nor moved its position: the first number
    // is still there to read.
    m.readTextNumbers(3, {&value, 1});
    EXPECT_EQ(value, 1);
    m.closeAll();
    m.closeAll();  // closing nothing is fine
    EXPECT_EQ(errorOf([&] { m.readTextNumbers(3, {&value, 1}); }), illegal);
}

TEST_F(FilesTest, OpenArgumentsOutsideTheirRange) {
    write("A.TXT", "1");
    Text field;
    const std::string illegal = platform::msg::illegalFunctionCall;
    EXPECT_EQ(errorOf([&] { m.openFile("A.TXT", 1, -1, 3); }), illegal);
    EXPECT_EQ(errorOf([&] { m.openFile("A.TXT", 0, -1, 1); }), illegal);
    // A record length of 0 is refused: such records would not advance through the file.
    EXPECT_EQ(errorOf([&] { m.openFile("A.TXT", 1, 0, 4); }), illegal);
    // This open succeeds only because the three refused ones left the channel free.
    m.openFile("A.TXT", 1, 1, 4);
    EXPECT_EQ(errorOf([&] { m.bindRecordField(1, 2, field); }), illegal);  // wider than the record
    m.closeAll();
}

}  // namespace
