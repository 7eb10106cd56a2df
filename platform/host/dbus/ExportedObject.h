#pragma once

#include <systemd/sd-bus.h>

#include <memory>

namespace platform::host::dbus {

class BusConnections;

// One of our objects on the session bus: its interface's vtable at its path,
// with the name taken for it when one is given, put there at once (the start
// may call synchronously). Dropped, it gives the name back and frees the
// object's slot, also after the bus went away (the slot holds the closed
// connection).
class ExportedObject {
public:
    struct Place {
        const char* path;
        const char* interface;
        const sd_bus_vtable* vtable;
        const char* name = nullptr;  // nullptr: no name of its own
    };

    // Null when the session bus does not answer or the object or the name
    // cannot be had. The vtable's handlers get userdata.
    static std::unique_ptr<ExportedObject> make(BusConnections& bus, const Place& place, void* userdata);
    ~ExportedObject();
    ExportedObject(const ExportedObject&) = delete;
    ExportedObject& operator=(const ExportedObject&) = delete;

private:
    ExportedObject(BusConnections& bus, sd_bus_slot* slot, const char* name)
        : bus_(bus), slot_(slot), name_(name) {}

    BusConnections& bus_;
    sd_bus_slot* slot_;
    const char* name_;
};

}  // namespace platform::host::dbus
