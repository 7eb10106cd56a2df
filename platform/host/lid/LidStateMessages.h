#pragma once

#include "platform/system/LidMessages.h"
#include "platform/system/LidState.h"

namespace platform::host {

// The lid messages on a machine whose lid is read through a lid state: every
// change of the lid becomes a clamshell message, so the lid listener needs no
// second source of its own.
class LidStateMessages : public system::LidMessages {
public:
    explicit LidStateMessages(system::LidState& lid) : lid_(lid) {}

    bool subscribe(Handler handler) override;

private:
    system::LidState& lid_;
};

}  // namespace platform::host
