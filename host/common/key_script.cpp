// Parsing key scripts: tokens, comments, and refusing anything malformed before
// a run starts.
#include "host/common/key_script.h"

#include <cctype>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/keys.h"

namespace host {

namespace {

namespace keys = platform::keys;

// Bounds both chr: and scan: values, so that narrowing them to one byte loses nothing.
constexpr int maxKeyCode = 255;
constexpr int maxIdleCount = 1'000'000'000;  // far beyond any play-test, still an int
constexpr int functionKeys = 10;
// 8,640,000, so a reading in hundredths fits the 29 payload bits of a packed step and needs no
// side table.
constexpr int hundredthsPerDay = 24 * 60 * 60 * 100;
constexpr size_t maxScriptBytes = 16u << 20;  // a device or a stray huge file is not a script
constexpr size_t shownTokenBytes = 24;        // a message repeats no more of a bad token

// Keys without a character code: byte 0 and the scan code.
constexpr std::array<std::pair<std::string_view, keys::ScanCode>, 9> scanKeys{{
    {"up", keys::cursorUp},
    {"down", keys::cursorDown},
    {"left", keys::cursorLeft},
    {"right", keys::cursorRight},
    {"home", keys::home},
    {"end", keys::end},
    {"pgup", keys::pageUp},
    {"pgdn", keys::pageDown},
    {"del", keys::del},
}};

// Read in both directions: the parser turns a name into its character, keyToken a character into
// its name. The blank needs a name because white space ends a token, so text: could not carry it.
constexpr std::array<std::pair<std::string_view, char>, 5> characterKeys{{
    {"esc", keys::escape},
    {"enter", keys::enter},
    {"bksp", keys::backspace},
    {"tab", keys::tab},
    {"space", ' '},
}};

using platform::PointerEvent;

// `button` is used as a bit mask against the parser's held buttons; a move has 0 and so leaves
// them as they are.
struct PointerToken {
    std::string_view prefix;
    PointerEvent::Kind kind;
    uint8_t button;
};

// The colon belongs to the prefix, which keeps "press:" from matching "press2:". The move entry
// must stay first: pointerTokenPrefix falls back to entry 0.
constexpr std::array<PointerToken, 5> pointerTokens{{
    {"move:", PointerEvent::move, 0},
    {"press:", PointerEvent::press, platform::firstButton},
    {"release:", PointerEvent::release, platform::firstButton},
    {"press2:", PointerEvent::press, platform::secondButton},
    {"release2:", PointerEvent::release, platform::secondButton},
}};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Decimal digits only, within 0..max.
std::optional<int> parseCount(std::string_view digits, int max) {
    // Without this a bare "chr:" would pass as code 0.
    if (digits.empty()) return std::nullopt;
    long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so value is at most max before the next multiplication and
        // cannot overflow, however many digits follow. Leading zeros pass: "007" gives 7.
        if (value > max) return std::nullopt;
    }
    return int(value);
}

// SECONDS or SECONDS.H or SECONDS.HH, as hundredths of a day's clock.
std::optional<int> parseHundredths(std::string_view text) {
    const size_t point = text.find('.');
    // Empty both for "12" and for "12."; the next line tells them apart by the point and refuses
    // the second.
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    if (fraction.size() > 2 || (point != std::string_view::npos && fraction.empty())) return std::nullopt;
    // Without a point, substr(0, npos) takes the whole text. ".5" is refused, since its whole part
    // is empty.
    auto whole = parseCount(text.substr(0, point), hundredthsPerDay / 100 - 1);
    auto part = fraction.empty() ? std::optional<int>(0) : parseCount(fraction, 99);
    if (!whole || !part) return std::nullopt;
    // A single digit counts tenths: "12.5" gives 1200 + 5 * 10 = 1250, while "12.05" gives 1200 +
    // 5 = 1205.
    return *whole * 100 + *part * (fraction.size() == 1 ? 10 : 1);
}

// ".." is refused anywhere in the name, so "a..b" fails too. A zero byte is refused because a C
// string made from the name would end there.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name != ".";
}

