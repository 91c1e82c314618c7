// The machine the three programs run on: one object owning the indexed screen,
// the colour table and its ports, the graphics and text state, the keyboard
// queue, the random state, the file channel and the host below it all.
// Each group of operations is defined in the file named in its heading.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/error.h"
#include "platform/file_identity.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/key_queue.h"
#include "platform/pad.h"
#include "platform/pointer.h"
#include "platform/text_value.h"
#include "platform/timing.h"

namespace platform {

inline constexpr int screenWidth = 320;
inline constexpr int screenHeight = 200;
inline constexpr int textColumns = 40;
inline constexpr int textRows = 25;
inline constexpr size_t keyQueueSize = 15;  // the PC keyboard buffer

// The one screen mode there is, 320 × 200 in 256 colours.
inline constexpr int16_t graphicsMode = 13;

// The colour table's ports (dacWrite, dacRead): the entry to read next, the
// entry to write next, and the data port through which an entry's red, green
// and blue follow one another.
inline constexpr uint16_t dacReadIndexPort = 0x3C7, dacWriteIndexPort = 0x3C8, dacDataPort = 0x3C9;

// One pixel per byte, row by row: pixel (x, y) is byte y · 320 + x.
using IndexedScreen = std::array<uint8_t, screenWidth * screenHeight>;

struct PaletteEntry {
    uint8_t red, green, blue;  // 0..63 each
};

// The colour table (red, green, blue per entry, entry 0 first) and the state of
// its three ports.
struct ColourTable {
    std::array<uint8_t, 768> rgb{};
    uint8_t writeIndex = 0, readIndex = 0;
    uint8_t writeStep = 0, readStep = 0;  // 0 red, 1 green, 2 blue

    PaletteEntry entry(int index) const { return {rgb[3 * index], rgb[3 * index + 1], rgb[3 * index + 2]}; }
};

// The standard table of mode 13, built by its rule.
std::array<uint8_t, 768> defaultColourTable();

struct GraphicsState {
    int left = 0, top = 0, right = screenWidth - 1, bottom = screenHeight - 1;  // viewport, inclusive
    bool viewportSet = false;  // by setViewport, also when it covers the whole screen
    int originX = 0, originY = 0;
    int16_t lastX = 160, lastY = 100;  // last point referenced, screen position
    uint8_t drawColour = 15;           // current drawing colour (the turtle's pen)
};

struct TextState {
    int row = 1, column = 1;  // column 41: just past the last column
    uint8_t colour = 15;      // also the drawing layer's foreground colour
    int windowTop = 1, windowBottom = 24;
    bool keyLineHidden = true;
};

struct Keyboard {
    KeyRing<keyQueueSize> queue;
    std::array<Text, 10> functionKeys{};  // F1..F10 texts, empty: the key's own code
};

enum PasteVerb : int { pasteOr = 0, pasteAnd = 1, pastePreset = 2, pastePset = 3, pasteXor = 4 };

// What drawLine draws between its two corners, and its one line style.
enum LineKind : int { lineKind = 0, boxKind = 1, filledBoxKind = 2 };
inline constexpr int16_t solidStyle = -1;  // every bit of the line pattern set

// Words of a table holding one w × h image block: a 4-byte header, then one
// byte per pixel, rounded up to whole words.
constexpr int blockWords(int width, int height) { return (4 + width * height + 1) / 2; }

// An item of printPicture: a number or a text.
using PictureItem = std::variant<int16_t, Text>;

// View a program's table as the bytes it is made of: the programs load and
// save their int16_t tables as memory images through it.
template <class Table>
std::span<uint8_t> bytesOf(Table& table) {
    return {reinterpret_cast<uint8_t*>(std::data(table)), std::size(table) * sizeof(*std::data(table))};
}

struct RunOutcome;

class Machine {
public:
    // moduleName: the eight-character field of the error report ("ROVE    ").
    Machine(Host& host, std::string moduleName);

    // --- screen.cpp: mode, clearing, colour table
    void setScreenMode(int16_t mode);
    void clearScreen();
    void setPalette(int16_t index, int32_t packedColour);
    void dacWrite(uint16_t port, uint8_t value);
    uint8_t dacRead(uint16_t port);

    // --- image_block.cpp: ImageBlocks in tables of 16-bit words
    void captureBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::span<int16_t> table, size_t startWord);
    void pasteBlock(int16_t x, int16_t y, std::span<const int16_t> table, size_t startWord, int verb);
    // Whether pasteBlock would place this block rather than refuse it, so a
    // program can say why before the paste is refused.
    bool blockFits(int16_t x, int16_t y, std::span<const int16_t> table, size_t startWord) const;

