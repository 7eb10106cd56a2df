/*
 * Holds a folder watch's handlers and its resumed and cancelled flags under one mutex. A form's
 * subclass calls deliver() as changes arrive, and events pass on, through the serial queue, only
 * between resume() and cancel(). cancel() drops the event handler, ends the form's watching and
 * queues the cancel handler once.
 */
#include "platform/foundation/FolderWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace platform {

int openFolderForWatching(const std::filesystem::path& folder) {
    // O_DIRECTORY makes the call fail with -1 when the path is not a folder.
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void closeFolderDescriptor(int descriptor) {
    if (descriptor >= 0) ::close(descriptor);
}

FolderWatch::FolderWatch(int descriptor, FolderEventMask mask, Ref<SerialQueue> queue)
    : descriptor_(descriptor), mask_(mask), queue_(std::move(queue)) {}

void FolderWatch::setEventHandler(EventHandler handler) {
    std::lock_guard lock(mutex_);
    eventHandler_ = std::move(handler);
}

void FolderWatch::setCancelHandler(CancelHandler handler) {
    std::lock_guard lock(mutex_);
    cancelHandler_ = std::move(handler);
}

void FolderWatch::resume() {
    std::lock_guard lock(mutex_);
    resumed_ = true;
}

bool FolderWatch::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

void FolderWatch::cancel() {
    CancelHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        cancelled_ = true;
        // The handler is moved out under the lock, so a repeated cancel() never queues it again.
        // stopWatching() and the queueing happen after the lock is released, so a form's ending
        // may call back into the watch without deadlocking on the mutex.
        handler = std::move(cancelHandler_);
        eventHandler_ = nullptr;
    }
    stopWatching();
    if (handler && queue_) queue_->async(std::move(handler));
}

void FolderWatch::deliver(FolderEventMask events) {
    std::lock_guard lock(mutex_);
    const FolderEventMask wanted = events & mask_;
    if (wanted == 0 || !resumed_ || cancelled_ || !eventHandler_ || !queue_) return;
    // The handler goes by value: a queued call never reaches back into the watch.
    queue_->async([handler = eventHandler_, wanted] { handler(wanted); });
}

}  // namespace platform
