#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct ProcessResult {
    bool started = false;  // false when the program could not be started (not found, not executable)
    int exitStatus = -1;   // exit code; 128 + signal number when killed by a signal; -1 when not started
    std::string output;    // standard output and standard error, merged in the order written

    bool succeeded() const { return started && exitStatus == 0; }
};

// Where a detached program's standard output and error go: nowhere, or where
// this process writes its own (a program started anew in our place logs where
// we did).
enum class DetachedOutput { Discarded, Ours };

// Starts programs from an argument vector; argv[0] is the program (looked up
// in $PATH when it has no slash). Never goes through a shell.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Runs to completion and collects the output.
    virtual ProcessResult run(const std::vector<std::string>& argv) = 0;
    // Starts the program in a session of its own and returns without waiting;
    // true when the program was started. No zombie is left behind. Its
    // standard input is empty.
    virtual bool launchDetached(const std::vector<std::string>& argv, DetachedOutput output) = 0;
    bool launchDetached(const std::vector<std::string>& argv) { return launchDetached(argv, DetachedOutput::Discarded); }
};

class HostProcessRunner : public ProcessRunner {
public:
    // Output beyond maxOutputBytes is read and dropped, so the child never blocks.
    explicit HostProcessRunner(std::size_t maxOutputBytes = 16u << 20);

    ProcessResult run(const std::vector<std::string>& argv) override;
    using ProcessRunner::launchDetached;
    bool launchDetached(const std::vector<std::string>& argv, DetachedOutput output) override;

private:
    std::size_t maxOutputBytes_;
};

}  // namespace platform
