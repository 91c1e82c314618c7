// fief in a window, on the world its command line names.
#include "fief/fief.h"
#include "fief/source/world_pack.h"
#include "fief_launch.h"
#include "host/sdl/sdl_host.h"
#include "platform/run_program.h"

int main(int argc, char** argv) {
    if (const auto status = host::enterProgramFolder(argc, argv, launchDescription, fief_source::unpackToOpen))
        return *status;
    host::SdlHost host;
    // A world's recordings are its plays, kept in the world's folder where
    // fief-world test plays them and pack takes them along.
    host.recordInto("plays");
    platform::Machine m(host, fief::moduleName);
    return platform::runProgram(m, fief::runFief).status;
}
