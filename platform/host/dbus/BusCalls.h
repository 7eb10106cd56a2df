#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host/dbus/BusConnections.h"

// Small helpers for work posted to the bus.
namespace platform::host::dbus {

// Calls the method with arguments of the sd-bus signature types.
Reply callMethod(sd_bus* bus, const char* destination, const char* path, const char* interface, const char* member,
                 const char* types = nullptr, ...);

// Sends the call and waits for its answer.
Reply callNow(sd_bus* bus, const MethodCall& call);

// The file descriptor at the reply's current position, duplicated so that
// it outlives the message and is closed on exec; -1 when there is none.
int takeFileDescriptor(sd_bus_message* reply);

// The answer to a match added without waiting. Without it sd-bus closes the
// whole connection when that answer is an error, or is read after the call's
// time-out (a main thread busy for longer, as at the start): the match is most
// likely in place anyway, and the bus is worth more than one signal.
int matchInstalled(sd_bus_message* answer, void* userdata, sd_bus_error* error);

// Whether the caller of a method runs as the user this program runs as.
bool callerIsThisUser(sd_bus_message* call);

// Whether the service has an owner on that bus now; false without the bus.
bool hasOwner(BusConnections& bus, BusKind kind, const char* name);

// Whether the bus starts the service when it is called (its service file is
// installed); false without the bus.
bool isActivatable(BusConnections& bus, BusKind kind, const char* name);

// For a PropertiesChanged signal of the interface: the new value of the
// boolean property when the signal carries it.
std::optional<bool> changedBoolProperty(sd_bus_message* signal, const char* interface, const char* property);

// In the answer to Properties.GetAll: the value of the property when the
// answer carries it with that type.
std::optional<bool> boolProperty(sd_bus_message* all, const char* property);
std::optional<std::uint64_t> uint64Property(sd_bus_message* all, const char* property);

}  // namespace platform::host::dbus
