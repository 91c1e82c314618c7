// The map emitter's minimal edits on maps of any text and edits of any cells:
// a map.txt that reads is edited without a change back to the same text, and
// with changes into a text that reads back as the edited map wherever the
// legend found characters. Input: map.txt, then the separator line, then the
// edits, seven bytes each (column, row, kind, tile, argA, argB, and a byte
// choosing a value already on the map instead).
#include <array>
#include <cstdio>
#include <cstdlib>

#include "fief/source/findings.h"
#include "fief/source/map_edit.h"
#include "fief/source/map_source.h"
#include "fuzz_parts.h"

namespace {

using namespace fief_source;
using Map = std::array<int16_t, fief::mapWords>;

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "map edit: %s\n", what);
    std::abort();
}

bool reads(std::string_view text, Map& map) {
    std::vector<Finding> faults;
    FileErrors errors(mapSourceName, faults);
    parseMap(text, map, nullptr, errors);
    return faults.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts = fuzzing::splitParts(data, size, 2);
    Map before{};
    if (!reads(parts[0], before)) return 0;
    std::vector<PlacedCell> unlisted;
    if (editMap(parts[0], before, unlisted) != parts[0] || !unlisted.empty())
        fault("an unchanged map changed its text");
    if (parts.size() < 2) return 0;

    Map after = before;
    const std::string_view edits = parts[1];
    for (size_t i = 0; i + 7 <= edits.size() && i < 7 * 64; i += 7) {
        const auto byte = [&](size_t k) { return uint8_t(edits[i + k]); };
        const int x = byte(0) % fief::playfieldColumns, y = byte(1) % fief::playfieldRows;
        // Half the edits repeat a value of the map, so legend characters get reused and dropped.
        const Cell cell = byte(6) % 2 ? cellAt(before, byte(2) % fief::playfieldColumns, byte(3) % fief::playfieldRows)
                                      : Cell{int16_t(byte(2) % 14), byte(3), int16_t(int8_t(byte(4))), byte(5)};
        setCell(after, x, y, cell);
    }
    const std::string text = editMap(parts[0], after, unlisted);
    Map back{};
    if (!reads(text, back)) fault("the edited text does not read");
    for (const PlacedCell& c : unlisted) setCell(back, c.x, c.y, c.cell);  // placed as raw cells by the caller
    if (back != after) fault("the edited text does not read back as the edited map");
    return 0;
}
