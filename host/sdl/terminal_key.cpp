// Reading one key from a terminal in raw mode.
#include "host/sdl/terminal_key.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

namespace host {

void waitForTerminalKey(int fd) {
    termios saved;
    if (!isatty(fd) || tcgetattr(fd, &saved) != 0) return;
    termios raw = saved;
    // Byte by byte, unechoed; Ctrl+C is a key like any other here, so that the
    // terminal cannot be left in this mode by a signal.
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSAFLUSH, &raw) != 0) return;
    char byte;
    while (read(fd, &byte, 1) < 0 && errno == EINTR) {
    }
    // TCSAFLUSH drops what a cursor or function key sent after its first byte.
    tcsetattr(fd, TCSAFLUSH, &saved);
}

}  // namespace host
