// mason in a window, in the folder its command line names.
#include "fief/source/world_pack.h"
#include "host/sdl/sdl_host.h"
#include "mason/mason.h"
#include "mason_launch.h"
#include "platform/run_program.h"

int main(int argc, char** argv) {
    if (const auto status = host::enterProgramFolder(argc, argv, launchDescription, fief_source::unpackToOpen))
        return *status;
    host::SdlHost host;
    platform::Machine m(host, mason::moduleName);
    return platform::runProgram(m, mason::runMason).status;
}
