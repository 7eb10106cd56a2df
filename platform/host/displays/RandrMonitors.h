#pragma once

#include <optional>

#include "platform/host/displays/ConnectorDisplays.h"

namespace platform::host {

// A reader of the X display's monitors (the resize-and-rotate extension,
// version 1.5 or later), the primary one first: each monitor's outputs, its
// place and size, built in by its first output's name, mirrored when it shows
// several outputs or shares its place with another monitor. The reader keeps
// a display connection of its own, for the main thread. Nullopt without an X
// display or without the extension.
std::optional<ConnectorDisplays::Reader> openRandrMonitors();

}  // namespace platform::host
