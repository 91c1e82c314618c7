// limner in a window, in the folder its command line names.
#include "host/sdl/sdl_host.h"
#include "limner/limner.h"
#include "limner_launch.h"
#include "platform/run_program.h"

int main(int argc, char** argv) {
    if (const auto status = host::enterProgramFolder(argc, argv, launchDescription)) return *status;
    host::SdlHost host;
    platform::Machine m(host, limner::moduleName);
    return platform::runProgram(m, limner::runLimner).status;
}
