// What the fuzz targets of whole programs share: an input cut into the files
// it stands for, and a host that types keys taken from the input and ends the
// run after a fixed number of key requests, so every input does bounded work.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace fuzzing {

// The line between two parts of an input. The seeds hold it and the
// fuzzer's dictionary of compared bytes soon learns it.
inline constexpr std::string_view partSeparator = "\n--8<--\n";

// The input cut at each separator into at most `count` parts; the last part
// holds the rest, separators included. Fewer parts when the input has fewer.
inline std::vector<std::string_view> splitParts(const uint8_t* data, size_t size, size_t count) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const size_t at = rest.find(partSeparator);
        if (at == std::string_view::npos) break;
        parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + partSeparator.size());
    }
    parts.push_back(rest);
    return parts;
}

// Writes part i of `parts` to the file names[i]; a missing part leaves the
// file missing (a file of an earlier input is removed first).
inline void writeParts(std::span<const char* const> names, const std::vector<std::string_view>& parts) {
    for (size_t i = 0; i < names.size(); ++i) {
        unlink(names[i]);
        if (i < parts.size()) writeInput(names[i], reinterpret_cast<const uint8_t*>(parts[i].data()), parts[i].size());
    }
}

// Types one key of `keyTable` for each input byte (its index modulo the
// table's size; an empty entry types nothing), then nothing; after
// `keyRequests` requests the run ends as a closed window would end it. The
// clock stands still, so random numbers follow the input alone.
struct KeyFeedHost : platform::Host {
    std::string_view keyBytes;
    std::span<const platform::KeyString> keyTable;
    int requestsLeft;

    KeyFeedHost(std::string_view bytes, std::span<const platform::KeyString> table, int keyRequests)
        : keyBytes(bytes), keyTable(table), requestsLeft(keyRequests) {}

    void keyWanted(platform::Machine& m) override {
        if (requestsLeft-- <= 0) throw platform::RunEnd{platform::RunEnd::closed};
        if (keyBytes.empty()) return;
        const platform::KeyString& key = keyTable[uint8_t(keyBytes.front()) % keyTable.size()];
        keyBytes.remove_prefix(1);
        if (!key.empty()) m.pressKey(key);
    }
    void timePassed(platform::Machine&) override {}
    double timeOfDay() override { return 0; }
    void terminalKeyWait() override {}
};

}  // namespace fuzzing
