// The lines of raw.txt (numbers decimal, bytes as two hexadecimal digits):
//   image FILE header MARK SEGMENT OFFSET   the memory-image header's fields
//   image FILE length N                     its length field
//   image FILE body N                       the file ends N bytes after the header
//   image FILE trailing XX …                bytes after the table (lines add up)
//   image FILE file XX …                    a file shorter than a header, whole
//   palette WORD VALUE                      a WORLD.PAL word outside 0 … 63
//   tile N header WIDTH HEIGHT              a tile header other than 80 × 10
//   cell X Y KIND TILE ARGA ARGB            a map cell the legend has no character for
//   script N length L                       a length field of 32768 or more (the script is empty)
//   scripts trailing XX …                   bytes after the 256th script
//   scripts size N                          WORLD.SCR ends after N bytes
#include "fief/source/raw_source.h"

#include "fief/source/source_text.h"

namespace fief_source {

namespace {

// Reads raw.txt into a world model and writes it out again, so that values outside the readable
// sources survive the round trip. parseRaw feeds each line to one RawReader, whose line() picks
// the part by its first word and stores the fields straight into the world; finish() then judges
// combinations that depend on several lines. A fault is thrown as SourceError and gathered by
// FileErrors, so reading resumes at the next line. emitRaw goes the other way and writes a line
// only where the world differs from what the readable sources imply.
constexpr size_t bytesPerLine = 32;

class RawReader {
public:
    RawReader(WorldModel& world, SourceMap* where, const std::string& file) : file_(file), w_(world), where_(where) {}

    void line(const SourceLine& line) {
        line_ = line.number;
        Tokenizer tokens(line, file_);
        tokens_ = &tokens;
        // Cutting at eight tokens still lets need() refuse a line that is too long: cell takes
        // seven, so a longer one arrives here with eight and fails. Byte lists have no such limit,
        // and appendBytes reads their remainder from the tokenizer.
        t_ = tokens.upTo(maxFixedTokens);
        if (t_.empty()) return;
        if (where_) where_->rawParts.push_back({file_, line_});
        const std::string& what = word(0);
        if (what == "image") return image();
        if (what == "palette") {
            need(3);
            w_.palette[number(1, 0, paletteWords - 1)] = int16_t(number(2, -32768, 32767));
        } else if (what == "tile") {
            need(5);
            const long n = number(1, 0, fief::tileCount - 1);
            if (word(2) != "header") fail("tile N header WIDTH HEIGHT");
            w_.tileHeader[n] = {int16_t(number(3, -32768, 32767)), int16_t(number(4, -32768, 32767))};
        } else if (what == "cell") {
            need(7);
            // Both ranges start at −1 and end one past the playfield, so ring cells can be set
            // too.
            const int x = int(number(1, -1, fief::playfieldColumns)), y = int(number(2, -1, fief::playfieldRows));
            Cell cell;
            for (int p = 0; p < 4; ++p) cell[p] = int16_t(number(3 + p, -32768, 32767));
            setCell(w_.map, x, y, cell);
            if (where_) {
                // The cell's values now come from this line, so its place is moved here and the
                // legend line it was traced to is forgotten.
                where_->cells[mapIndex(0, x, y)] = {file_, line_};
                where_->legends[mapIndex(0, x, y)] = {};
            }
        } else if (what == "script") {
            need(4);
            const long n = number(1, 0, fief::scriptCount - 1);
            if (word(2) != "length") fail("script N length L");
            // Lengths up to maxScriptLength are refused because the script's own bytes already
            // give them. The test below looks at those bytes, so the scripts must be in the world
            // before raw.txt is read.
            w_.scriptLength[n] = uint16_t(number(3, maxScriptLength + 1, 65535));
            if (!w_.scripts[n].empty())
                fail("script " + std::to_string(n) + " has a length field of 32768 or more, so it must be empty");
        } else if (what == "scripts") {
            if (t_.size() < 2) fail("scripts trailing XX … or scripts size N");
            if (word(1) == "trailing") {
                appendBytes(2, w_.scriptTrailing);
            } else if (word(1) == "size") {
                need(3);
                w_.scriptFileSize = size_t(number(2, 0, 1L << 30));
            } else {
                fail("scripts trailing XX … or scripts size N");
            }
        } else {
            fail("unknown raw part " + shown(what));
        }
    }

