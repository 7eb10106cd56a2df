#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

// Groups of interface changes that a front end would animate. The changes
// are made at once; the group's duration and label are recorded.
class AnimationLog {
public:
    struct Group {
        std::string label;
        double duration = 0.0;
    };

    // Runs the changes now and records the group.
    void runGroup(double duration, const std::function<void()>& changes, std::string label = {});
    const std::vector<Group>& groups() const { return groups_; }
    void clear() { groups_.clear(); }

private:
    std::vector<Group> groups_;
};

}  // namespace platform::ui
