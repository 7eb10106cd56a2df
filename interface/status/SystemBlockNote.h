#pragma once

#include <string>

class StatusMenu;

namespace platform {
struct Platform;
}

// While the system withholds its block on idle sleep a session runs but the
// machine may still sleep: the session's details and the icon's tooltip say
// so in this note; "" while the block is granted (or nothing asks for one).
std::string systemBlockNote(platform::Platform& platform);
// The grant changed: the details and the tooltip are made again.
void showSystemBlockGrant(StatusMenu& status);