    // What can only be judged once every line is in (throws SourceError).
    void finish(const WorldModel& w) const {
        // A cut body and trailing bytes may come in either order on separate lines, so neither
        // line can be refused on its own.
        for (int f = 0; f < 4; ++f) {
            const ImageRaw& raw = w.images[f];
            if (raw.bodyCut && !raw.trailing.empty())
                throw SourceError(file_, 0, std::string(imageFileNames[f]) + ": a cut body has no trailing bytes");
        }
        if (w.scriptFileSize) {
            // The full size counts two bytes of length field for each script, its bytes and any
            // trailing ones. With all 256 scripts empty that is 512, so "scripts size 511" passes
            // and 512 is refused as no cut at all.
            size_t natural = 0;
            for (int m = 0; m < fief::scriptCount; ++m) natural += 2 + w.scripts[m].size();
            natural += w.scriptTrailing.size();
            if (*w.scriptFileSize >= natural || !w.scriptTrailing.empty())
                throw SourceError(file_, 0,
                                  "scripts size: WORLD.SCR can only be cut short, and then has no trailing bytes");
        }
    }

private:
    [[noreturn]] void fail(const std::string& what) const { throw SourceError(file_, line_, what); }
    void need(size_t n) const {
        if (t_.size() != n) fail(shown(t_[0].text) + " takes " + std::to_string(n - 1) + " values");
    }
    // Throws when the token is absent, which lets the image and scripts lines look at a word
    // before their token count is checked. The reference is good until the next line refills t_.
    const std::string& word(size_t i) const {
        if (i >= t_.size()) fail("the line ends early");
        return t_[i].text;
    }
    long number(size_t i, long low, long high) const {
        auto n = parseInteger(word(i), low, high);
        if (!n) fail(shown(word(i)) + " is not a number " + std::to_string(low) + " … " + std::to_string(high));
        return *n;
    }
    // The bytes from token `from` to the end of the line, read on past the fixed tokens.
    void appendBytes(size_t from, Bytes& out) const {
        // Each byte is stored as it is read, so those before a faulty one stay in `out`. Appending
        // without clearing is what makes several lines of the same part add up.
        auto add = [&](const Token& t) {
            auto b = parseHexByte(t.text);
            if (!b) fail(shown(t.text) + " is not a byte of two hexadecimal digits");
            out.push_back(*b);
        };
        for (size_t i = from; i < t_.size(); ++i) add(t_[i]);
        while (auto t = tokens_->next()) add(*t);
    }

    void image() {
        int f = -1;
        for (int i = 0; i < 4; ++i)
            if (word(1) == imageFileNames[i]) f = i;
        if (f < 0) fail(shown(word(1)) + " is not WORLD.PAL, WORLD.TIL, WORLD.INV or WORLD.000");
        ImageRaw& raw = w_.images[f];
        const std::string& part = word(2);
        if (part == "header") {
            need(6);
            raw.mark = uint8_t(number(3, 0, 255));
            raw.segment = uint16_t(number(4, 0, 65535));
            raw.offset = uint16_t(number(5, 0, 65535));
        } else if (part == "length") {
            need(4);
            raw.length = uint16_t(number(3, 0, 65535));
        } else if (part == "body") {
            need(4);
            // At most one less than the table's size, since a body holding the whole table is not
            // cut.
            raw.bodyCut = size_t(number(3, 0, long(tableBytes[f]) - 1));
        } else if (part == "trailing") {
            appendBytes(3, raw.trailing);
        } else if (part == "file") {
            // Created only once, so a second line adds to the first. With no bytes on the line it
            // still becomes a present but empty value, which stands for an empty file and differs
            // from having no raw file.
            if (!raw.wholeFile) raw.wholeFile.emplace();
            appendBytes(3, *raw.wholeFile);
            if (raw.wholeFile->size() >= imageHeaderBytes) fail("a whole file held raw is shorter than 7 bytes");
        } else {
            fail("image FILE header|length|body|trailing|file …");
        }
    }

