/*
 * Keeps this process's power assertions in a plain list rather than asking the operating system.
 * create appends a record, release erases it by id, and the listing shows the list as one entry
 * under this process's pid.
 */
#include "platform/system/InProcessPowerAssertions.h"

#include <algorithm>

#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"

namespace platform::system {

InProcessPowerAssertions::InProcessPowerAssertions(std::int32_t pid, std::string processName, Log* log)
    : pid_(pid), processName_(std::move(processName)), log_(log) {}

std::optional<AssertionId> InProcessPowerAssertions::create(AssertionType type, std::string_view name,
                                                            std::uint32_t level) {
    const std::string typeName(assertionTypeName(type));
    // Ids count up from 1, which keeps 0 free because 0 never names an assertion; create never
    // answers nullopt.
    const AssertionId id = nextId_++;
    held_.push_back({processName_, typeName, std::string(name), level, id});
    if (log_ != nullptr) {
        log_->write(platform::format("In-process power assertion %u created: %@ (%@)", {id, name, typeName}));
    }
    return id;
}

bool InProcessPowerAssertions::release(AssertionId id) {
    // An unknown or already released id finds nothing and answers false, leaving the list
    // untouched.
    const auto it = std::find_if(held_.begin(), held_.end(), [id](const auto& a) { return a.id == id; });
    if (it == held_.end()) {
        return false;
    }
    held_.erase(it);
    if (log_ != nullptr) {
        log_->write(platform::format("In-process power assertion %u released", {id}));
    }
    return true;
}

std::optional<std::vector<ProcessAssertions>> InProcessPowerAssertions::assertionsByProcess() const {
    return listingWith({});
}

std::vector<ProcessAssertions> InProcessPowerAssertions::listingWith(std::vector<ProcessAssertions> others) const {
    // A process that holds nothing is left out of the listing rather than shown with an empty
    // list.
    if (!held_.empty()) {
        others.push_back({pid_, held_});
    }
    // Stable sort keeps a caller's entry with this same pid ahead of this one's; others with pids
    // 7 and 3 plus this pid 5 come out as 3, 5, 7.
    std::stable_sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    return others;
}

bool InProcessPowerAssertions::isHeld(std::string_view name) const {
    // Matches the name given at creation, so any one of several same-named assertions makes this
    // true.
    return std::any_of(held_.begin(), held_.end(), [name](const auto& a) { return a.name == name; });
}

}  // namespace platform::system
