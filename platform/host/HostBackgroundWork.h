#pragma once

#include <memory>

#include "platform/foundation/BackgroundWork.h"

namespace platform {
class RunLoop;
}

namespace platform::host {

class InotifyMonitor;

// Serial queues on threads of their own, and folder watches by inotify: the
// main loop watches one inotify descriptor for every watch and hands its
// events to the watches' queues. That watch starts with the first folder
// watch and ends when this goes; a queue's thread runs what is still queued
// and is joined when the queue goes.
//
// inotify tells of a deleted folder only once the folder is freed, which for a
// folder held open is after its descriptor is closed; the removal of its
// entries, which must come first, is reported as it happens.
class HostBackgroundWork : public BackgroundWork {
public:
    explicit HostBackgroundWork(RunLoop& loop);
    ~HostBackgroundWork() override;

    Ref<SerialQueue> makeSerialQueue() override;
    // Null when inotify is not available or refuses the folder.
    Ref<FolderWatch> makeFolderWatch(int descriptor, FolderEventMask mask, Ref<SerialQueue> queue) override;

private:
    RunLoop& loop_;
    std::shared_ptr<InotifyMonitor> monitor_;
};

}  // namespace platform::host
