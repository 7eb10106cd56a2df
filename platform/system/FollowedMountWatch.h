#pragma once

#include "platform/system/MountWatch.h"

namespace platform::system {

// A mount watch that follows the machine's mount table only while asked:
// every change of the table wakes a watcher and costs a reading of the whole
// table. Asked again, it first tells what changed while it did not follow.
class FollowedMountWatch : public MountWatch {
public:
    virtual void follow(bool wanted) = 0;
};

// Asks the platform's watch, where it is one that can be asked, to follow the
// table or not.
inline void followMountTable(MountWatch* watch, bool wanted) {
    if (auto* followed = dynamic_cast<FollowedMountWatch*>(watch)) followed->follow(wanted);
}

}  // namespace platform::system
