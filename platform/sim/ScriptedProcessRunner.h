#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Process.h"

namespace platform::sim {

// Process runner of the simulated host: answers each argument vector with a
// registered result and records every call. Nothing is started. Thread-safe.
class ScriptedProcessRunner : public platform::ProcessRunner {
public:
    struct Call {
        std::vector<std::string> argv;
        bool detached = false;
        DetachedOutput output = DetachedOutput::Discarded;  // of a detached call
        bool operator==(const Call&) const = default;
    };

    // Answer for exactly this argument vector (replaces an earlier one).
    void answer(std::vector<std::string> argv, ProcessResult result);
    // Answer for every other argument vector; by default "not started".
    void setDefaultAnswer(ProcessResult result);
    // Whether launchDetached succeeds for this argument vector / for all others (default true).
    void answerDetached(std::vector<std::string> argv, bool started);
    void setDefaultDetached(bool started);

    ProcessResult run(const std::vector<std::string>& argv) override;
    using platform::ProcessRunner::launchDetached;
    bool launchDetached(const std::vector<std::string>& argv, DetachedOutput output) override;

    std::vector<Call> calls() const;
    // How often this exact argument vector was run or launched.
    std::size_t callCount(const std::vector<std::string>& argv) const;
    void clearCalls();

private:
    mutable std::mutex mutex_;
    std::map<std::vector<std::string>, ProcessResult> answers_;
    ProcessResult defaultAnswer_;
    std::map<std::vector<std::string>, bool> detachedAnswers_;
    bool defaultDetached_ = true;
    std::vector<Call> calls_;
};

}  // namespace platform::sim
