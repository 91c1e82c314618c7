// rove in a window.
#include "host/sdl/sdl_host.h"
#include "platform/run_program.h"
#include "rove/rove.h"

// Runs rove on an SDL host and exits with the run's status.
int main() {
    host::SdlHost host;
    platform::Machine m(host, rove::moduleName);
    return platform::runProgram(m, rove::runRove).status;
}
