#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

// The controller's registrations with the notification centres and its
// delayed runs. They stay for the whole run; when the controller goes they go
// with it, so the platform, which outlives it, never calls into a dead one.
class SystemObservations {
public:
    SystemObservations() = default;
    SystemObservations(const SystemObservations&) = delete;
    SystemObservations& operator=(const SystemObservations&) = delete;
    ~SystemObservations() {
        for (const auto& [center, id] : registrations_) {
            center->removeObserver(id);
        }
        for (const auto& [runLoop, id] : delayedRuns_) {
            runLoop->cancelPerform(id);
        }
    }

    // Any sender of the name reaches the handler.
    void observe(platform::NotificationCenter& center, std::string_view name,
                 platform::NotificationCenter::Handler handler) {
        registrations_.emplace_back(&center, center.addObserver(std::string(name), nullptr, std::move(handler)));
    }

    void runAfterDelay(platform::RunLoop& runLoop, double seconds, std::function<void()> task) {
        delayedRuns_.emplace_back(&runLoop, runLoop.performAfterDelay(seconds, std::move(task)));
    }

    std::size_t registrationCount() const { return registrations_.size(); }

private:
    std::vector<std::pair<platform::NotificationCenter*, uint64_t>> registrations_;
    std::vector<std::pair<platform::RunLoop*, uint64_t>> delayedRuns_;
};
