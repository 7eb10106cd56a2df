#pragma once

// What a running process costs: its processor time and resident memory, and
// a process that only wakes once a second to measure beside it.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

// A program built with AddressSanitizer keeps shadow memory and a quarantine
// of freed blocks: its resident size and speed say nothing of the real build's.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kFiguresAreMeaningful = false;
#else
inline constexpr bool kFiguresAreMeaningful = true;
#endif

// The number of a "Key:   123 kB" line of one of the process's /proc files;
// nullopt once it is gone.
inline std::optional<long> kilobytesLine(pid_t pid, const char* file, const std::string& key) {
    std::ifstream lines("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(key.size()));
        }
    }
    return std::nullopt;
}

// VmRSS of the process in kilobytes; nullopt once it is gone.
inline std::optional<long> residentKilobytes(pid_t pid) { return kilobytesLine(pid, "status", "VmRSS:"); }

// The process's proportional share of the memory it maps (shared pages
// divided among their users), in kilobytes; nullopt once it is gone.
inline std::optional<long> proportionalKilobytes(pid_t pid) { return kilobytesLine(pid, "smaps_rollup", "Pss:"); }

// Nanoseconds of processor time the whole process (every thread, user and
// kernel) has used so far.
inline std::optional<uint64_t> processorNanoseconds(pid_t pid) {
    clockid_t clock;
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(used.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(used.tv_nsec);
}

// How often each of the process's threads has been switched off the
// processor so far (voluntary and not): each time one slept and was woken
// again, or was made to give way. nullopt once the process is gone.
inline std::optional<std::map<std::string, uint64_t>> threadContextSwitches(pid_t pid) {
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
    if (error) {
        return std::nullopt;
    }
    std::map<std::string, uint64_t> switches;
    for (const auto& task : tasks) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                switches[task.path().filename().string()] += std::stoull(line.substr(line.find(':') + 1));
            }
        }
    }
    return switches;
}

// The switches between two readings, thread by thread: a thread that began
// in between counts whole, one that ended in between is not counted (a sum
// over the threads would fall when one ends).
inline uint64_t switchesBetween(const std::map<std::string, uint64_t>& before, const std::map<std::string, uint64_t>& after) {
    uint64_t switches = 0;
    for (const auto& [thread, count] : after) {
        const auto earlier = before.find(thread);
        switches += earlier == before.end() ? count : count - std::min(count, earlier->second);
    }
    return switches;
}

// A process that only wakes once a second and does nothing: what one wake-up
// costs on this machine, measured beside the program.
class IdleWaker {
public:
    IdleWaker() {
        pid_ = fork();
        if (pid_ == 0) {
            for (;;) {
                poll(nullptr, 0, 1000);
            }
        }
    }
    ~IdleWaker() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    IdleWaker(const IdleWaker&) = delete;
    IdleWaker& operator=(const IdleWaker&) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};
