// Parsing key scripts: tokens, comments, and refusing anything malformed before
// a run starts.
#include "host/common/key_script.h"

#include <algorithm>
#include <array>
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

constexpr int maxKeyCode = 255;
constexpr int maxIdleCount = 1'000'000'000;  // far beyond any play-test, still an int
constexpr int functionKeys = 10;
// A day is 8,640,000 hundredths. parseHundredths takes its upper bound from this and clockToken
// wraps at it, so every reading written from 0 up is one the parser accepts.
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

// Read in both directions: the parser turns a name into its code, keyToken a code into its name.
// Space and tab need names, since as bare bytes they would end the token.
constexpr std::array<std::pair<std::string_view, char>, 5> characterKeys{{
    {"esc", keys::escape},
    {"enter", keys::enter},
    {"bksp", keys::backspace},
    {"tab", keys::tab},
    {"space", ' '},
}};

using platform::PointerEvent;

struct PointerToken {
    std::string_view prefix;
    PointerEvent::Kind kind;
    uint8_t button;
};

// The colon keeps the prefixes apart: "press2:" does not start with "press:". The move entry must
// stay first, because pointerTokenPrefix falls back on index 0.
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
    // An empty string is refused here, since the loop would otherwise leave it as 0. So "idle:"
    // and "chr:" fail rather than count as zero.
    if (digits.empty()) return std::nullopt;
    long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value never exceeds max before the next multiplication and
        // a digit string of any length cannot overflow. Leading zeros pass: "007" is 7.
        if (value > max) return std::nullopt;
    }
    return int(value);
}

// SECONDS or SECONDS.H or SECONDS.HH, as hundredths of a day's clock.
std::optional<int> parseHundredths(std::string_view text) {
    const size_t point = text.find('.');
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    if (fraction.size() > 2 || (point != std::string_view::npos && fraction.empty())) return std::nullopt;
    // Without a point, substr takes the whole text. The bound is 8640000 / 100 - 1 = 86399, the
    // last second of the day. ".5" is refused, as its whole part is empty.
    auto whole = parseCount(text.substr(0, point), hundredthsPerDay / 100 - 1);
    auto part = fraction.empty() ? std::optional<int>(0) : parseCount(fraction, 99);
    if (!whole || !part) return std::nullopt;
    // A single fraction digit is tenths: "12.5" gives 1200 + 5 * 10 = 1250, while "12.05" gives
    // 1200 + 5 = 1205.
    return *whole * 100 + *part * (fraction.size() == 1 ? 10 : 1);
}

// ".." is refused anywhere in the name, so "a..b" fails too, not just a parent directory.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name != ".";
}