    // --- draw.cpp: points, lines, boxes, circle, fill, viewport
    void plotPoint(int16_t x, int16_t y, int16_t colour);
    int16_t readPoint(int16_t x, int16_t y) const;
    void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int16_t style, int kind);
    void drawCircle(int16_t x, int16_t y, float radius, int16_t colour);
    void floodFill(int16_t x, int16_t y, int16_t paintColour, int16_t borderColour);
    void setViewport(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fillColour, int16_t borderColour,
                     int16_t absolute);
    void resetViewport();
    // The line and the fill between screen positions, as the turtle draws them.
    void lineBetween(int x1, int y1, int x2, int y2);  // in the drawing colour, clipped
    void fillFrom(int x, int y, uint8_t paint, uint8_t border);

    // --- turtle.cpp
    void runTurtle(const Text& commands);

    // --- text_console.cpp: the 40 × 25 text grid over the picture
    void locateText(std::optional<int> row, std::optional<int> column);
    void setTextColour(int colour);
    void setTextWindow(int top, int bottom);
    void hideKeyLine();
    void printText(std::string_view text, bool lineEnd);
    void tabTo(int column);
    void printPicture(std::string_view picture, std::span<const PictureItem> items, bool lineEnd);

    // --- machine.cpp: the key poll and counted loops, where machine time meets the host
    KeyString pollKey();
    void countLoop(int64_t iterations);  // an empty counting loop
    // Ends a frame of a frame loop: waits out what is left of its period
    // (framePeriodNs); a frame that overran starts the next one at once.
    void paceFrame();

    // --- input.cpp: function keys, key reads, clock, random numbers
    void setFunctionKey(int n, const Text& text);
    Text readKeys(int n);
    float clockSeconds();
    void seedRandom(double x);
    float randomUnit();

    // --- files.cpp: memory images, text record files, one-byte records
    void setMemorySegment(uint16_t segment, std::span<uint8_t> area, uint16_t areaOffset = 0);
    // Returns the header's length field: the number of bytes loaded.
    uint16_t loadMemoryImage(const Text& name, std::span<uint8_t> destination);
    void saveMemoryImage(const Text& name, uint16_t offset, uint16_t length);
    void openFile(const Text& name, int channel, int recordLength, int mode);
    void bindRecordField(int channel, int width, Text& variable);
    void readRecord(int channel);
    void readTextNumbers(int channel, std::span<int16_t> variables);
    void writeTextNumbers(int channel, std::span<const int16_t> values);
    void closeAll();
    // Closes every channel without writing out what an output channel holds:
    // a run that failed half-way through a save leaves the old file as it was.
    void discardAll();
    // Where the program may make a folder of scratch files (see Host::scratchFolder); empty: nowhere.
    std::string scratchFolder() const { return host.scratchFolder(); }

    // --- program_end.cpp
    [[noreturn]] void endProgram();
    [[noreturn]] void stopProgram(SourcePlace where = SourcePlace::here());
    [[noreturn]] void errorReport(const MachineError& error);
    // Ends the run quietly with the status of a failure (1): for a program
    // that has told its user why itself.
    [[noreturn]] void endProgramFailed();

    // --- read-only views of the machine's state (pictures in tests, the hosts)
    const IndexedScreen& picture() const { return screen; }
    const ColourTable& colourTable() const { return colours; }
    const GraphicsState& graphicsState() const { return graphics; }
    const TextState& textState() const { return text; }
    bool isModeSet() const { return modeSet; }

    // --- below the programs: the host's and the tests' side (machine.cpp)
    // Queue a key as typed (one character, or byte 0 and a scan code); dropped
    // when the queue is full.
    void pressKey(const KeyString& key);
    // Function key n (1..10): its text when one is set, else byte 0 and its scan code.
    void pressFunctionKey(int n);
    // A program that asks before it drops unsaved work takes the closing of
    // its window as the key keys::closeRequest instead of being ended there
    // (where the host can deliver it so). A program run inside it does not.
    void takeCloseRequests() { closeRequestsTaken = true; }
    // A program that keeps its work in files says whether it holds changes not
    // saved yet, for a host that warns before it is closed (the page asks
    // before the browser leaves it). It stays as told while a program runs
    // inside it: that work is still unsaved.
    void noteUnsavedWork(bool unsaved) { unsavedWork = unsaved; }
    // A program whose next key answers a question from a set of digits says
    // so while it waits, for a host whose on-screen keys show digits only
    // then (the page's touch controls).
    void noteChoiceAsked(bool asked) { choiceAsked = asked; }
    // A program that reads the pointer asks for it once; for any other the
    // host's pointer events are dropped, so it sees none. A program run inside
    // it does not see them either.
    void takePointer() { pointerTaken = true; }
    // A program that a game pad plays says which key each of the pad's
    // buttons gives (platform/pad.h); until then, and for a program run
    // inside it until that one declares its own, the default table holds.
    void declarePadKeys(const PadKeyTable& table) { padKeys = table; }
    // Likewise the system's clipboard: a program that asks for it once reads
    // and writes its text (UTF-8; readClipboard copies as much as fits and
    // gives the whole length), any other, and one run inside it, finds it
    // empty and leaves it alone.
    void takeClipboard() { clipboardTaken = true; }
    size_t readClipboard(std::span<char> into) { return clipboardTaken ? host.clipboardText(into) : 0; }
    void writeClipboard(std::string_view text) {
        if (clipboardTaken) host.setClipboardText(text);
    }
    // The oldest pointer event waiting. They come in from the host when keys
    // are polled, so a frame polls its key first and then takes these.
    std::optional<PointerEvent> pollPointer();
    // Queue a pointer event from the host; dropped unless the program took the pointer.
    void queuePointer(const PointerEvent& event);
    // Wait until a key is queued (readKeys, the report's key wait). What the
    // pointer did meanwhile is dropped: a program waiting for a key is not
    // reading it.
    void waitForKey();
    // Let machine time run on by ns nanoseconds.
    void passTime(int64_t ns);

    // The running program's; runInside gives an inner program its own for the run.
    std::string moduleName;

