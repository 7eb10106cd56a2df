#include "platform/sim/SimPowerAssertions.h"

#include <algorithm>

#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"

namespace platform::sim {

SimPowerAssertions::SimPowerAssertions(std::int32_t pid, std::string processName, Log* log)
    : pid_(pid), processName_(std::move(processName)), log_(log) {}

std::optional<system::AssertionId> SimPowerAssertions::create(system::AssertionType type, std::string_view name,
                                                              std::uint32_t level) {
    const std::string typeName(system::assertionTypeName(type));
    record_.note(platform::format("create %@ \"%@\" %u", {typeName, name, level}));
    if (createFails_) {
        return std::nullopt;
    }
    const system::AssertionId id = nextId_++;
    held_.push_back({processName_, typeName, std::string(name), level, id});
    if (log_ != nullptr) {
        log_->write(platform::format("In-process power assertion %u created: %@ (%@)", {id, name, typeName}));
    }
    return id;
}

bool SimPowerAssertions::release(system::AssertionId id) {
    record_.note(platform::format("release %u", {id}));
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

std::optional<std::vector<system::ProcessAssertions>> SimPowerAssertions::assertionsByProcess() const {
    record_.note("assertionsByProcess");
    if (listingFails_) {
        return std::nullopt;
    }
    std::vector<system::ProcessAssertions> listing = others_;
    if (!held_.empty()) {
        listing.push_back({pid_, held_});
    }
    std::stable_sort(listing.begin(), listing.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    return listing;
}

bool SimPowerAssertions::isHeld(std::string_view name) const {
    return std::any_of(held_.begin(), held_.end(), [name](const auto& a) { return a.name == name; });
}

}  // namespace platform::sim
