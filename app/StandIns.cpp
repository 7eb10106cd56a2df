#include "app/StandIns.h"

#include <algorithm>

// --- The record of calls ---------------------------------------------------------

void StandInCalls::record(std::string_view name, std::string detail) {
    // counts_ has a transparent comparator, so find takes the string_view directly; a string is
    // built only for a name not seen before.
    auto it = counts_.find(name);
    if (it == counts_.end()) {
        it = counts_.emplace(std::string(name), 0).first;
    }
    ++it->second;
    // At the limit the oldest call is dropped before the new one goes in, so the history never
    // grows past kHistoryLimit.
    if (history_.size() == kHistoryLimit) {
        history_.pop_front();
    }
    history_.push_back(Call{std::string(name), std::move(detail)});
}

std::size_t StandInCalls::count(std::string_view name) const {
    const auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

const StandInCalls::Call* StandInCalls::last(std::string_view name) const {
    // The search runs from the newest end, so the latest matching call is returned. A name whose
    // calls have left the history gives nullptr here while count still reports them.
    const auto it = std::find_if(history_.rbegin(), history_.rend(), [name](const Call& call) { return call.name == name; });
    return it == history_.rend() ? nullptr : &*it;
}

void StandInCalls::clear() {
    counts_.clear();
    history_.clear();
}
