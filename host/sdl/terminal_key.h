// One key from the terminal, for the error report's key wait while no window
// was ever opened.
#pragma once

namespace host {

// When fd is a terminal: waits for one key, unechoed, and restores the
// terminal's settings (dropping the rest of a multi-byte key). Otherwise
// returns at once without reading.
void waitForTerminalKey(int fd);

}  // namespace host