// The token as it can be shown on a terminal: other bytes as \xNN, and a
// long one cut, so that a hostile script gives a short, safe line.
std::string printable(std::string_view token) {
    std::string shown;
    // Taken as unsigned char: a negative char would be widened with its sign and print as more
    // than two hex digits.
    for (unsigned char c : token.substr(0, shownTokenBytes)) {
        if (c >= 0x20 && c < 0x7F) {
            shown += char(c);
        } else {
            // Backslash, x, two digits and the closing zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    if (token.size() > shownTokenBytes) shown += "…";
    return shown;
}

// Turns one token at a time into steps appended to the caller's script. It keeps references to the
// file name and the script, so both must outlive it, and one parser must serve the whole script,
// since the held buttons carry over from token to token.
class Parser {
public:
    Parser(const std::string& fileName, KeyScript& steps) : fileName_(fileName), steps_(steps) {}

    void add(std::string_view token, int line) {
        // Set before anything else, because refuse builds its message from the line and the token.
        line_ = line;
        token_ = token;
        if (auto value = prefixed("chr:")) return character(*value);
        if (auto value = prefixed("text:")) return text(*value);
        if (auto value = prefixed("idle:")) return idle(*value);
        if (auto value = prefixed("shot:")) return shot(*value);
        if (auto value = prefixed("clock:")) return clock(*value);
        if (auto value = prefixed("clipboard:")) return clipboard(*value);
        if (auto value = prefixed("scan:")) return scan(*value);
        for (const auto& [name, kind, button] : pointerTokens)
            if (auto value = prefixed(name)) return pointer(*value, kind, button);
        for (const auto& [name, scanCode] : scanKeys)
            if (token == name) return key(keys::extendedKey(scanCode));
        for (const auto& [name, code] : characterKeys)
            if (token == name) return key(keys::characterKey(code));
        // Compared as whole words, so "f01" and "f11" match nothing and are refused as unknown.
        for (int n = 1; n <= functionKeys; ++n)
            if (token == std::string("f").append(std::to_string(n)))
                return steps_.push_back({ScriptStep::functionKey, {}, n, {}});
        refuse("unknown token");
    }

private:
    // An empty view and no value are different answers: "clipboard:" alone still reaches
    // clipboard(), which empties the clipboard, and "text:" alone gets its own message rather than
    // "unknown token".
    std::optional<std::string_view> prefixed(std::string_view prefix) const {
        if (!token_.starts_with(prefix)) return std::nullopt;
        return token_.substr(prefix.size());
    }

    void key(platform::KeyString k) { steps_.push_back({ScriptStep::key, std::move(k), 0, {}}); }

    void character(std::string_view value) {
        auto code = parseCount(value, maxKeyCode);
        if (!code) refuse("the key code must be a number 0..255");
        // refuse does not return, so `code` holds a value here; the other handlers rely on the
        // same.
        key(keys::characterKey(char(*code)));
    }

    void scan(std::string_view value) {
        auto code = parseCount(value, maxKeyCode);
        if (!code) refuse("the scan code must be a number 0..255");
        key(keys::extendedKey(uint8_t(*code)));
    }

    void clock(std::string_view value) {
        auto hundredths = parseHundredths(value);
        if (!hundredths) refuse("the clock reading must be seconds since midnight, 0..86399.99");
        steps_.push_back({ScriptStep::clock, {}, *hundredths, {}});
    }

    // X,Y within the picture. The buttons held are followed through the
    // script, so that each event carries them as a window's would.
    void pointer(std::string_view value, PointerEvent::Kind kind, uint8_t button) {
        // Without a comma the whole text is tried as X, but Y stays empty and the point is
        // refused. In "10,20,30" the Y part is "20,30", which parseCount refuses for its comma.
        const size_t comma = value.find(',');
        auto x = parseCount(value.substr(0, comma), platform::screenWidth - 1);
        auto y = comma == std::string_view::npos ? std::nullopt
                                                 : parseCount(value.substr(comma + 1), platform::screenHeight - 1);
        if (!x || !y) refuse("the point must be X,Y in the picture, 0..319 and 0..199");
        const bool down = (held_ & button) != 0;
        if (kind == PointerEvent::press && down) refuse("the button is pressed already");
        if (kind == PointerEvent::release && !down) refuse("the button is not pressed");
        // The held buttons change before the event is built: a press's event already shows its
        // button down, a release's shows it up.
        if (kind == PointerEvent::press) held_ |= button;
        if (kind == PointerEvent::release) held_ &= uint8_t(~button);
        ScriptStep step{ScriptStep::pointer, {}, 0, {}};
        step.event = {kind, button, held_, int16_t(*x), int16_t(*y)};
        steps_.push_back(std::move(step));
    }

    void clipboard(std::string_view value) {
        std::string text;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] != '\\') {
                text += value[i];
                continue;
            }
            // A backslash at the very end gives a zero byte here, which matches no escape and is
            // refused below.
            const char e = i + 1 < value.size() ? value[++i] : '\0';
            const auto hex = [&](char c) { return std::string_view("0123456789abcdef").find(char(std::tolower(c))); };
            if (e == 's' || e == 'n' || e == 'r' || e == 't' || e == '\\') {
                text += e == 's' ? ' ' : e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : '\\';
            } else if (e == 'x' && i + 2 < value.size() && hex(value[i + 1]) < 16 && hex(value[i + 2]) < 16) {
                // "\x41" gives 4 * 16 + 1 = 65, the letter A.
                text += char(hex(value[i + 1]) * 16 + hex(value[i + 2]));
                // `i` stood on the x; this moves it to the second digit, and the loop's own step
                // goes past that.
                i += 2;
            } else {
                refuse("a backslash is followed by s, n, r, t, \\\\ or xHH");
            }
        }
        steps_.push_back({ScriptStep::clipboard, {}, 0, std::move(text)});
    }

    void text(std::string_view word) {
        // "text:#" arrives here empty too, since eachToken ends a token at "#".
        if (word.empty()) refuse("the word is empty");
        for (char c : word) key(keys::characterKey(c));
    }

    void idle(std::string_view value) {
        auto count = parseCount(value, maxIdleCount);
        // parseCount lets 0 through, so the lower bound is tested apart.
        if (!count || *count < 1) refuse("the count must be a number 1.." + std::to_string(maxIdleCount));
        steps_.push_back({ScriptStep::idle, {}, *count, {}});
    }

    void shot(std::string_view name) {
        if (!isPlainFileName(name)) refuse("the name must be a plain file name (not empty, no \"/\" or \"..\")");
        steps_.push_back({ScriptStep::shot, {}, 0, std::string(name)});
    }

    // Gives up the whole parse with a line such as: run.keys:3: "idle:0": the count must be a
    // number 1..1000000000. Being noreturn, it lets callers use a parsed value straight after
    // their check.
    [[noreturn]] void refuse(const std::string& what) const {
        throw ScriptError(fileName_ + ":" + std::to_string(line_) + ": \"" + printable(token_) + "\": " + what);
    }

    const std::string& fileName_;
    KeyScript& steps_;
    int line_ = 0;
    std::string_view token_;
    uint8_t held_ = 0;  // the pointer's buttons down at this point of the script
};

}  // namespace

