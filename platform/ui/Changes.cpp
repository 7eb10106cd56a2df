/*
 * Keeps one process-wide list of observers and tells each, in the order added, of every
 * announcement: an object's announceChange bumps its own count first, while
 * announceInterfaceChange passes nullptr.
 */
#include "platform/ui/Changes.h"

#include <vector>

namespace platform::ui {

namespace {

struct Observers {
    uint64_t lastId = 0;
    std::vector<std::pair<uint64_t, std::function<void(const ChangeCount*)>>> list;
};

// Never destroyed: an object of a static lifetime may still announce while
// the program's statics go.
Observers& observers() {
    static auto* all = new Observers;
    return *all;
}

void tellObservers(const ChangeCount* changed) {
    for (const auto& [id, observer] : observers().list) {
        observer(changed);
    }
}

}  // namespace

void ChangeCount::announceChange() {
    // Counted before telling, so an observer reading changeCount already sees this change.
    ++changes_;
    tellObservers(this);
}

uint64_t observeInterfaceChanges(std::function<void(const ChangeCount*)> observer) {
    Observers& all = observers();
    // lastId is raised before use, so ids start at 1; removing an unknown id erases nothing.
    all.list.emplace_back(++all.lastId, std::move(observer));
    return all.lastId;
}

void unobserveInterfaceChanges(uint64_t id) {
    std::erase_if(observers().list, [id](const auto& entry) { return entry.first == id; });
}

void announceInterfaceChange() { tellObservers(nullptr); }

}  // namespace platform::ui
