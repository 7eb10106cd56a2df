#pragma once

#include "platform/system/FollowedMountWatch.h"

namespace platform::sim {

// Records whether the program follows the mount table; the notices of a
// volume coming or going are the tests' to post.
class SimMountWatch : public system::FollowedMountWatch {
public:
    void follow(bool wanted) override { following_ = wanted; }
    bool isWatching() const override { return following_; }

private:
    bool following_ = false;
};

}  // namespace platform::sim