namespace {

// Calls `token(text, line)` for each token of the source.
template <typename Take>
void eachToken(std::string_view source, Take token) {
    int line = 1;
    size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (c == '\n') {
            // Tested before isSpace, which takes a line end as well and would leave it uncounted.
            // Only "\n" counts, so a "\r\n" ending is one line.
            ++line;
            ++i;
        } else if (isSpace(c)) {
            ++i;
        } else if (c == '#') {
            while (i < source.size() && source[i] != '\n') ++i;
        } else {
            const size_t start = i;
            while (i < source.size() && !isSpace(source[i]) && source[i] != '#') ++i;
            // The text is a view into the source, not a copy. The line end after it is not
            // consumed yet, so `line` is still the token's own.
            token(source.substr(start, i - start), line);
        }
    }
}

}  // namespace

KeyScript::KeyScript(std::initializer_list<ScriptStep> steps) {
    for (const ScriptStep& step : steps) push_back(step);
}

void KeyScript::reserve(size_t steps, size_t counts, size_t events, size_t shots, size_t nameBytes) {
    words_.reserve(steps);
    counts_.reserve(counts);
    events_.reserve(events);
    nameEnds_.reserve(shots);
    names_.reserve(nameBytes);
}

// Packs a step into one word. What fits goes into the payload itself; a count, event or name goes
// to its own table, and the payload holds its index there. operator[] undoes this and must change
// along with it.
void KeyScript::push_back(const ScriptStep& step) {
    uint32_t payload = 0;
    switch (step.kind) {
        case ScriptStep::key:
            // Bit 8 marks an extended key, with the scan code in the low eight bits: scan code
            // 0x48 is kept as 0x148, the character 0x41 as 0x41.
            if (const int scan = keys::scanCodeOf(step.keyString); scan >= 0)
                payload = 0x100 | uint32_t(scan);
            else if (step.keyString.size() == 1)
                payload = uint8_t(step.keyString[0]);
            else
                throw std::logic_error("a key step is one character or one extended key");
            break;
        case ScriptStep::functionKey:
        case ScriptStep::clock: payload = uint32_t(step.count); break;
        case ScriptStep::idle:
            // An idle count may reach 1,000,000,000, more than 29 bits hold (536,870,911), so it
            // is kept apart. The index is taken before the count is added.
            payload = uint32_t(counts_.size());
            counts_.push_back(step.count);
            break;
        case ScriptStep::pointer:
            payload = uint32_t(events_.size());
            events_.push_back(step.event);
            break;
        case ScriptStep::shot:
        case ScriptStep::clipboard:  // its text kept as a shot's name is
            // Names lie end to end and only their ends are kept: "ab" then "cde" gives the ends 2
            // and 5.
            payload = uint32_t(nameEnds_.size());
            names_ += step.name;
            nameEnds_.push_back(uint32_t(names_.size()));
            break;
    }
    // Three bits are left for the kind, room for values 0 to 7; the seven kinds use 0 to 6.
    words_.push_back(uint32_t(step.kind) << payloadBits | payload);
}

