#pragma once

#include <systemd/sd-bus.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace platform::host::dbus {

// Who holds a name on a bus, asked of the bus itself: a caller that trusts an
// answer sent to the name would trust whichever program took it first. The
// call then goes to the owner's own connection (a unique name is never used
// again), so the name cannot change hands between the check and the call.
// Only sd-bus is needed: korvane-ctl uses it too.
struct NameOwner {
    enum class Kind {
        ThisUser,   // connection: the owner's unique name
        Nobody,     // the name has no owner
        OtherUser,  // user: the owner's user id
        Unknown,    // problem: why the bus could not say; timedOut when it did not answer
    };
    Kind kind = Kind::Unknown;
    std::string connection;
    uid_t user = 0;
    std::string problem;
    bool timedOut = false;
};

// timeout in microseconds; 0 for the bus's own.
NameOwner ownerOf(sd_bus* bus, const char* name, std::uint64_t timeout);

}  // namespace platform::host::dbus