    static constexpr size_t maxFixedTokens = 8;  // more than any part's fixed fields

    const std::string& file_;
    WorldModel& w_;
    SourceMap* where_;
    // Points at a local of line(), so it may be used only while that call runs.
    Tokenizer* tokens_ = nullptr;  // the line's tokens after t_
    std::vector<Token> t_;
    int line_ = 0;
};

// Splits long runs over several lines that the reader joins again: 70 bytes give lines of 32, 32
// and 6. No bytes give no line at all.
void byteLines(std::string& out, const std::string& prefix, const Bytes& bytes) {
    for (size_t i = 0; i < bytes.size(); i += bytesPerLine) {
        out += prefix;
        for (size_t j = i; j < bytes.size() && j < i + bytesPerLine; ++j) out.append(" ").append(hexByte(bytes[j]));
        out += "\n";
    }
}

}  // namespace

void parseRaw(std::string_view text, WorldModel& world, SourceMap* where, FileErrors& errors) {
    RawReader reader(world, where, errors.file());
    for (const SourceLine& line : Lines(text)) {
        // Giving up here also skips finish(), as the world is then only partly read.
        if (errors.full()) return;
        errors.line([&] { reader.line(line); });
    }
    // Goes through errors.line as well, so a fault found at the end becomes a finding instead of
    // an exception for the caller.
    errors.line([&] { reader.finish(world); });
}

std::string emitRaw(const WorldModel& w, const std::vector<PlacedCell>& unlisted) {
    std::string out;
    for (int f = 0; f < 4; ++f) {
        const ImageRaw& raw = w.images[f];
        const std::string image = std::string("image ") + imageFileNames[f];
        // Such a file has no complete header, so the header, length, body and trailing lines are
        // skipped. It fits on one line, being shorter than 7 bytes.
        if (raw.wholeFile) {
            out += image + " file";
            for (uint8_t b : *raw.wholeFile) out.append(" ").append(hexByte(b));
            out += "\n";
            continue;
        }
        if (raw.mark != imageMark || raw.segment != defaultSegment || raw.offset != defaultOffset)
            out += image + " header " + std::to_string(raw.mark) + " " + std::to_string(raw.segment) + " " +
                   std::to_string(raw.offset) + "\n";
        // Tests whether a length is present, not its value, so a length of 0 is written too; the
        // same holds for the body cut below.
        if (raw.length) out += image + " length " + std::to_string(*raw.length) + "\n";
        if (raw.bodyCut) out += image + " body " + std::to_string(*raw.bodyCut) + "\n";
        byteLines(out, image + " trailing", raw.trailing);
    }
    for (int i = 0; i < paletteWords; ++i)
        if (w.palette[i] < 0 || w.palette[i] > 63)
            out += "palette " + std::to_string(i) + " " + std::to_string(w.palette[i]) + "\n";
    for (int n = 0; n < fief::tileCount; ++n)
        if (w.tileHeader[n][0] != tileWidthBits || w.tileHeader[n][1] != tileHeight)
            out += "tile " + std::to_string(n) + " header " + std::to_string(w.tileHeader[n][0]) + " " +
                   std::to_string(w.tileHeader[n][1]) + "\n";
    for (const PlacedCell& c : unlisted) {
        out += "cell " + std::to_string(c.x) + " " + std::to_string(c.y);
        for (int16_t v : c.cell) out.append(" ").append(std::to_string(v));
        out += "\n";
    }
    for (int m = 0; m < fief::scriptCount; ++m)
        if (w.scriptLength[m])
            out += "script " + std::to_string(m) + " length " + std::to_string(*w.scriptLength[m]) + "\n";
    byteLines(out, "scripts trailing", w.scriptTrailing);
    if (w.scriptFileSize) out += "scripts size " + std::to_string(*w.scriptFileSize) + "\n";
    // The heading is added only when there is something under it, so an empty result tells the
    // caller that no raw.txt is needed.
    if (out.empty()) return out;
    return "# Parts of the world files that the readable sources cannot hold; see docs/making-worlds.md.\n" + out;
}

}  // namespace fief_source
