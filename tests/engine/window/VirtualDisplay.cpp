/*
 * Runs one private Xvfb server for the test program. Start finds the program on PATH, forks it,
 * reads the display number it reports through a pipe and points the environment at it, which must
 * happen before a window library connects. Stop ends the server; it also runs at exit and after a
 * failed start.
 */
#include "tests/engine/window/VirtualDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace TestSupport {

namespace {
pid_t gServer = -1;
std::string gDisplay;

std::string FindXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The test is <= so that a trailing colon still yields its empty entry, which stands for the
    // current directory.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / "Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}
}  // namespace

bool VirtualDisplay::Available() {
    return !FindXvfb().empty();
}

std::string VirtualDisplay::Start() {
    if (!gDisplay.empty()) return {};
    std::string xvfb = FindXvfb();
    if (xvfb.empty()) return "Xvfb is not installed";
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
              "-noreset", static_cast<char*>(nullptr));
        // Reached only if exec failed. _exit skips the exit handlers and buffers copied from the
        // parent.
        _exit(127);
    }
    // With the parent's write end closed, a server that dies gives end of file at once instead of
    // a timeout.
    close(fds[1]);
    gServer = pid;
    // The server writes its display number once it accepts clients; bounded wait.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The 10 s limit applies to each byte.
    while (poll(&p, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        Stop();
        return "Xvfb did not report a display";
    }
    gDisplay = ":" + number;
    setenv("DISPLAY", gDisplay.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::atexit(&VirtualDisplay::Stop);
    return {};
}

// Waits for the server so that no zombie stays. A second call does nothing.
void VirtualDisplay::Stop() {
    if (gServer > 0) {
        kill(gServer, SIGTERM);
        int status = 0;
        waitpid(gServer, &status, 0);
    }
    gServer = -1;
    gDisplay.clear();
}

}  // namespace TestSupport
