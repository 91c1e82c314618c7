// Turtle strings: a pen moved over the screen by short commands, drawing a
// line for each move, and filling outlined areas.
#include <cctype>
#include <optional>
#include <utility>

#include "platform/machine.h"

namespace platform {

namespace {

// Executes a command string while parsing it: runTurtle takes a letter from CommandReader, reads
// the arguments that letter needs and acts on them before reading further. A malformed command
// therefore fails after the earlier ones have taken effect. The pen position is graphics.lastX and
// graphics.lastY, kept in the machine, so it outlasts the string.
constexpr int defaultDistance = 1;

// Reads a command string item by item; blanks and tabs between items are skipped.
class CommandReader {
public:
    explicit CommandReader(const Text& text) : text_(text) {}

    // The next command letter in capitals, or nothing at the end.
    std::optional<char> letter() {
        skipBlanks();
        if (at_ == text_.size()) return std::nullopt;
        return char(std::toupper(static_cast<unsigned char>(text_[at_++])));
    }

    bool signFollows() const { return at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-'); }

    // A decimal integer with an optional sign, if one stands next.
    std::optional<int16_t> number() {
        skipBlanks();
        // Scans with a copy of the position, so a sign without digits stays unread: in "U-" the
        // move takes its default distance, then "-" is rejected as a command letter.
        size_t at = at_;
        const bool negative = at < text_.size() && text_[at] == '-';
        if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) ++at;
        if (at == text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at]))) return std::nullopt;
        int value = 0;
        for (; at < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at])); ++at) {
            value = value * 10 + (text_[at] - '0');
            // Tested at every digit so that value cannot overflow int; 32768 passes here because
            // -32768 is valid, and the test after the sign rejects it when positive.
            if (value > 32768) fail(msg::overflow);
        }
        if (negative) value = -value;
        if (value > 32767) fail(msg::overflow);
        at_ = at;
        return int16_t(value);
    }

    int16_t requiredNumber() {
        const std::optional<int16_t> n = number();
        if (!n) fail(msg::illegalFunctionCall);
        return *n;
    }

    void requireComma() {
        skipBlanks();
        if (at_ == text_.size() || text_[at_] != ',') fail(msg::illegalFunctionCall);
        ++at_;
    }

private:
    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }

    // Held by reference, so the text must outlive the reader.
    const Text& text_;
    size_t at_ = 0;
};

// The unit step of a move letter, or nothing for another letter.
std::optional<std::pair<int, int>> moveStep(char letter) {
    switch (letter) {
        case 'U': return std::pair{0, -1};
        case 'D': return std::pair{0, 1};
        case 'L': return std::pair{-1, 0};
        case 'R': return std::pair{1, 0};
        case 'E': return std::pair{1, -1};
        case 'F': return std::pair{1, 1};
        case 'G': return std::pair{-1, 1};
        case 'H': return std::pair{-1, -1};
        default: return std::nullopt;
    }
}

// Takes an int because a 16-bit position plus a 16-bit move can leave the 16-bit range.
int16_t penCoordinate(int value) {
    if (value < -32768 || value > 32767) fail(msg::overflow);
    return int16_t(value);
}

}  // namespace

void Machine::runTurtle(const Text& commands) {
    if (!modeSet) fail(msg::illegalFunctionCall);
    CommandReader reader(commands);
    bool noDraw = false;
    // Both coordinates are checked before drawing, so an overflow leaves the pen where it was.
    // Clearing noDraw limits a B to one move.
    auto moveTo = [&](int x, int y) {
        const int16_t targetX = penCoordinate(x), targetY = penCoordinate(y);
        if (!noDraw) lineBetween(graphics.lastX, graphics.lastY, targetX, targetY);
        graphics.lastX = targetX;
        graphics.lastY = targetY;
        noDraw = false;
    };
    while (const std::optional<char> letter = reader.letter()) {
        if (const auto step = moveStep(*letter)) {
            // From (10, 10), "E5" ends at (15, 5) and "U" at (10, 9); a negative distance reverses
            // the direction.
            const int n = reader.number().value_or(defaultDistance);
            moveTo(graphics.lastX + n * step->first, graphics.lastY + n * step->second);
        } else if (*letter == 'M') {
            // Must be asked before requiredNumber consumes the sign. The sign of x decides for
            // both coordinates: from (10, 10), "M+5,3" ends at (15, 13) but "M5,3" at (5, 3).
            const bool relative = reader.signFollows();
            const int16_t x = reader.requiredNumber();
            reader.requireComma();
            const int16_t y = reader.requiredNumber();
            if (relative)
                moveTo(graphics.lastX + x, graphics.lastY + y);
            else
                moveTo(x, y);
        } else if (*letter == 'B') {
            // Stays set across C and P commands until the next move.
            noDraw = true;
        } else if (*letter == 'C') {
            // Keeps the low eight bits, so 256 selects colour 0.
            graphics.drawColour = uint8_t(reader.requiredNumber());
        } else if (*letter == 'P') {
            const int16_t paint = reader.requiredNumber();
            reader.requireComma();
            const int16_t border = reader.requiredNumber();
            fillFrom(graphics.lastX, graphics.lastY, uint8_t(paint), uint8_t(border));
        } else {
            fail(msg::illegalFunctionCall);
        }
    }
}

}  // namespace platform
