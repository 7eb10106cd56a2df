#pragma once

namespace platform::system {

// Tells the workspace when a volume is mounted or unmounted in the volumes
// folder (its did-mount and did-unmount notifications, with the mount point
// as "path"). The host watches the kernel's mount table; the simulated host
// has no watch of its own: tests post the workspace notices themselves.
class MountWatch {
public:
    virtual ~MountWatch() = default;
    virtual bool isWatching() const = 0;
};

}  // namespace platform::system