// Builds the step anew on each call, so changing the result does not change the script. The index
// is not checked.
ScriptStep KeyScript::operator[](size_t i) const {
    const uint32_t payload = words_[i] & ((1u << payloadBits) - 1);
    ScriptStep step{kindAt(i), {}, 0, {}};
    switch (step.kind) {
        case ScriptStep::key:
            step.keyString = payload & 0x100 ? keys::extendedKey(uint8_t(payload)) : keys::characterKey(char(payload));
            break;
        case ScriptStep::functionKey:
        case ScriptStep::clock: step.count = int(payload); break;
        case ScriptStep::idle: step.count = counts_[payload]; break;
        case ScriptStep::pointer: step.event = events_[payload]; break;
        case ScriptStep::shot:
        case ScriptStep::clipboard: {
            // A name starts where the one before it ends: with the ends 2 and 5, name 1 starts at
            // 2 and is 3 bytes long.
            const uint32_t start = payload == 0 ? 0 : nameEnds_[payload - 1];
            step.name = names_.substr(start, nameEnds_[payload] - start);
            break;
        }
    }
    return step;
}

size_t KeyScript::bytes() const {
    return words_.capacity() * sizeof(uint32_t) + counts_.capacity() * sizeof(int) +
           events_.capacity() * sizeof(platform::PointerEvent) + nameEnds_.capacity() * sizeof(uint32_t) +
           names_.capacity();
}

// Room is made first for as many steps as the tokens can give (text:WORD
// one a character), so that the steps are never moved while they grow.
KeyScript parseKeyScript(std::string_view source, const std::string& fileName) {
    // The source is walked twice, first to count and then to parse, both times by eachToken so
    // that they agree on what a token is. A malformed token may be counted too high, but the
    // second walk refuses it.
    size_t steps = 0, counts = 0, events = 0, shots = 0, nameBytes = 0;
    eachToken(source, [&](std::string_view token, int) {
        const bool text = token.starts_with("text:");
        const bool shot = token.starts_with("shot:"), clipboard = token.starts_with("clipboard:");
        steps += text ? std::max<size_t>(token.size() - 5, 1) : 1;
        counts += token.starts_with("idle:");
        events += token.starts_with("move:") || token.starts_with("press") || token.starts_with("release");
        shots += shot || clipboard;
        if (shot || clipboard) nameBytes += token.size();  // the name, or the text, never longer than the token
    });
    KeyScript script;
    script.reserve(steps, counts, events, shots, nameBytes);
    Parser parser(fileName, script);
    eachToken(source, [&](std::string_view token, int line) { parser.add(token, line); });
    return script;
}

