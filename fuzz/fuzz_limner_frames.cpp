// The editor over a frame bank and frame modes of any content: the first 204
// bytes are the modes (as signed bytes), the rest overlays the bank of a
// starter set from its first byte. Every page the bank reaches is shown,
// animated, copied from, toggled and stored; none of it may fail.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "fuzz_input.h"
#include "limner/editor_screen.h"
#include "limner/key_commands.h"
#include "limner/limner.h"
#include "limner/sprite_files.h"
#include "limner/starter_set.h"

namespace {

// Written plainly: the editor's own saves sync every file, which would make
// each input a hundred times slower.
void writeFiles(const uint8_t* data, size_t size) {
    limner::LimnerState s;
    limner::makeStarterSet(s);
    const size_t modes = std::min(size, size_t(limner::slotCount));
    const auto bank = platform::bytesOf(s.frameBank);
    std::copy_n(data + modes, std::min(size - modes, bank.size()), bank.begin());
    const uint8_t header[] = {
        0xFD, 0, 0, limner::bankOffset, 0, uint8_t(limner::bankBytes & 0xFF), uint8_t(limner::bankBytes >> 8)};
    std::string sprites(reinterpret_cast<const char*>(header), sizeof header);
    sprites.append(reinterpret_cast<const char*>(bank.data()), bank.size());
    fuzzing::writeInput(limner::spritesFile, reinterpret_cast<const uint8_t*>(sprites.data()), sprites.size());

    std::string palette, frameModes;
    for (int k = 1; k < limner::colourSlotCount; ++k) palette += "1,2,3\r\n";
    for (int n = 0; n < limner::slotCount; ++n)
        frameModes += std::to_string(n < int(modes) ? int(int8_t(data[n])) : 0) + "\r\n";
    fuzzing::writeInput(limner::paletteFile, reinterpret_cast<const uint8_t*>(palette.data()), palette.size());
    fuzzing::writeInput(limner::modesFile, reinterpret_cast<const uint8_t*>(frameModes.data()), frameModes.size());
}

// For each page the input reaches: jump there, animate it, copy frame 2 onto
// frame 0, copy the same frame from page 1, toggle, store by moving on.
std::deque<platform::KeyString> keysFor(size_t size) {
    std::deque<platform::KeyString> keys;
    const int pages = std::min<int>(limner::pageCount, int(size / (limner::framesPerPage * limner::slotBytes)) + 1);
    for (int page = 0; page < pages; ++page) {
        const std::string number = (page < 10 ? "0" : "") + std::to_string(page);
        keys.insert(keys.end(), {"j", number.substr(0, 1), number.substr(1)});
        for (const char* key : {"g", "x", "x", "x", "x", " ", "p", "3", "m", "0", "1", "t", "+", "T", "i", "i", "+"})
            keys.push_back(key);
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::enterWorkingDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeFiles(data, size);
    testing_support::TestHost host;
    host.keys = keysFor(size);
    host.idleAllowed = 0;
    platform::Machine m{host, limner::moduleName};
    try {
        limner::runLimner(m);
    } catch (const platform::RunEnd&) {
        // the keys are used up
    } catch (const platform::MachineError& error) {
        std::fprintf(stderr, "the editor failed: %s (%s)\n", error.message.c_str(), error.detail.c_str());
        std::abort();
    }
    return 0;
}
