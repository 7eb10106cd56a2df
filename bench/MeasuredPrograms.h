#pragma once

// Programs a benchmark starts and measures from outside: their standard
// error read for the line that says they are ready, and each process's
// processor time and wake-ups over a window of wall time, every thread counted.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/ProcessCost.h"
#include "tests/platform/host/SpawnProcess.h"

struct Started {
    pid_t pid = -1;
    int log = -1;
};

inline Started spawn(std::vector<std::string> args, std::vector<std::string> environment) {
    int logPipe[2];
    if (pipe2(logPipe, O_CLOEXEC) != 0) return {};
    Started started;
    started.pid = spawnProcess(std::move(args), {.environment = std::move(environment),
                                                 .descriptors = {{logPipe[1], STDERR_FILENO}}});
    ::close(logPipe[1]);
    started.log = logPipe[0];
    return started;
}

inline bool waitForLog(int fd, const std::string& text) {
    std::string log;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (log.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd watched{fd, POLLIN, 0};
        if (poll(&watched, 1, 1000) <= 0) continue;
        char chunk[4096];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0) return false;
        log.append(chunk, static_cast<size_t>(got));
    }
    return log.find(text) != std::string::npos;
}

// Ends a started process and its log.
inline void endStarted(const Started& started) {
    if (started.pid > 0) {
        kill(started.pid, SIGTERM);
        waitpid(started.pid, nullptr, 0);
    }
    if (started.log >= 0) ::close(started.log);
}

// What a process spends per second of wall time: processor microseconds and wake-ups.
struct Cost {
    double processorMicroseconds = 0;
    double wakeups = 0;
};

// What each process spends over the wall time, while the work runs beside
// them; nullopt for one that could not be measured.
inline std::vector<std::optional<Cost>> costsOver(double wallSeconds, const std::vector<pid_t>& pids,
                                           const std::function<void()>& beside = {}) {
    std::vector<std::optional<uint64_t>> processorBefore;
    std::vector<std::optional<std::map<std::string, uint64_t>>> switchesBefore;
    for (const pid_t pid : pids) {
        processorBefore.push_back(processorNanoseconds(pid));
        switchesBefore.push_back(threadContextSwitches(pid));
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    std::thread work;
    if (beside) work = std::thread(beside);
    std::this_thread::sleep_until(end);
    std::vector<std::optional<Cost>> costs;
    for (size_t index = 0; index < pids.size(); ++index) {
        const auto processorAfter = processorNanoseconds(pids[index]);
        const auto switchesAfter = threadContextSwitches(pids[index]);
        if (!processorBefore[index] || !switchesBefore[index] || !processorAfter || !switchesAfter) {
            costs.emplace_back();
            continue;
        }
        costs.push_back(Cost{static_cast<double>(*processorAfter - *processorBefore[index]) / 1000.0 / wallSeconds,
                             static_cast<double>(switchesBetween(*switchesBefore[index], *switchesAfter)) / wallSeconds});
    }
    if (work.joinable()) work.join();
    return costs;
}


// Runs the program to its end, its output dropped; whether it succeeded.
inline bool runToEnd(std::vector<std::string> args, std::vector<std::string> environment) {
    const pid_t pid = spawnProcess(std::move(args), {.environment = std::move(environment), .dropOutput = true,
                                                     .dropErrors = true});
    int status = 1;
    if (pid > 0) waitpid(pid, &status, 0);
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}
