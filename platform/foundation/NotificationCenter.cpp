/*
 * Keeps observers as shared entries, in the order they were added. post() copies the matching
 * entries into a snapshot and calls each one not yet flagged removed. removeObserver() erases an
 * entry and sets that flag, so a snapshot already taken skips it.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace platform {

uint64_t NotificationCenter::addObserver(std::string name, const Object* object, Handler handler) {
    // A null handler is refused with 0, an id no registration receives because ids start at 1.
    if (!handler) {
        return 0;
    }
    const uint64_t id = nextId_++;
    observers_.push_back(std::make_shared<Observer>(Observer{id, std::move(name), object, std::move(handler)}));
    return id;
}

bool NotificationCenter::removeObserver(uint64_t id) {
    const auto found = std::find_if(observers_.begin(), observers_.end(),
                                    [id](const auto& observer) { return observer->id == id; });
    if (found == observers_.end()) {
        return false;
    }
    (*found)->removed = true;
    observers_.erase(found);
    return true;
}

void NotificationCenter::post(std::string name, Object* object, Value userInfo) {
    post(Notification{std::move(name), object, std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    // A snapshot: observers added meanwhile wait for the next post, and each
    // entry stays alive while its handler runs even if it removes itself.
    std::vector<std::shared_ptr<Observer>> matching;
    for (const auto& observer : observers_) {
        // An empty name, or a null object, matches every notification.
        if ((observer->name.empty() || observer->name == notification.name) &&
            (observer->object == nullptr || observer->object == notification.object)) {
            matching.push_back(observer);
        }
    }
    for (const auto& observer : matching) {
        if (!observer->removed) {
            observer->handler(notification);
        }
    }
}

}  // namespace platform
