#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform::host::dbus {

class BusConnections;

// The desktop portal hands its sessions to the desktop's own back ends
// (org.freedesktop.impl.portal.desktop.*), and says nothing when one of them
// stops: a session it made there goes with it. Finds the back ends that run
// now and offer the interface (from their introspection: a back end is never
// started by the question), and follows their names. left runs on the main
// thread, with the back end's name, each time one of them stops or changes
// hands, for as long as the returned token lives.
std::shared_ptr<void> followPortalBackEnds(BusConnections& bus, const char* implInterface,
                                           std::function<void(const std::string& name)> left);

}  // namespace platform::host::dbus
