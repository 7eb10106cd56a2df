#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>

#include "platform/foundation/Object.h"
#include "platform/foundation/SerialQueue.h"

namespace platform {

// What happened to a watched folder; a mask is an OR of these.
using FolderEventMask = std::uint32_t;
inline constexpr FolderEventMask kFolderEventDelete = 0x1;  // the folder itself was deleted
inline constexpr FolderEventMask kFolderEventWrite = 0x2;   // an entry was added, removed or renamed
inline constexpr FolderEventMask kFolderEventExtend = 0x4;  // the folder grew (an entry was added)
inline constexpr FolderEventMask kFolderEventRename = 0x20;  // the folder itself was renamed or moved
inline constexpr FolderEventMask kFolderEventRevoke = 0x40;  // the folder's file system went away

// Opens a folder read-only for watching (the descriptor is not inherited by
// child processes); -1 when it cannot be opened or is no folder.
int openFolderForWatching(const std::filesystem::path& folder);
// Closes a descriptor from openFolderForWatching; -1 is ignored.
void closeFolderDescriptor(int descriptor);

// A watch of the folder open on a descriptor. Events in the mask reach the
// event handler on the watch's serial queue, after resume() and until
// cancel(); events that come close together may arrive as one call with their
// bits together. cancel() queues the cancel handler once, after any event
// already queued; that is where the owner closes the descriptor, which the
// watch never does. Handlers are set before resume().
//
// The platform's BackgroundWork makes the watches; its host and simulated
// forms differ only in how they learn of changes.
class FolderWatch {
public:
    using EventHandler = std::function<void(FolderEventMask events)>;
    using CancelHandler = std::function<void()>;

    FolderWatch(int descriptor, FolderEventMask mask, Ref<SerialQueue> queue);
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    virtual ~FolderWatch() = default;

    int descriptor() const { return descriptor_; }
    FolderEventMask eventMask() const { return mask_; }

    void setEventHandler(EventHandler handler);
    void setCancelHandler(CancelHandler handler);
    // Starts the delivery of events (once; a second call does nothing).
    void resume();
    // Stops the delivery for good and queues the cancel handler (once).
    void cancel();
    bool isCancelled() const;

protected:
    // Queues the event handler with the events of the mask; nothing when none
    // of them is in the mask, before resume() or after cancel(). Any thread.
    void deliver(FolderEventMask events);
    // The form's own ending: no more changes are looked for. Called once by cancel().
    virtual void stopWatching() {}

private:
    const int descriptor_;
    const FolderEventMask mask_;
    const Ref<SerialQueue> queue_;
    mutable std::mutex mutex_;
    EventHandler eventHandler_;
    CancelHandler cancelHandler_;
    bool resumed_ = false;
    bool cancelled_ = false;
};

}  // namespace platform
