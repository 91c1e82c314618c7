// Stable error locations and raising errors.
#include "platform/error.h"

#include <cstdio>
#include <string_view>

namespace platform {

uint32_t locationOf(const SourcePlace& where) {
    // FNV-1a over the function's name and the line: the same raise in the same
    // code gives the same location on every run.
    uint32_t h = 2166136261u;
    auto mix = [&h](std::string_view s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 16777619u;
        }
    };
    mix(where.function);
    mix(std::to_string(where.line));
    return h;
}

std::string locationText(uint32_t location) {
    char buf[10];
    std::snprintf(buf, sizeof buf, "%04X:%04X", unsigned(location >> 16), unsigned(location & 0xFFFF));
    return buf;
}

void fail(const char* message, std::string detail, SourcePlace where) {
    throw MachineError{message, locationOf(where), std::move(detail)};
}

}  // namespace platform
