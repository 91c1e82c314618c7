// mason in a window.
#include "host/sdl/sdl_host.h"
#include "mason/mason.h"
#include "platform/run_program.h"

// The process exit code is the status that runProgram returns for runMason.
int main() {
    host::SdlHost host;
    platform::Machine m(host, mason::moduleName);
    return platform::runProgram(m, mason::runMason).status;
}
