#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/platform/host/SpawnProcess.h"

// Private system and session buses with mocked desktop services, run by
// desktop_buses.py under the distribution's Python (which has dbusmock). The
// bus addresses go into this process's environment, where the bus connections
// look for them. Every wait is bounded, and everything started is stopped at
// the end: the helper on the end of its input, its whole process group by
// force when it does not go in time.
class DesktopBuses {
public:
    explicit DesktopBuses(std::initializer_list<const char*> services) {
        int toHelper[2], fromHelper[2];
        if (pipe2(toHelper, O_CLOEXEC) != 0 || pipe2(fromHelper, O_CLOEXEC) != 0) return;
        const std::string script = std::string(KORV_SOURCE_DIR) + "/tests/platform/host/desktop/desktop_buses.py";
        std::vector<std::string> args{"/usr/bin/python3", script};
        for (const char* service : services) args.emplace_back(service);
        // The helper's own environment must not point at a bus of an earlier fixture.
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        pid_ = spawnProcess(std::move(args),
                            {.descriptors = {{toHelper[0], 0}, {fromHelper[1], 1}}, .ownProcessGroup = true});
        ::close(toHelper[0]);
        ::close(fromHelper[1]);
        in_ = toHelper[1];
        out_ = fromHelper[0];
        if (pid_ < 0) return;

        std::istringstream ready(readLine(std::chrono::seconds(30)));
        std::string word;
        ready >> word >> systemAddress_ >> sessionAddress_;
        if (word != "READY") return;
        setenv("DBUS_SYSTEM_BUS_ADDRESS", systemAddress_.c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", sessionAddress_.c_str(), 1);
        ready_ = true;
    }

    ~DesktopBuses() {
        if (in_ >= 0) ::close(in_);
        if (pid_ > 0) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            int status = 0;
            while (waitpid(pid_, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > end) {
                    kill(-pid_, SIGKILL);
                    waitpid(pid_, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        if (out_ >= 0) ::close(out_);
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    DesktopBuses(const DesktopBuses&) = delete;
    DesktopBuses& operator=(const DesktopBuses&) = delete;

    bool ready() const { return ready_; }
    const std::string& systemAddress() const { return systemAddress_; }
    const std::string& sessionAddress() const { return sessionAddress_; }

    // Runs one line of Python in the helper: "OK <value>" or "ERR <why>".
    // serve, when given, runs between short waits for the answer: a line
    // that calls into this process (a panel reading the item, a portal
    // answering) is answered by the main loop that serve runs.
    std::string run(const std::string& line, const std::function<void()>& serve = {}) {
        const std::string sent = line + "\n";
        if (::write(in_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) return "ERR not sent";
        // Long enough for a sanitized program answering on a loaded machine;
        // a line that is answered returns at once.
        return readLine(std::chrono::seconds(30), serve);
    }

private:
    std::string readLine(std::chrono::seconds limit, const std::function<void()>& serve = {}) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (true) {
            if (const auto newline = buffer_.find('\n'); newline != std::string::npos) {
                std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return "ERR no answer in time";
            if (serve) serve();
            pollfd fd{out_, POLLIN, 0};
            const auto slice = serve ? std::min<long>(left.count(), 5) : static_cast<long>(left.count());
            if (poll(&fd, 1, static_cast<int>(slice)) <= 0) continue;
            char chunk[4096];
            const ssize_t got = ::read(out_, chunk, sizeof chunk);
            if (got <= 0) return "ERR the helper ended";
            buffer_.append(chunk, static_cast<size_t>(got));
        }
    }

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    bool ready_ = false;
    std::string buffer_;
    std::string systemAddress_;
    std::string sessionAddress_;
};
