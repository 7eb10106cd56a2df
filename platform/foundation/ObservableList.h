#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// A list whose every insert, remove or replace runs each registered task
// synchronously, with the list already changed. A task answers true to stay
// registered, false to be dropped. Tasks may change the list again (a nested
// round of tasks runs) or add tasks (they run from the next change on).
// For the main thread.
template <class T>
class ObservableList {
public:
    using Task = std::function<bool(const ObservableList&)>;

    ObservableList() = default;
    explicit ObservableList(std::vector<T> items) : items_(std::move(items)) {}
    ObservableList(const ObservableList&) = delete;
    ObservableList& operator=(const ObservableList&) = delete;

    const std::vector<T>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // The item at the index, or nullptr outside the list.
    const T* at(size_t index) const { return index < items_.size() ? &items_[index] : nullptr; }

    // An index past the end appends.
    void insert(size_t index, T value) {
        index = index < items_.size() ? index : items_.size();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
        changed();
    }
    void append(T value) { insert(items_.size(), std::move(value)); }
    // False (and no tasks run) when the index is outside the list.
    bool remove(size_t index) {
        if (index >= items_.size()) {
            return false;
        }
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        changed();
        return true;
    }
    bool replace(size_t index, T value) {
        if (index >= items_.size()) {
            return false;
        }
        items_[index] = std::move(value);
        changed();
        return true;
    }

    // Answers an id for removeTask (never 0).
    uint64_t addTask(Task task) {
        if (!task) {
            return 0;
        }
        const uint64_t id = nextId_++;
        tasks_.push_back(std::make_shared<Entry>(Entry{id, std::move(task)}));
        return id;
    }
    bool removeTask(uint64_t id) {
        for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
            if ((*it)->id == id) {
                drop(it);
                return true;
            }
        }
        return false;
    }
    size_t taskCount() const { return tasks_.size(); }

private:
    struct Entry {
        uint64_t id;
        Task task;
        bool removed = false;
    };

    void changed() {
        const auto snapshot = tasks_;
        for (const auto& entry : snapshot) {
            if (!entry->removed && !entry->task(*this) && !entry->removed) {
                removeTask(entry->id);
            }
        }
    }
    void drop(typename std::vector<std::shared_ptr<Entry>>::iterator it) {
        (*it)->removed = true;
        tasks_.erase(it);
    }

    std::vector<T> items_;
    std::vector<std::shared_ptr<Entry>> tasks_;
    uint64_t nextId_ = 1;
};

}  // namespace platform
