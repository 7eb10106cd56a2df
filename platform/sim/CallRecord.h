#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sim {

// What a simulated service was asked, in order, so tests can check the calls
// the application made ("create PreventUserIdleSystemSleep ...", "ticks").
class CallRecord {
public:
    void note(std::string call) const { calls_.push_back(std::move(call)); }
    const std::vector<std::string>& calls() const { return calls_; }
    // How many recorded calls begin with the prefix.
    std::size_t count(std::string_view prefix) const {
        return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [prefix](const std::string& call) {
            return std::string_view(call).starts_with(prefix);
        }));
    }
    // Forgetting what was asked does not change the service either (a long
    // run forgets, so that the record does not grow with it).
    void clear() const { calls_.clear(); }

private:
    // Recording a question does not change what the service answers.
    mutable std::vector<std::string> calls_;
};

}  // namespace platform::sim
