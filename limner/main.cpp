// limner in a window.
#include "host/sdl/sdl_host.h"
#include "limner/limner.h"
#include "platform/run_program.h"

// Constructs the host before the machine that uses it; runProgram's status becomes the exit code.
int main() {
    host::SdlHost host;
    platform::Machine m(host, limner::moduleName);
    return platform::runProgram(m, limner::runLimner).status;
}
