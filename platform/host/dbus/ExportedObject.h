#pragma once

#include <systemd/sd-bus.h>

#include <memory>

namespace platform::host::dbus {

class BusConnections;

// One of our objects on the session bus: its interface's vtable at its path,
// with the name taken for it when one is given, put there at once (the start
// may call synchronously). A name another program holds is queued for: the
// bus hands it over when that program lets it go, which the log says, as it
// says that meanwhile callers of the name reach the other program. Dropped,
// it gives the name back (or leaves the queue) and frees the object's slot,
// also after the bus went away (the slot holds the closed connection). A
// session bus connected to again after our connection ended gets the object
// and the name again.
class ExportedObject {
public:
    struct Place {
        const char* path;
        const char* interface;
        const sd_bus_vtable* vtable;
        const char* name = nullptr;  // nullptr: no name of its own
    };

    // Null when the session bus does not answer or the object cannot be put
    // there or the name cannot be asked for. The vtable's handlers get userdata.
    static std::unique_ptr<ExportedObject> make(BusConnections& bus, const Place& place, void* userdata);
    ~ExportedObject();
    ExportedObject(const ExportedObject&) = delete;
    ExportedObject& operator=(const ExportedObject&) = delete;

private:
    ExportedObject(BusConnections& bus, const Place& place, void* userdata)
        : bus_(bus), place_(place), userdata_(userdata) {}
    static int nameAcquired(sd_bus_message* signal, void* userdata, sd_bus_error*);
    // Puts the object and its name on the session bus's connection now, in
    // place of what an earlier connection held; false when it cannot.
    bool exportObject();

    BusConnections& bus_;
    Place place_;
    void* userdata_;
    sd_bus_slot* slot_ = nullptr;
    sd_bus_slot* acquired_ = nullptr;  // the bus's word that the name is ours
    bool waitingForName_ = false;
    std::shared_ptr<void> reconnected_;
};

}  // namespace platform::host::dbus
