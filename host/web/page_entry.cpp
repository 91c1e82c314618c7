// The page's entry point: one run of a program of the suite, with the page's
// test settings, ending in a line that tells how it ended (as the headless
// runner's last line does).
#include <emscripten.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "host/common/key_feeder.h"
#include "host/common/key_script.h"
#include "host/common/program_table.h"
#include "host/web/web_host.h"
#include "platform/machine.h"
#include "platform/run_program.h"

// Runs the program `name` in the current directory. clock: the clock reading,
// or NaN for the real clock; script: a key script (then the page's keys are
// not taken), or null; idle: the empty polls allowed once the script is used
// up. Returns the end line, or "refused: …" when the run cannot start.
extern "C" EMSCRIPTEN_KEEPALIVE const char* suite_run(const char* name, double clock, const char* script, int idle) {
    static std::string result;
    const host::Program* program = host::findProgram(name);
    if (!program) return (result = "refused: no program \"" + std::string(name) + "\"").c_str();
    host::WebSettings settings;
    if (!std::isnan(clock)) settings.clock = clock;
    if (script) {
        try {
            settings.script.emplace(host::parseKeyScript(script, "keys"), idle);
        } catch (const host::ScriptError& error) {
            return (result = std::string("refused: ") + error.what()).c_str();
        }
    }
    host::WebHost host(std::move(settings));
    platform::Machine m(host, program->moduleName);
    result = host::endLine(platform::runProgram(m, program->run));
    return result.c_str();
}
