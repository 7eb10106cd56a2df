#pragma once

#include <filesystem>

namespace platform {
struct Platform;
}

namespace platform::host {

// Fills the system services of a platform whose log and run loop are set up:
// the Linux forms where this machine has the facts below root, the simulated
// forms with their neutral answers where it has not (each such fallback is
// said once in the log). Power assertions and the closed-display switch are
// in-process stand-ins on this host.
void installHostSystemServices(Platform& platform, const std::filesystem::path& root = "/");

}  // namespace platform::host
