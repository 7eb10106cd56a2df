#pragma once

// A real sound server of the test's own (null outputs only), in a runtime
// folder named by XDG_RUNTIME_DIR for the time of the test.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/SpawnProcess.h"

namespace soundtest {

// Quiet: the sound tools' chatter stays out of the test's output.
inline pid_t spawn(std::vector<std::string> args) {
    return spawnProcess(std::move(args), {.dropOutput = true, .dropErrors = true});
}

inline bool run(std::vector<std::string> args) {
    const pid_t pid = spawn(std::move(args));
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool eventually(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A sound server with one null output, "Speakers", in a runtime folder of its own.
class PrivateSoundServer {
public:
    PrivateSoundServer() {
        if (!std::filesystem::exists("/usr/bin/pulseaudio")) return;
        saved_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        ::unsetenv("PULSE_SERVER");
        ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
        start("Speakers");
    }
    ~PrivateSoundServer() {
        stop();
        if (saved_.empty()) {
            ::unsetenv("XDG_RUNTIME_DIR");
        } else {
            ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        }
    }
    bool ready() const { return ready_; }
    // The runtime folder a client names to find this server.
    const std::filesystem::path& runtimeFolder() const { return folder_.path(); }
    // The server ends and a new one starts in its place, its one output
    // described so (a restart, or a crash and a restart).
    bool restart(const std::string& output) {
        stop();
        start(output);
        return ready_;
    }
    bool pactl(std::vector<std::string> args) {
        args.insert(args.begin(), "/usr/bin/pactl");
        return run(std::move(args));
    }

private:
    void start(const std::string& output) {
        folder_.write("default.pa",
                      "load-module module-native-protocol-unix\n"
                      "load-module module-null-sink sink_name=speakers sink_properties=device.description=" +
                          output + "\n"
                      "set-default-sink speakers\n");
        pid_ = spawn({"/usr/bin/pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                      "--use-pid-file=no", "-F", (folder_.path() / "default.pa").string()});
        ready_ = pid_ > 0 && eventually([this] { return std::filesystem::exists(folder_.path() / "pulse" / "native"); });
    }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        std::error_code ignored;
        std::filesystem::remove(folder_.path() / "pulse" / "native", ignored);
    }

    TemporaryFolder folder_;
    std::string saved_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace soundtest
