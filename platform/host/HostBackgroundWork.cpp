#include "platform/host/HostBackgroundWork.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace platform::host {

namespace {

// A worker thread with a task list.
class HostSerialQueue : public SerialQueue {
public:
    HostSerialQueue() : worker_([this] { work(); }) {}

    ~HostSerialQueue() override {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        wake_.notify_all();
        // A task holding the last reference to its own queue ends it from the
        // worker itself, which cannot wait for itself.
        if (worker_.get_id() == std::this_thread::get_id()) {
            worker_.detach();
        } else {
            worker_.join();
        }
    }

    void async(Task task) override {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_all();
    }

    void waitUntilIdle() override {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return tasks_.empty() && !running_; });
    }

private:
    // Runs the tasks in order; once the queue closes, runs what is left and ends.
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return closing_ || !tasks_.empty(); });
            if (tasks_.empty()) return;
            Task task = std::move(tasks_.front());
            tasks_.pop_front();
            running_ = true;
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
            running_ = false;
            if (tasks_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    bool running_ = false;
    bool closing_ = false;
    std::thread worker_;  // last: it starts once the rest is ready
};

class HostFolderWatch;

// What inotify reports, in the terms of a folder watch.
FolderEventMask folderEvents(std::uint32_t inotifyMask) {
    FolderEventMask events = 0;
    if (inotifyMask & (IN_CREATE | IN_MOVED_TO)) events |= kFolderEventWrite | kFolderEventExtend;
    if (inotifyMask & (IN_DELETE | IN_MOVED_FROM)) events |= kFolderEventWrite;
    if (inotifyMask & IN_DELETE_SELF) events |= kFolderEventDelete;
    if (inotifyMask & IN_MOVE_SELF) events |= kFolderEventRename;
    if (inotifyMask & IN_UNMOUNT) events |= kFolderEventRevoke;
    return events;
}

constexpr std::uint32_t kWatchedChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

// One inotify instance, read by the main loop. Shared by the service and its
// watches, so a watch that outlives the service (and is let go on any thread)
// can still take itself off.
class InotifyMonitor {
public:
    explicit InotifyMonitor(RunLoop& loop) : loop_(loop) {
        inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (inotify_ >= 0) watch_ = loop_.watch(inotify_, POLLIN, [this](short) { read(); });
    }

    ~InotifyMonitor() {
        stop();
        if (inotify_ >= 0) ::close(inotify_);
    }

    bool isRunning() const { return watch_ != 0; }

    // On the main thread, when the service goes.
    void stop() {
        loop_.unwatch(watch_);
        watch_ = 0;
    }

    // The inotify watch of the folder open on the descriptor; -1 when refused.
    int add(HostFolderWatch* watch, int descriptor);
    void remove(HostFolderWatch* watch, int& wd);

private:
    void read();
    void dispatch(const std::map<int, std::uint32_t>& changes, const std::vector<int>& gone, bool overflowed);

    RunLoop& loop_;
    int inotify_ = -1;
    uint64_t watch_ = 0;  // main thread only
    std::mutex mutex_;
    std::map<int, std::vector<HostFolderWatch*>> watches_;  // by inotify watch
};

namespace {

class HostFolderWatch : public FolderWatch {
public:
    HostFolderWatch(std::shared_ptr<InotifyMonitor> monitor, int descriptor, FolderEventMask mask,
                    Ref<SerialQueue> queue)
        : FolderWatch(descriptor, mask, std::move(queue)), monitor_(std::move(monitor)) {}

    ~HostFolderWatch() override { monitor_->remove(this, wd_); }

    bool start() {
        wd_ = monitor_->add(this, descriptor());
        return wd_ >= 0;
    }

    // From the main loop, under the monitor's lock.
    void report(FolderEventMask events) { deliver(events); }
    // The kernel dropped the watch (the folder is gone): nothing more comes.
    void forget() { wd_ = -1; }

protected:
    void stopWatching() override { monitor_->remove(this, wd_); }

private:
    std::shared_ptr<InotifyMonitor> monitor_;
    int wd_ = -1;  // guarded by the monitor's lock once started
};

}  // namespace

int InotifyMonitor::add(HostFolderWatch* watch, int descriptor) {
    if (!isRunning()) return -1;
    // The descriptor's own entry names the very folder that was opened.
    const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    std::lock_guard lock(mutex_);
    const int wd = inotify_add_watch(inotify_, path.c_str(), kWatchedChanges);
    if (wd >= 0) watches_[wd].push_back(watch);
    return wd;
}

void InotifyMonitor::remove(HostFolderWatch* watch, int& wd) {
    std::lock_guard lock(mutex_);
    if (wd < 0) return;
    auto found = watches_.find(wd);
    if (found != watches_.end()) {
        auto& list = found->second;
        list.erase(std::remove(list.begin(), list.end(), watch), list.end());
        if (list.empty()) {
            inotify_rm_watch(inotify_, wd);
            watches_.erase(found);
        }
    }
    wd = -1;
}

void InotifyMonitor::read() {
    alignas(inotify_event) char buffer[16 * 1024];
    // Events read together are handed on together, one call per watch.
    std::map<int, std::uint32_t> changes;
    std::vector<int> gone;
    bool overflowed = false;
    for (;;) {
        const ssize_t length = ::read(inotify_, buffer, sizeof buffer);
        if (length <= 0) break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->mask & IN_Q_OVERFLOW) overflowed = true;
            if (event->wd >= 0) changes[event->wd] |= event->mask;
            if (event->mask & IN_IGNORED) gone.push_back(event->wd);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    dispatch(changes, gone, overflowed);
}

void InotifyMonitor::dispatch(const std::map<int, std::uint32_t>& changes, const std::vector<int>& gone,
                              bool overflowed) {
    std::lock_guard lock(mutex_);
    for (const auto& [wd, watchers] : watches_) {
        auto change = changes.find(wd);
        FolderEventMask events = change == changes.end() ? 0 : folderEvents(change->second);
        // Lost events: whatever the folder holds now may differ.
        if (overflowed) events |= kFolderEventWrite;
        if (events == 0) continue;
        for (HostFolderWatch* watch : watchers) watch->report(events);
    }
    for (const int wd : gone) {
        auto found = watches_.find(wd);
        if (found == watches_.end()) continue;
        for (HostFolderWatch* watch : found->second) watch->forget();
        watches_.erase(found);
    }
}

HostBackgroundWork::HostBackgroundWork(RunLoop& loop) : loop_(loop) {}

HostBackgroundWork::~HostBackgroundWork() {
    if (monitor_) monitor_->stop();
}

Ref<SerialQueue> HostBackgroundWork::makeSerialQueue() { return std::make_shared<HostSerialQueue>(); }

Ref<FolderWatch> HostBackgroundWork::makeFolderWatch(int descriptor, FolderEventMask mask, Ref<SerialQueue> queue) {
    if (descriptor < 0 || !queue) return nullptr;
    if (!monitor_) monitor_ = std::make_shared<InotifyMonitor>(loop_);
    auto watch = std::make_shared<HostFolderWatch>(monitor_, descriptor, mask, std::move(queue));
    if (!watch->start()) return nullptr;
    return watch;
}

}  // namespace platform::host
