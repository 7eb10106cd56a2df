#pragma once

#include <memory>

#include "platform/Platform.h"

namespace platform::host {

namespace dbus {
class BusConnections;
}
class DesktopAppearance;

// The platform of the running Linux machine: real time, the log on standard
// error, real processes, the user's XDG folders, and the Linux forms of the
// system services (neutral ones where this machine lacks the facility).
std::unique_ptr<Platform> makeHostPlatform();

// The shut-down runs in one direction: once the main loop has run for the
// last time, and before anything that the buses deliver to goes, what the
// desktop still owes is awaited (the numbers of notifications on their way,
// so that they leave its list) and then nothing the buses bring is handled
// any more; what is sent still goes out. The platform's end does this itself
// when it has not been done.
void endDelivery(Platform& platform);
// The same for a program that ends at once, without taking the platform down
// (its X display gone: the end of what holds the toolkit would use it); what
// the buses still hold to send is sent before it returns.
void endDeliveryBeforeExit(Platform& platform);

// The bus connections of a platform made by makeHostPlatform(); nullptr for another.
dbus::BusConnections* hostBusConnections(Platform& platform);
// The desktop's look it follows; nullptr for another platform.
DesktopAppearance* hostAppearance(Platform& platform);

}  // namespace platform::host
