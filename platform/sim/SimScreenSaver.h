#pragma once

#include "platform/sim/CallRecord.h"
#include "platform/system/ScreenSaver.h"

namespace platform::sim {

// A screen saver that records each start; it accepts them unless told not to.
class SimScreenSaver : public system::ScreenSaver {
public:
    bool start() override {
        record_.note("start");
        return accepts_;
    }

    void setAccepts(bool accepts) { accepts_ = accepts; }
    const CallRecord& record() const { return record_; }

private:
    bool accepts_ = true;
    CallRecord record_;
};

}  // namespace platform::sim
