/*
 * Implements the simulated background work, in which nothing runs until a test asks. Queued tasks
 * wait in a deque per queue until a drain runs them on the calling thread. Folder watches list a
 * real directory and compare it with the last listing only when polled.
 * SimBackgroundWork::runPending alternates polling every watch with draining every queue and
 * repeats until a round runs no task, so tasks that queue more tasks are all run in one call.
 */
#include "platform/sim/SimBackgroundWork.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace platform::sim {

namespace {

// The entry names of the folder open on the descriptor; empty when unreadable.
std::set<std::string> entriesOf(int descriptor) {
    std::set<std::string> names;
    // Reads through a duplicate descriptor because closedir closes the descriptor it was given,
    // and the watch's own descriptor must stay open; F_DUPFD_CLOEXEC keeps the copy out of child
    // processes.
    const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return names;
    DIR* folder = fdopendir(copy);
    if (folder == nullptr) {
        ::close(copy);
        return names;
    }
    // The duplicate shares its file offset with the original, so an earlier listing may have left
    // it at the end; rewinding makes each listing start from the first entry.
    rewinddir(folder);
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.insert(name);
    }
    closedir(folder);
    return names;
}

bool isDeleted(int descriptor) {
    struct stat status {};
    // A folder that is removed while still open keeps working with a zero link count; a failed
    // fstat counts as not deleted.
    return fstat(descriptor, &status) == 0 && status.st_nlink == 0;
}

}  // namespace

void SimSerialQueue::async(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t SimSerialQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

std::size_t SimSerialQueue::runPending() {
    std::unique_lock lock(mutex_);
    // A drain started from inside a running task returns 0, so tasks are neither run twice nor out
    // of order.
    if (draining_) return 0;
    draining_ = true;
    std::size_t ran = 0;
    while (!tasks_.empty()) {
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        // The lock is released while the task runs so the task can call async on this queue; tasks
        // added that way are picked up by this same loop.
        lock.unlock();
        task();
        ++ran;
        lock.lock();
    }
    draining_ = false;
    return ran;
}

SimFolderWatch::SimFolderWatch(int descriptor, FolderEventMask mask, Ref<SerialQueue> queue)
    : FolderWatch(descriptor, mask, std::move(queue)), entries_(entriesOf(descriptor)) {}

void SimFolderWatch::poll() {
    if (isCancelled() || deleted_) return;
    if (isDeleted(descriptor())) {
        deleted_ = true;
        deliver(kFolderEventDelete | kFolderEventWrite);
        return;
    }
    std::set<std::string> now = entriesOf(descriptor());
    if (now == entries_) return;
    // Both sets are sorted, as std::includes needs; if the old set lacks any new name, an entry
    // was added. Example: {a,b} becoming {a,c} gives Write|Extend, while {a,b} becoming {a} gives
    // Write only.
    const bool grew = !std::includes(entries_.begin(), entries_.end(), now.begin(), now.end());
    entries_ = std::move(now);
    deliver(grew ? kFolderEventWrite | kFolderEventExtend : kFolderEventWrite);
}

Ref<SerialQueue> SimBackgroundWork::makeSerialQueue() {
    auto queue = std::make_shared<SimSerialQueue>();
    queues_.push_back(queue);
    return queue;
}

Ref<FolderWatch> SimBackgroundWork::makeFolderWatch(int descriptor, FolderEventMask mask, Ref<SerialQueue> queue) {
    if (descriptor < 0 || !queue) return nullptr;
    auto watch = std::make_shared<SimFolderWatch>(descriptor, mask, std::move(queue));
    watches_.push_back(watch);
    return watch;
}

std::size_t SimBackgroundWork::runPending() {
    std::size_t total = 0;
    for (;;) {
        for (const auto& watch : watches_) watch->poll();
        std::size_t ran = 0;
        for (const auto& queue : queues_) ran += queue->runPending();
        // The watches are polled again before each drain, so changes made by the last tasks are
        // seen before this returns.
        if (ran == 0) return total;
        total += ran;
    }
}

}  // namespace platform::sim
