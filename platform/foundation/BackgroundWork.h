#pragma once

#include "platform/foundation/FolderWatch.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/SerialQueue.h"

namespace platform {

// Serial queues and folder watches: the work the application does off the
// main thread. The host form runs each queue on a thread of its own and
// watches folders with inotify; the simulated form runs queued tasks only when
// a test drains them. Either form stops its threads when it goes, and a
// queue's thread ends when the queue goes.
class BackgroundWork {
public:
    BackgroundWork() = default;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
    virtual ~BackgroundWork() = default;

    // A new queue with nothing in it.
    virtual Ref<SerialQueue> makeSerialQueue() = 0;
    // A watch, not yet resumed, of the folder open on the descriptor (see
    // openFolderForWatching), for the events of the mask, handled on the queue.
    // Null when the folder cannot be watched; the descriptor stays the caller's.
    virtual Ref<FolderWatch> makeFolderWatch(int descriptor, FolderEventMask mask, Ref<SerialQueue> queue) = 0;
};

}  // namespace platform