private:
    // The state changes only through the operations above, so that every
    // change of the picture raises pictureChanged and reaches the display.
    // The hosts reach the flag and the time through HostAccess (host_access.h),
    // the tests set up state through MachineInternals (tests/support), and
    // runProgram tells the host when the run is over.
    friend struct HostAccess;
    friend struct MachineInternals;
    friend RunOutcome runProgram(Machine& m, const std::function<void(Machine&)>& program);
    friend RunOutcome runInside(Machine& m, const std::function<void(Machine&)>& program, const std::string& moduleName,
                                const std::string& folder);

    // draw.cpp: a colour argument becomes the drawing colour; clipped pixels
    // and rectangles; Bresenham's line.
    uint8_t takeColour(int16_t colour);
    void plotClipped(int x, int y, uint8_t colour);
    void fillClipped(int x1, int y1, int x2, int y2, uint8_t colour);
    void sloping(int x1, int y1, int x2, int y2, uint8_t colour);

    // text_console.cpp: one character at the cursor, line ends and scrolling.
    void drawCharacter(uint8_t code);
    void scrollWindow();
    void endLine();
    void putCharacter(uint8_t code);
    void startPrinting(size_t length);  // a new line first if `length` would be split

    // files.cpp: a file this run read or wrote, noted as it then was; one
    // changed on disk by someone else since is kept beside (NAME.other-N)
    // before a save replaces it.
    void noteFile(const std::string& path, const std::vector<uint8_t>* written);
    void keepChangedElsewhere(const Text& name, const std::string& path);
    void writeNoted(const Text& name, const std::string& path, const std::vector<uint8_t>& bytes);

    // program_end.cpp: the stop and error reports, and their key wait.
    [[noreturn]] void report(const MachineError& error, int extraLineEnds, RunEnd::Kind kind);
    void awaitReportKey();

    Host& host;

    IndexedScreen screen{};
    ColourTable colours;
    GraphicsState graphics;
    TextState text;
    Keyboard keyboard;
    uint32_t randomState = 327680;  // 24 bits
    FileChannel file;
    MemorySegment segment;
    std::map<std::string, FileIdentity> filesSeen;  // by path: as this run last read or wrote them
    std::map<std::string, std::string> keptAside;   // by path: where another's version of it was kept

    bool modeSet = false;    // the 320 × 200 picture is shown
    bool hostEnded = false;  // the host ended the run while a report waited for its key
    bool closeRequestsTaken = false;
    bool unsavedWork = false;
    bool choiceAsked = false;
    bool pointerTaken = false;
    bool clipboardTaken = false;
    PadKeyTable padKeys = defaultPadKeys();
    PointerRing pointer;
    bool pictureChanged = false;  // pixels or colour entries changed since the host last presented
    int64_t machineTimeNs = 0;
    int64_t frameStartNs = 0;  // machine time at which the current frame began
    bool frameEnding = false;  // the step of time now passing is the end of a frame
};

}  // namespace platform
