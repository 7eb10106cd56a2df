#pragma once

// Runs a program to its end with its output and errors read from pipes; the
// wait is bounded.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/host/SpawnProcess.h"

struct ProgramResult {
    int exitCode = -1;  // -1: not started, ended by a signal or still running at the bound
    std::string out;
    std::string err;
};

// Drains a pipe until it closes or the deadline passes.
inline std::string drainPipe(int fd, std::chrono::steady_clock::time_point end) {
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

// args[0] is the program's path; the environment is only what is given.
inline ProgramResult runProgram(std::vector<std::string> args, std::vector<std::string> environment,
                                std::chrono::seconds limit = std::chrono::seconds(20)) {
    ProgramResult result;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    if (pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return result;
    }
    const pid_t pid = spawnProcess(std::move(args), {.environment = std::move(environment),
                                                      .descriptors = {{out[1], STDOUT_FILENO}, {err[1], STDERR_FILENO}}});
    ::close(out[1]);
    ::close(err[1]);
    if (pid > 0) {
        const auto end = std::chrono::steady_clock::now() + limit;
        result.out = drainPipe(out[0], end);
        result.err = drainPipe(err[0], end);
        // Its pipes close as it exits; it is reaped by the deadline, else killed.
        int status = 0;
        pid_t ended = waitpid(pid, &status, WNOHANG);
        while (ended == 0 && std::chrono::steady_clock::now() < end) {
            pollfd none{-1, 0, 0};
            poll(&none, 0, 10);
            ended = waitpid(pid, &status, WNOHANG);
        }
        if (ended == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            status = -1;
        }
        result.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(out[0]);
    ::close(err[0]);
    return result;
}
