// limner on three files of any bytes: loadEditorFiles, then editor commands
// from the input (cursor, pages, plotting, the menu, colour changes, copies,
// toggles, page jumps with their digits, animation), at most one save into
// the target's own directory, until the key requests run out. Input:
// SPRITES.NEW, PALETTE.NEW, VEXLOG.NEW and the keys, cut by the separator
// line. Any files either edit or end through the error report; a failure
// without a message of its own is a fault.
#include <array>
#include <cstdio>
#include <cstdlib>

#include "fuzz_parts.h"
#include "limner/key_commands.h"
#include "limner/limner.h"
#include "limner/sprite_files.h"
#include "platform/keys.h"
#include "platform/run_program.h"

namespace {

namespace keys = platform::keys;

constexpr std::array<const char*, 3> editorFiles{limner::spritesFile, limner::paletteFile, limner::modesFile};
constexpr int keyRequests = 400;

const std::array<platform::KeyString, 40> keyTable{
    "",
    keys::extendedKey(keys::cursorUp),
    keys::extendedKey(keys::cursorDown),
    keys::extendedKey(keys::cursorLeft),
    keys::extendedKey(keys::cursorRight),
    keys::extendedKey(keys::pageUp),
    keys::extendedKey(keys::pageDown),
    keys::extendedKey(keys::home),
    keys::extendedKey(keys::end),
    " ",
    "8",
    "2",
    "4",
    "6",
    "p",
    "m",
    "g",
    "t",
    "+",
    "j",
    "i",
    "q",
    "w",
    "e",
    "r",
    "a",
    "s",
    "d",
    "f",
    "z",
    "x",
    "c",
    "v",
    "0",
    "1",
    "3",
    "5",
    "9",
    limner::saveCharacter,
    keys::characterKey(keys::escape),
};

// A save syncs its three files to the disk; one per input is enough to cover
// it, so further save keys type nothing.
std::string keysWithOneSave(std::string_view bytes) {
    std::string kept(bytes);
    bool saved = false;
    for (char& b : kept) {
        const platform::KeyString& key = keyTable[uint8_t(b) % keyTable.size()];
        if (key != limner::saveCharacter) continue;
        if (saved) b = 0;
        saved = true;
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::enterWorkingDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts = fuzzing::splitParts(data, size, editorFiles.size() + 1);
    fuzzing::writeParts(editorFiles, parts);
    const std::string keyBytes = keysWithOneSave(parts.size() > editorFiles.size() ? parts.back() : "");
    fuzzing::KeyFeedHost host(keyBytes, keyTable, keyRequests);
    platform::Machine m{host, limner::moduleName};
    const platform::RunOutcome outcome = platform::runProgram(m, limner::runLimner);
    if (outcome.message == platform::msg::unprintableError) {
        std::fprintf(stderr, "limner failed without a message of its own\n");
        std::abort();
    }
    return 0;
}
