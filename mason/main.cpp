// mason in a window, in the folder its command line names. `--empty` or
// `--demo` there gives a folder without a world that new world at once,
// without mason's question.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fief/source/world_pack.h"
#include "host/sdl/sdl_host.h"
#include "mason/mason.h"
#include "mason/world_folder.h"
#include "mason_launch.h"
#include "platform/run_program.h"

namespace {

constexpr char newWorldHelp[] =
    "A folder without a world asks whether it begins as an empty world or as a copy of the demo world:\n"
    "  --empty        an empty world (walls, a floor, one actor who says hello), without asking\n"
    "  --demo         a copy of the demo world, without asking\n";

// Makes the new world in the folder mason works in, unless it holds one; false when it cannot be written.
bool makeWorld(mason::NewWorld made, const char* option) {
    if (mason::folderHoldsWorld()) {
        std::fprintf(stderr, "mason: %s: the folder holds a world already, which is opened as it is\n", option);
        return true;
    }
    if (const std::string why = mason::makeNewWorld(made); !why.empty()) {
        std::fprintf(stderr, "mason: %s\n", why.c_str());
        return false;
    }
    std::fprintf(stderr, "mason: %s\n", std::string(mason::newWorldNote(made)).c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<mason::NewWorld> made;
    const char* option = nullptr;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (i > 0 && !made && (a == "--empty" || a == "--demo")) {
            made = a == "--empty" ? mason::NewWorld::empty : mason::NewWorld::demo;
            option = argv[i];
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (rest.size() == 2 && rest[1] == std::string_view("--help")) {
        std::printf("%s%s", host::launchHelp(launchDescription).c_str(), newWorldHelp);
        return 0;
    }
    if (const auto status =
            host::enterProgramFolder(int(rest.size()), rest.data(), launchDescription, fief_source::unpackToOpen))
        return *status;
    if (made && !makeWorld(*made, option)) return 1;
    host::SdlHost host;
    platform::Machine m(host, mason::moduleName);
    return platform::runProgram(m, mason::runMason).status;
}
