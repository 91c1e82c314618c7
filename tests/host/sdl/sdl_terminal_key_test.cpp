// The error report's key wait on a terminal: raw mode for one key, settings
// restored and the rest of the key dropped; no wait at all without a terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "host/sdl/terminal_key.h"

namespace {

struct Pty {
    int master = -1, slave = -1;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
};

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 100) > 0;
}

TEST(TerminalKeyWait, ReadsOneKeyRawAndRestoresTheTerminal) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    termios before;
    ASSERT_EQ(tcgetattr(pty.slave, &before), 0);

    auto waited = std::async(std::launch::async, [&] { host::waitForTerminalKey(pty.slave); });
    // Entering raw mode drops earlier input: type only once it is in raw mode.
    termios now = before;
    for (int i = 0; i < 1000 && (now.c_lflag & ICANON); ++i) {
        usleep(1000);
        tcgetattr(pty.slave, &now);
    }
    ASSERT_FALSE(now.c_lflag & (ICANON | ECHO));
    ASSERT_EQ(write(pty.master, "\x1b[A", 3), 3);  // cursor up: three bytes, no line end
    if (waited.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ASSERT_EQ(write(pty.master, "\n", 1), 1);  // release a line-buffered read
        FAIL() << "the key was not read without a line end";
    }

    termios after;
    ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_FALSE(readable(pty.slave)) << "the rest of the key was left for the shell";
}

TEST(TerminalKeyWait, WithoutATerminalReturnsAtOnceReadingNothing) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "k", 1), 1);
    host::waitForTerminalKey(fds[0]);
    char c = 0;
    EXPECT_EQ(read(fds[0], &c, 1), 1);
    EXPECT_EQ(c, 'k');
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
