// The one error type of the machine, its message texts, and the ways a run ends.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The system's messages, byte for byte.
namespace msg {
inline constexpr char illegalFunctionCall[] = "Illegal function call";
inline constexpr char overflow[] = "Overflow";
inline constexpr char outOfMemory[] = "Out of memory";
inline constexpr char outOfStringSpace[] = "Out of string space";
inline constexpr char fileNotFound[] = "File not found";
inline constexpr char deviceIoError[] = "Device I/O error";
inline constexpr char diskFull[] = "Disk full";
inline constexpr char inputPastEndOfFile[] = "Input past end of file";
inline constexpr char badFileName[] = "Bad file name";
inline constexpr char permissionDenied[] = "Permission denied";
inline constexpr char diskNotReady[] = "Disk not ready";
inline constexpr char pathFileAccessError[] = "Path/File access error";
inline constexpr char pathNotFound[] = "Path not found";
inline constexpr char unprintableError[] = "Unprintable error";
inline constexpr char stop[] = "STOP";
}  // namespace msg

// A failing operation of the machine. `location` is stable from run to run:
// it is derived from where the error was raised, never from addresses.
struct MachineError {
    std::string message;  // one of msg::…
    uint32_t location;    // shown as two groups of four hex digits
    std::string detail;   // for standard error only: the file name and what is wrong
};

// A place in the source, filled in at the call site (as std::source_location
// would be, through the compiler builtins that both gcc and clang have).
struct SourcePlace {
    const char* function;
    unsigned line;
    static constexpr SourcePlace here(const char* function = __builtin_FUNCTION(), unsigned line = __builtin_LINE()) {
        return {function, line};
    }
};

// Raise `message` from the calling operation.
[[noreturn]] void fail(const char* message, std::string detail = {}, SourcePlace where = SourcePlace::here());

// The location of a source place: a hash of its function and line.
uint32_t locationOf(const SourcePlace& where);

// "1A2B:0C3E"
std::string locationText(uint32_t location);

// How a run ended; thrown by endProgram / stopProgram after their steps, and
// by a host when the window is closed (or a headless key script is used up).
struct RunEnd {
    enum Kind { normal, stop, error, closed } kind;
};

}  // namespace platform
