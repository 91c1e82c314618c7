// The headless runner: one of the programs run without a window, its keys from
// a script, snapshots of its picture, and a last line telling how it ended.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "host/common/key_script.h"
#include "host/common/program_table.h"
#include "host/common/standard_options.h"
#include "host/headless/headless_host.h"
#include "host/headless/snapshot.h"
#include "platform/machine.h"
#include "platform/run_program.h"

namespace {

using host::Program;

constexpr int usageStatus = 2;  // the run could not be started or recorded as asked
constexpr double secondsPerDay = 24 * 60 * 60;
constexpr char finalShot[] = "final";
constexpr char clipboardFile[] = "clipboard.txt";  // what the program last put on the clipboard

// Thrown for anything wrong with the command line or its folders. main prints the usage text after
// this message, while a bad key script gets its message alone.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// After parseOptions has returned, program is never null. An unset dir leaves the working
// directory as it is, and unset keys mean an empty script.
struct Options {
    const Program* program = nullptr;
    std::optional<std::string> dir;
    std::optional<std::string> keys;
    double clock = 0;
    std::filesystem::path out = ".";
    int idle = 1000;
};

std::string usage() {
    return "usage: headless PROGRAM [--dir DIR] [--keys FILE] [--clock SECONDS] [--out DIR] [--idle N]\n"
           "       headless --help | --version\n"
           "  PROGRAM          " +
           host::programNames() +
           "\n"
           "  --dir DIR        working directory of the run (default: the current one)\n"
           "  --keys FILE      key script (default: no keys)\n"
           "  --clock SECONDS  what the clock reads, seconds since midnight with hundredths (default 0)\n"
           "  --out DIR        where snapshots are written, made when missing (default: the current directory),\n"
           "                   and clipboard.txt, what the program last put on the clipboard\n"
           "  --idle N         empty polls allowed after the script is used up before the run is ended"
           " (default 1000)\n";
}

// The returned entry is kept by address in Options, so it must be one that lives as long as the
// run, not a copy.
const Program& programNamed(std::string_view name) {
    if (const Program* program = host::findProgram(name)) return *program;
    throw UsageError("unknown program \"" + std::string(name) + "\" (programs: " + host::programNames() + ")");
}

// The whole text has to be a number: "10x" is refused because the parse stops before the x, and
// empty or out-of-range text is refused through the error code. std::from_chars takes no leading
// space or plus sign.
template <class Number>
Number parseNumber(std::string_view option, std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        throw UsageError(std::string(option) + ": \"" + std::string(text) + "\" is not a number");
    return value;
}

Options parseOptions(int argc, char** argv) {
    if (argc < 2) throw UsageError("no program named");
    Options options;
    options.program = &programNamed(argv[1]);
    // Options come in pairs of name and value, hence the step of two. The value is taken whatever
    // it looks like, so "--dir --keys" names a folder called "--keys". When an option is repeated,
    // the last one wins.
    for (int i = 2; i < argc; i += 2) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) throw UsageError(std::string(option) + " needs a value");
        const std::string value = argv[i + 1];
        if (option == "--dir") {
            options.dir = value;
        } else if (option == "--keys") {
            options.keys = value;
        } else if (option == "--out") {
            options.out = value;
        } else if (option == "--clock") {
            options.clock = parseNumber<double>(option, value);
            // Written as a negated range so that NaN, which from_chars accepts for a double, is
            // refused too: each comparison with NaN is false.
            if (!(options.clock >= 0 && options.clock < secondsPerDay))
                throw UsageError("--clock: seconds since midnight must lie in 0..86399.99");
        } else if (option == "--idle") {
            options.idle = parseNumber<int>(option, value);
            if (options.idle < 0) throw UsageError("--idle: the count must not be negative");
        } else {
            throw UsageError("unknown option \"" + std::string(option) + "\"");
        }
    }
    return options;
}

// Everything the run needs is checked before the program starts, so a bad
// script or folder never leaves a half-done run behind.
int run(const Options& options) {
    // The key script is loaded before the change of directory, so a relative --keys path is read
    // from where the runner was started.
    host::KeyScript script = options.keys ? host::loadKeyScript(*options.keys) : host::KeyScript{};
    std::error_code error;
    // Made absolute before chdir for the same reason: started in /a with "--dir b --out c", the
    // snapshots go to /a/c and not to /a/b/c.
    const std::filesystem::path out = std::filesystem::absolute(options.out, error);
    if (error) throw UsageError("--out: \"" + options.out.string() + "\": " + error.message());
    if (options.dir && chdir(options.dir->c_str()) != 0)
        throw UsageError("--dir: cannot change to \"" + *options.dir + "\": " + std::strerror(errno));
    // A missing snapshot folder is made, with the folders above it.
    std::filesystem::create_directories(out, error);
    if (error || !std::filesystem::is_directory(out, error))
        throw UsageError("--out: \"" + options.out.string() + "\" is not a directory and cannot be made one");

    // The machine is built on the host, so the host is declared first and destroyed last. The
    // script is moved in and must not be used after this line.
    host::HeadlessHost host(std::move(script), {options.clock, options.idle, out});
    platform::Machine m(host, options.program->moduleName);
    const platform::RunOutcome outcome = platform::runProgram(m, options.program->run);

    // Only the first failure is reported: one the host met during the run is kept, and a later one
    // from the final picture does not replace it.
    std::optional<std::string> failure = host.failure();
    // The last picture is attempted however the run ended, even after a failure.
    try {
        host::writeSnapshot(m, out, finalShot);
    } catch (const host::SnapshotError& e) {
        if (!failure) failure = e.what();
    }
    if (const std::optional<std::string> clipboard = host.clipboardWritten(); clipboard && !failure) {
        std::ofstream file(out / clipboardFile, std::ios::binary);
        // The explicit flush brings out a write error that would otherwise surface only in the
        // destructor, where it would be lost.
        if (!(file << *clipboard) || !file.flush()) failure = (out / clipboardFile).string() + ": cannot be written";
    }
    // A failed recording outranks the program's own result: the end line is not printed and the
    // status is 2.
    if (failure) {
        std::cerr << "headless: " << *failure << "\n";
        return usageStatus;
    }
    std::cout << host::endLine(outcome) << std::endl;
    return outcome.status;
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before parsing, because parseOptions would take "--help" for a program name.
    if (const auto answered = host::answerStandardOption(argc, argv, "headless", usage())) return *answered;
    try {
        return run(parseOptions(argc, argv));
    } catch (const UsageError& e) {
        std::cerr << "headless: " << e.what() << "\n" << usage();
    } catch (const host::ScriptError& e) {
        std::cerr << "headless: " << e.what() << "\n";
    }
    // Reached only after one of the handlers above.
    return usageStatus;
}
