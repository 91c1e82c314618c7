// Key scripts of the headless runner: any text either parses or is refused
// with a message naming its line and token.
#include <string_view>

#include "host/common/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        host::parseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.keys");
    } catch (const host::ScriptError&) {
    }
    return 0;
}
