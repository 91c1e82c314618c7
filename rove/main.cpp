// rove in a window.
#include "host/sdl/sdl_host.h"
#include "platform/run_program.h"
#include "rove/rove.h"
#include "rove_launch.h"

int main(int argc, char** argv) {
    // A returned status, even 0, ends the program here, before the host and the machine are
    // constructed.
    if (const auto status = host::enterProgramFolder(argc, argv, launchDescription)) return *status;
    host::SdlHost host;
    platform::Machine m(host, rove::moduleName);
    return platform::runProgram(m, rove::runRove).status;
}
