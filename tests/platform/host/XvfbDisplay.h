#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/host/SpawnProcess.h"

// A virtual X display (Xvfb) of the test's own, named in DISPLAY while it
// lives; ready() is false where Xvfb is not installed or does not start.
class XvfbDisplay {
public:
    XvfbDisplay(int width = 800, int height = 600) {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        int numberPipe[2];
        if (pipe2(numberPipe, O_CLOEXEC) != 0) return;
        const char* saved = getenv("DISPLAY");
        saved_ = saved ? saved : "";
        // Xvfb writes the display number it took to the descriptor it is given.
        std::vector<std::string> args{"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0",
                                      std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                                      "tcp", "-noreset"};
        pid_ = spawnProcess(std::move(args), {.descriptors = {{numberPipe[1], 3}}, .dropErrors = true});
        ::close(numberPipe[1]);
        std::string number;
        pollfd fd{numberPipe[0], POLLIN, 0};
        char chunk[32];
        while (pid_ > 0 && number.find('\n') == std::string::npos && poll(&fd, 1, 10000) > 0) {
            const ssize_t got = ::read(numberPipe[0], chunk, sizeof chunk);
            if (got <= 0) break;
            number.append(chunk, static_cast<size_t>(got));
        }
        ::close(numberPipe[0]);
        if (number.find('\n') == std::string::npos) return;
        name_ = ":" + number.substr(0, number.find('\n'));
        setenv("DISPLAY", name_.c_str(), 1);
        // With a display and no session bus named, GIO would start one of its
        // own through dbus-launch, whose watcher signals our process group
        // when this display goes: a bus that cannot be reached is named instead.
        if (!getenv("DBUS_SESSION_BUS_ADDRESS")) {
            setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/no-session-bus", 1);
            namedNoBus_ = true;
        }
        ready_ = true;
    }
    ~XvfbDisplay() {
        stop();
        if (namedNoBus_) unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (saved_.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", saved_.c_str(), 1);
        }
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Ends the X server, as a logout does (DISPLAY still names it).
    // A SIGTERM that comes just before the server starts waiting is only seen
    // when its wait ends, up to ten minutes later: one that has not gone after
    // a few seconds is killed.
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            bool gone = false;
            for (int i = 0; i < 100 && !gone; ++i) {
                gone = waitpid(pid_, nullptr, WNOHANG) == pid_;
                if (!gone) usleep(50'000);
            }
            if (!gone) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        pid_ = -1;
    }

    bool ready() const { return ready_; }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
    bool namedNoBus_ = false;
    std::string name_;
    std::string saved_;
};
