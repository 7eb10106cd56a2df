#pragma once

// korvane-ctl run as the separate process a shell would run, against a
// session bus; bounded.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/platform/host/SpawnProcess.h"

struct CtlResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Drains a pipe until it closes or the deadline passes.
inline std::string drainUntil(int fd, std::chrono::steady_clock::time_point end) {
    std::string text;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char chunk[1024];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0) break;
        text.append(chunk, static_cast<size_t>(got));
    }
    return text;
}

// Runs korvane-ctl with the arguments against the session bus; bounded.
inline CtlResult ctl(const std::string& sessionBus, std::vector<std::string> args, std::vector<std::string> more = {}) {
    CtlResult result;
    args.insert(args.begin(), KORV_CTL_PATH);
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return result;
    more.push_back("DBUS_SESSION_BUS_ADDRESS=" + sessionBus);
    const pid_t pid =
        spawnProcess(std::move(args), {.environment = std::move(more),
                                       .descriptors = {{out[1], STDOUT_FILENO}, {err[1], STDERR_FILENO}}});
    const bool spawned = pid > 0;
    ::close(out[1]);
    ::close(err[1]);
    if (spawned) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        result.out = drainUntil(out[0], end);
        result.err = drainUntil(err[0], end);
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(out[0]);
    ::close(err[0]);
    return result;
}
