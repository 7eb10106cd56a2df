#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

struct Notification {
    std::string name;
    Object* object = nullptr;
    Value userInfo;
};

// Delivers posted notifications synchronously, on the posting thread, to the
// observers whose name and object match, in the order they were added.
// Observers may add and remove observers while being notified: one removed
// during a delivery is not called after its removal; one added during a
// delivery hears from the next post on. Not thread-safe: use it from one thread.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // An empty name observes every name; a null object observes every object.
    // Answers an id for removeObserver (never 0).
    uint64_t addObserver(std::string name, const Object* object, Handler handler);
    // False when no such observer is registered.
    bool removeObserver(uint64_t id);

    void post(std::string name, Object* object = nullptr, Value userInfo = {});
    void post(const Notification& notification);

    size_t observerCount() const { return observers_.size(); }

private:
    struct Observer {
        uint64_t id;
        std::string name;
        const Object* object;
        Handler handler;
        bool removed = false;
    };

    std::vector<std::shared_ptr<Observer>> observers_;
    uint64_t nextId_ = 1;
};

}  // namespace platform
