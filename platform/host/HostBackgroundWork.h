#pragma once

#include <memory>

#include "platform/foundation/BackgroundWork.h"

namespace platform::host {

class InotifyMonitor;

// Serial queues on threads of their own, and folder watches by inotify: one
// thread reads the events of every watch and hands them to the watches'
// queues. That thread starts with the first watch and is stopped and joined
// when this goes; a queue's thread runs what is still queued and is joined
// when the queue goes.
//
// inotify tells of a deleted folder only once the folder is freed, which for a
// folder held open is after its descriptor is closed; the removal of its
// entries, which must come first, is reported as it happens.
class HostBackgroundWork : public BackgroundWork {
public:
    HostBackgroundWork();
    ~HostBackgroundWork() override;

    Ref<SerialQueue> makeSerialQueue() override;
    // Null when inotify is not available or refuses the folder.
    Ref<FolderWatch> makeFolderWatch(int descriptor, FolderEventMask mask, Ref<SerialQueue> queue) override;

private:
    std::shared_ptr<InotifyMonitor> monitor_;
};

}  // namespace platform::host
