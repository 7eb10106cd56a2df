#include "platform/ui/AnimationLog.h"

namespace platform::ui {

void AnimationLog::runGroup(double duration, const std::function<void()>& changes, std::string label) {
    // Recorded first: a group started inside the changes comes after its outer group.
    groups_.push_back(Group{std::move(label), duration});
    if (groups_.size() > 1000) {
        groups_.erase(groups_.begin(), groups_.begin() + 500);
    }
    if (changes) {
        changes();
    }
}

}  // namespace platform::ui
