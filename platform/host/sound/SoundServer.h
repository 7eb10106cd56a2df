#pragma once

namespace platform::host {

// Whether a sound server can be reached for this user: PULSE_SERVER names
// one, or the user's runtime folder holds the server's socket.
bool soundServerPresent();

}  // namespace platform::host