std::string keyToken(const platform::KeyString& key) {
    // Asked first, as an extended key taken byte by byte below would become separate character
    // tokens.
    if (const int scan = keys::scanCodeOf(key); scan >= 0) {
        for (const auto& [name, code] : scanKeys)
            if (code == scan) return std::string(name);
        return "scan:" + std::to_string(scan);
    }
    // Byte 65 gives "text:A", 35 gives "chr:35" because "#" would start a comment, and 200 gives
    // "chr:200".
    std::string tokens;  // a key string is one byte or an extended key; anything longer is its bytes typed
    for (char c : key) {
        if (!tokens.empty()) tokens += ' ';
        const auto named = std::find_if(characterKeys.begin(), characterKeys.end(),
                                        [c](const auto& entry) { return entry.second == c; });
        if (named != characterKeys.end())
            tokens += named->first;
        else if (c > ' ' && c < 0x7F && c != '#')
            tokens += std::string("text:") + c;
        else
            tokens += "chr:" + std::to_string(int(uint8_t(c)));
    }
    return tokens;
}

std::string_view pointerTokenPrefix(const platform::PointerEvent& event) {
    for (const auto& [prefix, kind, button] : pointerTokens)
        if (kind == event.kind && (kind == PointerEvent::move || button == event.button)) return prefix;
    return pointerTokens[0].prefix;  // a press or release of no button the tokens know: where it went
}

std::string clockToken(double seconds) {
    // The remainder is taken after rounding: 86399.996 rounds to 8,640,000 and wraps to 0, where
    // "clock:86400.00" would be refused by the parser.
    const long long hundredths = std::llround(seconds * 100) % hundredthsPerDay;
    char token[24];
    // Two digits are needed after the point: 5 hundredths written as "0.5" would be read back as
    // 50.
    std::snprintf(token, sizeof token, "clock:%lld.%02lld", hundredths / 100, hundredths % 100);
    return token;
}

KeyScript loadKeyScript(const std::string& path, std::chrono::milliseconds pipeWait) {
    // Opened without waiting: a pipe of that name nobody writes is refused
    // below, rather than waited on for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw ScriptError(path + ": cannot read the key script: " + std::strerror(errno));
    // Closes the file on every way out, the throws below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // A named pipe ends (its read gives nothing) also while no one has
    // opened it for writing; only the system's wait tells the two apart: it
    // reports the end once a writer has come and gone, and nothing before.
    struct stat info;
    const bool namedPipe = fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
    std::string contents;
    char buffer[65536];
    for (bool ended = false;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A regular file ends at its first empty read. A pipe ends only when the wait below has
        // reported the end before this read.
        if (got == 0 && (!namedPipe || ended)) break;
        if (got > 0) {
            contents.append(buffer, size_t(got));
            // Tested after each piece, so a source that never ends is given up at most one buffer
            // past the limit.
            if (contents.size() > maxScriptBytes) throw ScriptError(path + ": the key script is larger than 16 MiB");
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno != EAGAIN)
            throw ScriptError(path + ": cannot read the key script: " + std::strerror(errno));
        pollfd ready{fd, POLLIN, 0};
        // The time starts anew at each wait, so it limits a pause in the writing, not the whole
        // reading.
        const int n = ::poll(&ready, 1, int(pipeWait.count()));
        if (n == 0)
            throw ScriptError(path + ": nothing came from the pipe within " +
                              (pipeWait.count() % 1000 == 0 ? std::to_string(pipeWait.count() / 1000) + " seconds"
                                                            : std::to_string(pipeWait.count()) + " ms"));
        if (n < 0 && errno != EINTR) throw ScriptError(path + ": cannot read the key script: " + std::strerror(errno));
        // A hang-up with bytes still to read does not count as the end yet; they are read first.
        ended = n > 0 && (ready.revents & POLLHUP) != 0 && (ready.revents & POLLIN) == 0;
    }
    return parseKeyScript(contents, path);
}

}  // namespace host
