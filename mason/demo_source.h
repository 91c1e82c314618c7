// The demo world's source files, built into the program: what a new world starts as.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace mason {

struct DemoFile {
    std::string_view name;
    std::span<const uint8_t> bytes;
};

extern const std::span<const DemoFile> demoSource;

}  // namespace mason
