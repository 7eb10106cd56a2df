#pragma once

// The real korvane program with a home folder of its own and the given buses,
// its log read from a pipe; killed at the end when it is still running.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/SpawnProcess.h"

// Writes the program's preferences file in home, with the given entries of
// its dictionary ("<key>…</key><integer>1</integer>").
inline void writePreferences(const TemporaryFolder& home, const std::string& entries) {
    home.write(".config/Korvane/com.qz.Korvane.plist",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n");
}

class RunningKorvane {
public:
    static constexpr const char* kNoRuntimeFolder = "XDG_RUNTIME_DIR=";

    // More environment ("DISPLAY=:5") may be given, and a command that runs
    // the program as its last argument ("unshare", "-m", ...). The runtime
    // folder (and so the one-Korvane lock) is the home's own "runtime" unless
    // more names one; kNoRuntimeFolder there leaves it unset.
    RunningKorvane(const TemporaryFolder& home, const std::string& systemBus, const std::string& sessionBus,
                   const std::vector<std::string>& more = {}, std::vector<std::string> runner = {}) {
        std::vector<std::string> environment{"HOME=" + home.path().string(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                                             "DBUS_SYSTEM_BUS_ADDRESS=" + systemBus,
                                             "DBUS_SESSION_BUS_ADDRESS=" + sessionBus};
        bool runtimeGiven = false;
        for (const auto& entry : more) {
            if (entry.rfind("XDG_RUNTIME_DIR=", 0) == 0) runtimeGiven = true;
            if (entry != kNoRuntimeFolder) environment.push_back(entry);
        }
        if (!runtimeGiven) {
            const auto runtime = home.path() / "runtime";
            std::filesystem::create_directory(runtime);
            std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
            environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
        }
        int logPipe[2];
        if (pipe2(logPipe, O_CLOEXEC) != 0) return;
        runner.push_back(KORV_PROGRAM_PATH);
        pid_ = spawnProcess(std::move(runner),
                            {.environment = std::move(environment), .descriptors = {{logPipe[1], STDERR_FILENO}}});
        ::close(logPipe[1]);
        log_ = logPipe[0];
    }

    ~RunningKorvane() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (log_ >= 0) ::close(log_);
    }

    // Reads the log until the text shows, for at most the limit (a minute by
    // default: a sanitizer build on a loaded machine takes over half of that to launch).
    bool waitForLog(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (text_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd fd{log_, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t got = ::read(log_, chunk, sizeof chunk);
            if (got <= 0) return text_.find(text) != std::string::npos;
            text_.append(chunk, static_cast<size_t>(got));
        }
        return true;
    }

    // Sends the signal and waits for the end (see waitForExit).
    int stop(int signal) {
        kill(pid_, signal);
        return waitForExit();
    }

    // Waits (bounded, long enough for a sanitizer build on a loaded machine) for the program to end by itself; its exit status, -1 when it did not end.
    int waitForExit() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
        if (log_ >= 0) waitForLog("\x01", std::chrono::seconds(1));  // the rest of the log
        return status;
    }

    // Reads what the program has logged so far, without waiting: a program
    // that logs a lot blocks once the pipe is full.
    void readAvailableLog() {
        pollfd fd{log_, POLLIN, 0};
        char chunk[4096];
        while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
            const ssize_t got = ::read(log_, chunk, sizeof chunk);
            if (got <= 0) return;
            text_.append(chunk, static_cast<size_t>(got));
        }
    }

    // Stops reading the log, as a reader that has gone away (`korvane | head`):
    // the program's later log writes fail.
    void closeLog() {
        readAvailableLog();
        if (log_ >= 0) ::close(log_);
        log_ = -1;
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    const std::string& log() const { return text_; }
    int count(const std::string& line) const {
        int found = 0;
        for (auto at = text_.find(line); at != std::string::npos; at = text_.find(line, at + 1)) ++found;
        return found;
    }

private:
    pid_t pid_ = -1;
    int log_ = -1;
    std::string text_;
};