// The token as it can be shown on a terminal: other bytes as \xNN, and a
// long one cut, so that a hostile script gives a short, safe line.
std::string printable(std::string_view token) {
    std::string shown;
    // The bytes are taken as unsigned so that one above 0x7F formats as two hex digits.
    // Sign-extended, it would print as eight and be cut to fit escaped, which holds the backslash,
    // x, two digits and the terminator.
    for (unsigned char c : token.substr(0, shownTokenBytes)) {
        if (c >= 0x20 && c < 0x7F) {
            shown += char(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    if (token.size() > shownTokenBytes) shown += "…";
    return shown;
}

// Turns one token at a time into steps appended to the caller's list. One Parser must serve the
// whole script in order, because held_ carries the buttons from token to token. It keeps
// references to the file name and the list, and a view of the current token, so all three must
// outlive its use.
class Parser {
public:
    Parser(const std::string& fileName, KeyScript& steps) : fileName_(fileName), steps_(steps) {}

    void add(std::string_view token, int line) {
        line_ = line;
        token_ = token;
        // Every match returns once its steps are appended, so the refusal at the end is reached
        // only by a token that fits no prefix and no name.
        if (auto value = prefixed("chr:")) return character(*value);
        if (auto value = prefixed("text:")) return text(*value);
        if (auto value = prefixed("idle:")) return idle(*value);
        if (auto value = prefixed("shot:")) return shot(*value);
        if (auto value = prefixed("clock:")) return clock(*value);
        if (auto value = prefixed("scan:")) return scan(*value);
        for (const auto& [name, kind, button] : pointerTokens)
            if (auto value = prefixed(name)) return pointer(*value, kind, button);
        for (const auto& [name, scanCode] : scanKeys)
            if (token == name) return key(keys::extendedKey(scanCode));
        for (const auto& [name, code] : characterKeys)
            if (token == name) return key(keys::characterKey(code));
        // The name must match exactly: "f1" to "f10" pass, "f01" and "f11" do not. The step
        // carries the number in count and leaves the key string empty.
        for (int n = 1; n <= functionKeys; ++n)
            if (token == std::string("f").append(std::to_string(n)))
                return steps_.push_back({ScriptStep::functionKey, {}, n, {}});
        refuse("unknown token");
    }

private:
    // A bare prefix still counts as a match with an empty value, so "text:" is refused for its
    // empty word and not as an unknown token.
    std::optional<std::string_view> prefixed(std::string_view prefix) const {
        if (!token_.starts_with(prefix)) return std::nullopt;
        return token_.substr(prefix.size());
    }

    void key(platform::KeyString k) { steps_.push_back({ScriptStep::key, std::move(k), 0, {}}); }

    void character(std::string_view value) {
        auto code = parseCount(value, maxKeyCode);
        // refuse never returns, which is what allows code to be dereferenced on the next line. The
        // other token methods rely on the same.
        if (!code) refuse("the key code must be a number 0..255");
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
        const size_t comma = value.find(',');
        auto x = parseCount(value.substr(0, comma), platform::screenWidth - 1);
        // Without a comma x is parsed from the whole value, so y has to be made empty here to have
        // the token refused. A second comma lands in y's digits and fails there: "10,20,5".
        auto y = comma == std::string_view::npos ? std::nullopt
                                                 : parseCount(value.substr(comma + 1), platform::screenHeight - 1);
        if (!x || !y) refuse("the point must be X,Y in the picture, 0..319 and 0..199");
        // A move has button 0, so down is false for it and held_ stays as it was.
        const bool down = (held_ & button) != 0;
        if (kind == PointerEvent::press && down) refuse("the button is pressed already");
        if (kind == PointerEvent::release && !down) refuse("the button is not pressed");
        if (kind == PointerEvent::press) held_ |= button;
        if (kind == PointerEvent::release) held_ &= uint8_t(~button);
        ScriptStep step{ScriptStep::pointer, {}, 0, {}};
        // held_ is already updated: a press carries its own button among those held, a release no
        // longer does. The bounds checked above keep x and y within int16_t.
        step.event = {kind, button, held_, int16_t(*x), int16_t(*y)};
        steps_.push_back(std::move(step));
    }

    void text(std::string_view word) {
        if (word.empty()) refuse("the word is empty");
        // One step per byte, so text:abc gives three. White space and "#" cannot occur in the
        // word, since they end the token before it gets here.
        for (char c : word) key(keys::characterKey(c));
    }

    void idle(std::string_view value) {
        auto count = parseCount(value, maxIdleCount);
        // parseCount lets 0 through, so the lower bound is tested separately.
        if (!count || *count < 1) refuse("the count must be a number 1.." + std::to_string(maxIdleCount));
        steps_.push_back({ScriptStep::idle, {}, *count, {}});
    }

    void shot(std::string_view name) {
        if (!isPlainFileName(name)) refuse("the name must be a plain file name (not empty, no \"/\" or \"..\")");
        steps_.push_back({ScriptStep::shot, {}, 0, std::string(name)});
    }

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

// Splits the source into tokens and hands them to one Parser with their line numbers. The first
// bad token throws, and the steps gathered until then are dropped with the local list.
KeyScript parseKeyScript(std::string_view source, const std::string& fileName) {
    KeyScript steps;
    Parser parser(fileName, steps);
    int line = 1;
    size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        // Must come before the isSpace test, which is also true for a newline and would skip it
        // uncounted. The comment loop below stops at the newline without consuming it, so that it
        // is counted here.
        if (c == '\n') {
            ++line;
            ++i;
        } else if (isSpace(c)) {
            ++i;
        } else if (c == '#') {
            while (i < source.size() && source[i] != '\n') ++i;
        } else {
            // The first character is neither space nor "#", so each token takes at least one
            // character and the loop advances. A "#" ends a token without a space before it:
            // "up#x" is the token up and a comment.
            const size_t start = i;
            while (i < source.size() && !isSpace(source[i]) && source[i] != '#') ++i;
            parser.add(source.substr(start, i - start), line);
        }
    }
    return steps;
}

std::string keyToken(const platform::KeyString& key) {
    if (const int scan = keys::scanCodeOf(key); scan >= 0) {
        for (const auto& [name, code] : scanKeys)
            if (code == scan) return std::string(name);
        return "scan:" + std::to_string(scan);
    }
    std::string tokens;  // a key string is one byte or an extended key; anything longer is its bytes typed
    for (char c : key) {
        if (!tokens.empty()) tokens += ' ';
        const auto named = std::find_if(characterKeys.begin(), characterKeys.end(),
                                        [c](const auto& entry) { return entry.second == c; });
        // "#" would start a comment in the script, so it is written as chr:35. Bytes from 0x7F up
        // go the same way, cast to unsigned because chr: takes no minus sign: 0xE9 becomes
        // chr:233.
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
    // The button is not compared for a move, so a move matches whatever button its event names.
    for (const auto& [prefix, kind, button] : pointerTokens)
        if (kind == event.kind && (kind == PointerEvent::move || button == event.button)) return prefix;
    return pointerTokens[0].prefix;  // a press or release of no button the tokens know: where it went
}

std::string clockToken(double seconds) {
    // Rounded before it is split, so 1.999 becomes 200 and prints as clock:2.00. 86399.996 rounds
    // up to 8640000, and the remainder turns that into clock:0.00, where 86400 would be refused on
    // replay.
    const long long hundredths = std::llround(seconds * 100) % hundredthsPerDay;
    char token[24];
    std::snprintf(token, sizeof token, "clock:%lld.%02lld", hundredths / 100, hundredths % 100);
    return token;
}

KeyScript loadKeyScript(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw ScriptError(path + ": cannot read the key script: " + std::strerror(errno));
    std::string contents;
    char buffer[4096];
    size_t got;
    // Reading stops once the limit is passed, so an endless file costs at most one buffer beyond
    // it. A file of exactly the limit is accepted.
    while (contents.size() <= maxScriptBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.append(buffer, got);
    // errno is saved before fclose, which may overwrite it.
    const int readError = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (contents.size() > maxScriptBytes) throw ScriptError(path + ": the key script is larger than 16 MiB");
    if (readError) throw ScriptError(path + ": cannot read the key script: " + std::strerror(readError));
    return parseKeyScript(contents, path);
}

}  // namespace host
