/*
 * Each method takes the one mutex, so tests may register answers and read the record while other
 * threads run or launch. run and launchDetached append a Call before looking up the answer, so
 * every call is recorded whatever it returns. An answer registered for the exact argument vector
 * wins; any other vector gets the default. Answers and the record are independent: clearCalls
 * forgets the calls but keeps every registered answer.
 */
#include "platform/sim/ScriptedProcessRunner.h"

#include <algorithm>

namespace platform::sim {

void ScriptedProcessRunner::answer(std::vector<std::string> argv, ProcessResult result) {
    std::lock_guard lock(mutex_);
    answers_[std::move(argv)] = std::move(result);
}

void ScriptedProcessRunner::setDefaultAnswer(ProcessResult result) {
    std::lock_guard lock(mutex_);
    defaultAnswer_ = std::move(result);
}

void ScriptedProcessRunner::answerDetached(std::vector<std::string> argv, bool started) {
    std::lock_guard lock(mutex_);
    detachedAnswers_[std::move(argv)] = started;
}

void ScriptedProcessRunner::setDefaultDetached(bool started) {
    std::lock_guard lock(mutex_);
    defaultDetached_ = started;
}

// The lookup compares whole vectors element by element, so {"ls", "-l"} and {"ls"} have separate
// answers.
ProcessResult ScriptedProcessRunner::run(const std::vector<std::string>& argv) {
    std::lock_guard lock(mutex_);
    calls_.push_back(Call{argv, false});
    auto found = answers_.find(argv);
    return found != answers_.end() ? found->second : defaultAnswer_;
}

bool ScriptedProcessRunner::launchDetached(const std::vector<std::string>& argv, DetachedOutput output) {
    std::lock_guard lock(mutex_);
    calls_.push_back(Call{argv, true, output});
    auto found = detachedAnswers_.find(argv);
    return found != detachedAnswers_.end() ? found->second : defaultDetached_;
}

std::vector<ScriptedProcessRunner::Call> ScriptedProcessRunner::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// The detached flag and output are not compared, so runs and detached launches of the same vector
// are counted together.
std::size_t ScriptedProcessRunner::callCount(const std::vector<std::string>& argv) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& call) { return call.argv == argv; }));
}

void ScriptedProcessRunner::clearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace platform::sim
