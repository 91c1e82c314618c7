// An editor started on a test machine in a scratch folder that holds a starter
// set of its files, and the keys it is driven with.
#pragma once

#include <unistd.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "limner/editor_screen.h"
#include "limner/key_commands.h"
#include "limner/limner.h"
#include "limner/limner_state.h"
#include "limner/sprite_files.h"
#include "limner/starter_set.h"
#include "platform/keys.h"
#include "platform/run_program.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace limner_testing {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using platform::KeyString;

inline const KeyString up = platform::keys::extendedKey(platform::keys::cursorUp),
                       down = platform::keys::extendedKey(platform::keys::cursorDown),
                       left = platform::keys::extendedKey(platform::keys::cursorLeft),
                       right = platform::keys::extendedKey(platform::keys::cursorRight),
                       pageUp = platform::keys::extendedKey(platform::keys::pageUp),
                       pageDown = platform::keys::extendedKey(platform::keys::pageDown),
                       home = platform::keys::extendedKey(platform::keys::home),
                       end = platform::keys::extendedKey(platform::keys::end);
inline const KeyString saveKey{"\x01"}, escape{"\x1b"};

// A case's description as a test name: letters and digits, words joined by "_".
inline std::string caseName(const std::string& what) {
    std::string name;
    for (char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

inline Bytes fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

using ScratchFolder = testing_support::ScratchDirectory;

// The three files of a starter set, written as limner-files new writes them.
inline void writeStarterSet() {
    testing_support::TestHost host;
    platform::Machine m{host, limner::moduleName};
    limner::LimnerState s;
    limner::makeStarterSet(s);
    limner::saveEditorFiles(m, s);
}

// The byte `at` of slot n.
inline uint8_t slotByte(limner::LimnerState& s, int n, int at) {
    return reinterpret_cast<const uint8_t*>(limner::frameSlot(s, n).data())[at];
}
inline int slotWord(limner::LimnerState& s, int n, int word) { return limner::frameSlot(s, n)[word]; }

struct EditorFixture : ScratchFolder {
    testing_support::TestHost host;
    platform::Machine m{host, limner::moduleName};
    limner::LimnerState s;

    // prepare: changes to the starter files before the editor starts.
    template <class Prepare>
    explicit EditorFixture(Prepare prepare) {
        writeStarterSet();
        prepare();
        limner::startLimner(m, s);
        limner::drawPage(m, s);
    }
    EditorFixture() : EditorFixture([] {}) {}

    int pixel(int x, int y) const { return m.picture()[y * platform::screenWidth + x]; }

    // The current frame's preview as the screen shows it, row by row.
    std::array<uint8_t, 144> preview(int frame) const {
        std::array<uint8_t, 144> p{};
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) p[12 * y + x] = uint8_t(pixel(161 + x, 11 + 20 * frame + y));
        return p;
    }

    // The 12 × 12 image of slot n read from byte `at`.
    std::array<uint8_t, 144> slotImage(int n, int at) {
        std::array<uint8_t, 144> p{};
        for (int i = 0; i < 144; ++i) p[i] = slotByte(s, n, at + 4 + i);
        return p;
    }

    // Types the keys as the editor's loop takes them: passes of the key loop,
    // the page redrawn whenever a pass asks for it, until every key is used.
    // Returns how the run ended, or nothing when it is still going.
    std::optional<platform::RunEnd::Kind> type(const std::vector<KeyString>& keys) {
        host.keys.assign(keys.begin(), keys.end());
        host.idleAllowed = 0;
        try {
            while (!host.keys.empty()) {
                limner::keyPass(m, s);
                if (s.editor.refresh == limner::redrawPage) limner::drawPage(m, s);
            }
        } catch (const platform::RunEnd& end) {
            return end.kind;
        }
        return std::nullopt;
    }

    // One pass of the key loop for each of these keys, without redrawing:
    // what a single command leaves behind.
    void pass(const std::vector<KeyString>& keys) {
        host.keys.assign(keys.begin(), keys.end());
        host.idleAllowed = 0;
        limner::keyPass(m, s);
    }
};

}  // namespace limner_testing
