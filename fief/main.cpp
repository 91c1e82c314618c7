// fief in a window.
#include "fief/fief.h"
#include "host/sdl/sdl_host.h"
#include "platform/run_program.h"

// Opens the SDL host, runs the game on it and returns its status.
int main() {
    host::SdlHost host;
    platform::Machine m(host, fief::moduleName);
    return platform::runProgram(m, fief::runFief).status;
}
