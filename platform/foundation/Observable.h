#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// An observable property. Every set() notifies every observer synchronously,
// also when the value does not change. Observers may re-enter: set the value
// again (the nested change is delivered in full, then the outer delivery goes
// on with its own old and new values), add or remove observers (one removed
// during a delivery is not called after its removal; one added hears from the
// next set on). For the main thread.
template <class T>
class Observable {
public:
    using Observer = std::function<void(const T& oldValue, const T& newValue)>;
    using ContextObserver = std::function<void(const T& oldValue, const T& newValue, int64_t context)>;

    Observable() = default;
    explicit Observable(T initial) : value_(std::move(initial)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& get() const { return value_; }

    void set(T value) {
        T oldValue = std::exchange(value_, std::move(value));
        const T newValue = value_;
        const auto snapshot = observers_;
        for (const auto& entry : snapshot) {
            if (!entry->removed) {
                entry->fn(oldValue, newValue, entry->context);
            }
        }
    }

    // Answers an id for unobserve (never 0). The context comes back to a
    // ContextObserver with each change.
    uint64_t observe(Observer fn, int64_t context = 0) {
        return add([fn = std::move(fn)](const T& o, const T& n, int64_t) { fn(o, n); }, context);
    }
    uint64_t observe(ContextObserver fn, int64_t context = 0) { return add(std::move(fn), context); }

    // False when no such observer is registered.
    bool unobserve(uint64_t id) {
        for (auto it = observers_.begin(); it != observers_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                observers_.erase(it);
                return true;
            }
        }
        return false;
    }

    size_t observerCount() const { return observers_.size(); }

private:
    struct Entry {
        uint64_t id;
        int64_t context;
        ContextObserver fn;
        bool removed = false;
    };

    uint64_t add(ContextObserver fn, int64_t context) {
        if (!fn) {
            return 0;
        }
        const uint64_t id = nextId_++;
        observers_.push_back(std::make_shared<Entry>(Entry{id, context, std::move(fn)}));
        return id;
    }

    T value_{};
    std::vector<std::shared_ptr<Entry>> observers_;
    uint64_t nextId_ = 1;
};

}  // namespace platform
