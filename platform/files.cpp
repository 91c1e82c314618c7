// The machine's files: memory images, the one channel with its text records
// and one-byte records, and closing it.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/machine.h"

namespace platform {

namespace {

// Stands in for the -1 that openFile accepts as "no length given".
constexpr int defaultRecordLength = 128;  // a random file opened without a record length
// Tested by peekInput only, so this value inside a random-access record is ordinary data.
constexpr uint8_t endOfFileByte = 26;
constexpr size_t windowSize = 64 * 1024;

// Low byte first: 0x34, 0x12 gives 0x1234. The caller makes sure that at + 1 is still inside
// bytes.
uint16_t wordAt(std::span<const uint8_t> bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

void appendWord(std::vector<uint8_t>& bytes, uint16_t word) {
    bytes.push_back(uint8_t(word & 0xFF));
    bytes.push_back(uint8_t(word >> 8));
}

std::string bytesText(size_t count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

const char* modeName(int mode) {
    switch (mode) {
        case fileInput: return "input";
        case fileOutput: return "output";
        // openFile admits three modes only, so for an open channel this is fileRandom.
        default: return "random access";
    }
}

// The open channel `channel`, which must be open in `mode`.
FileChannel& channelIn(FileChannel& file, int channel, FileMode mode) {
    // Number 0 means nothing is open, so it needs its own test: a request for channel 0 would
    // otherwise match the idle state.
    if (file.number == 0 || file.number != channel) {
        fail(msg::illegalFunctionCall, "channel " + std::to_string(channel) + " is not open");
    }
    if (file.mode != mode) {
        fail(msg::illegalFunctionCall, file.name + ": channel " + std::to_string(channel) + " is open for " +
                                           modeName(file.mode) + ", not " + modeName(mode));
    }
    return file;
}

// Fills `out` with the file's bytes from `offset` on, through the window;
// fewer bytes only at the end of the file.
size_t readThroughWindow(FileChannel& file, uint64_t offset, std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        const uint64_t at = offset + done;
        // knownEnd starts at the largest 64-bit value, so this cannot stop the loop until a short
        // read has set the real end.
        if (at >= file.knownEnd) break;
        // An empty window fails this test too, so the first request loads one. The comparison with
        // windowStart comes first because the unsigned subtraction would wrap for an earlier
        // offset.
        if (at < file.windowStart || at - file.windowStart >= file.window.size()) {
            // Back to full size before reading, as the previous read may have left the window
            // shorter.
            file.window.resize(windowSize);
            const size_t got = readAt(file.fd, at, file.window, file.name, file.path);
            file.window.resize(got);
            file.windowStart = at;
            // A short read marks the end: 100 bytes got at offset 0 set knownEnd to 100. A file of
            // exactly 65536 bytes fills the first window, and only the next read, which gets 0
            // bytes, sets the end.
            if (got < windowSize) file.knownEnd = at + got;
            continue;
        }
        const size_t from = size_t(at - file.windowStart);
        // A request that runs over the window's edge takes what is there; the next turn loads a
        // window starting at the first byte still wanted.
        const size_t n = std::min(out.size() - done, file.window.size() - from);
        std::copy_n(file.window.begin() + from, n, out.begin() + done);
        done += n;
    }
    return done;
}

// Outside 0..255, so no byte of a file can be mistaken for it.
constexpr int endOfInput = -1;

// The next byte of an input file, or endOfInput at its end, which a byte 26 also marks.
int peekInput(FileChannel& file) {
    uint8_t byte = 0;
    // Position stays put, so once the end or its marker is reached, further peeks keep reporting
    // the end.
    if (readThroughWindow(file, file.position, {&byte, 1}) == 0 || byte == endOfFileByte) return endOfInput;
    return byte;
}

// Steps over the current byte, then peeks at the one after. Callers use it only while the current
// byte is not endOfInput, which keeps position from moving past the end marker.
int nextInput(FileChannel& file) {
    ++file.position;
    return peekInput(file);
}

bool isBlankOrLineEnd(int c) { return c == ' ' || c == '\r' || c == '\n'; }

// Copies the start of the record into the bound variable, or does nothing while none is bound.
// bindRecordField has ensured that fieldWidth is within the record.
void showField(FileChannel& file) {
    if (file.field) file.field->assign(file.record.begin(), file.record.begin() + file.fieldWidth);
}

}  // namespace

FileChannel::~FileChannel() {
    if (fd >= 0) close(fd);
}

// Only a view of the table is kept, so the table must outlive any saveMemoryImage that uses it.
void Machine::setMemorySegment(uint16_t value, std::span<uint8_t> area, uint16_t areaOffset) {
    segment = {value, area, areaOffset};
}

uint16_t Machine::loadMemoryImage(const Text& name, std::span<uint8_t> destination) {
    const std::string path = diskPath(name);
    const DescriptorCloser closer(openForReading(name, path, false));
    std::array<uint8_t, memoryImageHeaderSize> header{};
    const size_t headerRead = readAt(closer.fd, 0, header, name, path);
    if (headerRead < header.size()) {
        fail(msg::inputPastEndOfFile,
             name + ": the file holds " + bytesText(headerRead) + ", less than its 7-byte header");
    }
    const uint16_t length = wordAt(header, 5);
    if (length > destination.size()) {
        fail(msg::illegalFunctionCall, name + ": the length field says " + bytesText(length) + " but the table holds " +
                                           bytesText(destination.size()));
    }
    // Read the whole body before touching the table, so a short file changes nothing.
    std::vector<uint8_t> body(length);
    const size_t bodyRead = readAt(closer.fd, header.size(), body, name, path);
    if (bodyRead < length) {
        fail(msg::inputPastEndOfFile,
             name + ": the length field says " + bytesText(length) + " but the file holds " + std::to_string(bodyRead));
    }
    std::copy(body.begin(), body.end(), destination.begin());
    noteFile(path, nullptr);
    return length;
}

void Machine::saveMemoryImage(const Text& name, uint16_t offset, uint16_t length) {
    if (offset < segment.areaOffset || size_t(offset - segment.areaOffset) + length > segment.area.size()) {
        fail(msg::illegalFunctionCall, name + ": " + bytesText(length) + " from offset " + std::to_string(offset) +
                                           " lie outside the selected table");
    }
    std::vector<uint8_t> bytes{memoryImageMark};
    appendWord(bytes, segment.value);
    appendWord(bytes, offset);
    appendWord(bytes, length);
    const auto body = segment.area.subspan(offset - segment.areaOffset, length);
    bytes.insert(bytes.end(), body.begin(), body.end());
    writeNoted(name, diskPath(name), bytes);
}

void Machine::openFile(const Text& name, int channel, int recordLength, int mode) {
    if (file.number != 0) {
        fail(msg::illegalFunctionCall,
             name + ": channel " + std::to_string(file.number) + " is still open on " + file.name);
    }
    if (channel < 1) fail(msg::illegalFunctionCall, name + ": " + std::to_string(channel) + " is not a channel number");
    if (mode != fileInput && mode != fileOutput && mode != fileRandom) {
        fail(msg::illegalFunctionCall, name + ": " + std::to_string(mode) + " is not a file mode");
    }
    if (recordLength != -1 && (recordLength < 1 || recordLength > maxTextLength)) {
        fail(msg::illegalFunctionCall, name + ": " + std::to_string(recordLength) + " is not a record length");
    }
    const std::string path = diskPath(name);
    if (mode == fileOutput) {
        // The file is written whole when the channel closes; what would keep
        // it from being written is reported here, where it is opened.
        try {
            checkWritable(path);
        } catch (const WriteError& error) {
            failWrite(error, name);
        }
    } else {
        file.fd = openForReading(name, path, mode == fileRandom);
        noteFile(path, nullptr);
    }
    file.number = channel;
    file.mode = mode;
    file.name = name;
    file.path = path;
    file.recordLength = recordLength == -1 ? defaultRecordLength : recordLength;
    file.record.assign(size_t(file.recordLength), 0);
}

void Machine::bindRecordField(int channel, int width, Text& variable) {
    FileChannel& f = channelIn(file, channel, fileRandom);
    if (width < 0 || width > f.recordLength) {
        fail(msg::illegalFunctionCall, f.name + ": a field of " + bytesText(size_t(std::max(width, 0))) +
                                           " does not fit a record of " + bytesText(size_t(f.recordLength)));
    }
    // The variable's address is kept and written through by every later readRecord, so the
    // variable must live until another is bound or the channel is closed.
    f.field = &variable;
    f.fieldWidth = width;
    showField(f);
}

void Machine::readRecord(int channel) {
    FileChannel& f = channelIn(file, channel, fileRandom);
    // Position counts records here, not bytes: with length 128, position 2 reads from byte 256. If
    // the file has 300 bytes, that yields 44 bytes and the fill below supplies 84 zeros. Further
    // reads give all zeros rather than an error.
    const size_t got = readThroughWindow(f, f.position * uint64_t(f.recordLength), f.record);
    std::fill(f.record.begin() + got, f.record.end(), 0);  // behind the end of the file
    ++f.position;
    showField(f);
}

void Machine::readTextNumbers(int channel, std::span<int16_t> variables) {
    FileChannel& f = channelIn(file, channel, fileInput);
    // For "12 , 7" the first turn collects "12", skips the space and steps over the comma; the
    // second skips a space and collects "7". The line end stays unread until the next call skips
    // it as leading blank. If a later number fails, the variables already set keep their new
    // values.
    for (int16_t& variable : variables) {
        int c = peekInput(f);
        while (isBlankOrLineEnd(c)) c = nextInput(f);
        if (c == endOfInput) fail(msg::inputPastEndOfFile, f.name + ": no number is left to read");
        Text number;
        for (; c != endOfInput && c != ',' && !isBlankOrLineEnd(c); c = nextInput(f)) {
            // Characters beyond the limit are still consumed, so the position reaches the
            // separator however long the number is.
            if (number.size() < size_t(maxTextLength)) number += char(c);
        }
        while (c == ' ') c = nextInput(f);
        if (c == ',') ++f.position;
        try {
            variable = roundToInteger(textValue(number));
        } catch (MachineError& error) {
            // The exception is caught by reference, so the bare throw passes on the same error
            // with this detail in it.
            error.detail = f.name + ": the number " + number + " does not fit 16 bits";
            throw;
        }
    }
}

void Machine::writeTextNumbers(int channel, std::span<const int16_t> values) {
    FileChannel& f = channelIn(file, channel, fileOutput);
    // Values 3, -4, 5 become "3,-4,5" and a line end, a form readTextNumbers can split again. The
    // line only joins the output in memory; closeAll writes it to disk.
    std::string line;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line += ',';
        line += std::to_string(values[i]);
    }
    line += "\r\n";
    f.output.insert(f.output.end(), line.begin(), line.end());
}

namespace {

// Closes the descriptor and forgets the channel, its output included.
void forget(FileChannel& file) {
    // The move assignment below overwrites fd without closing it, so the descriptor has to be
    // closed first.
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    // Resets window, position and bound field too, so the next openFile starts from defaults. The
    // temporary's own fd is -1, so its destructor closes nothing.
    file = FileChannel{};
}

}  // namespace

void Machine::discardAll() { forget(file); }

void Machine::closeAll() {
    if (file.number == 0) return;
    const bool output = file.mode == fileOutput;
    const Text name = file.name;
    const std::string path = file.path;
    const std::vector<uint8_t> bytes = std::move(file.output);
    // The channel is closed before the output is written: a failing write is
    // reported once, and the error report's discardAll finds nothing left to drop.
    forget(file);
    if (output) writeNoted(name, path, bytes);
}

void Machine::noteFile(const std::string& path, const std::vector<uint8_t>* written) {
    filesSeen[path] = written ? identityOf(path, *written) : identityOf(path);
}

// Two copies of a program on one folder (two limners): the later save keeps
// what the earlier one saved beside its own, as NAME.other-N (the first N
// free, and the same one for each later save of this run), and says where. Only a regular file is kept; anything else
// is for the writer to refuse.
void Machine::keepChangedElsewhere(const Text& name, const std::string& path) {
    const auto seen = filesSeen.find(path);
    if (seen == filesSeen.end() || unchangedSince(seen->second, path)) return;
    std::string program = moduleName.substr(0, moduleName.find(' '));
    std::transform(program.begin(), program.end(), program.begin(), [](unsigned char c) { return std::tolower(c); });
    std::vector<uint8_t> theirs;
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        const DescriptorCloser closer(fd);
        struct stat info;
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
        uint8_t buffer[65536];
        ssize_t got;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) theirs.insert(theirs.end(), buffer, buffer + got);
        if (got < 0) return;
    }
    std::string& aside = keptAside[path];
    struct stat info;
    for (int n = 1; aside.empty() || lstat(aside.c_str(), &info) == 0; ++n) {
        if (!aside.empty() && filesSeen.contains(aside)) break;  // this run's own, kept again
        aside = path + ".other-" + std::to_string(n);
    }
    try {
        writeWholeFile(aside, theirs);
        noteFile(aside, &theirs);
        std::fprintf(stderr, "%s: %s changed on disk since this run read it; that version is kept as %s\n",
                     program.c_str(), name.c_str(), aside.c_str());
    } catch (const WriteError& error) {
        std::fprintf(stderr, "%s: %s changed on disk since this run read it, and that version could not be kept: %s\n",
                     program.c_str(), name.c_str(), error.what());
    }
}

void Machine::writeNoted(const Text& name, const std::string& path, const std::vector<uint8_t>& bytes) {
    keepChangedElsewhere(name, path);
    try {
        writeWholeFile(path, bytes);
    } catch (const WriteError& error) {
        failWrite(error, name);
    }
    noteFile(path, &bytes);
}

}  // namespace platform
