#include "platform/host/dbus/ExportedObject.h"

#include <optional>

#include "platform/host/dbus/BusConnections.h"

namespace platform::host::dbus {

std::unique_ptr<ExportedObject> ExportedObject::make(BusConnections& bus, const Place& place, void* userdata) {
    sd_bus_slot* slot = nullptr;
    const auto exported = bus.call<bool>(BusKind::Session, [&](sd_bus* connection) -> std::optional<bool> {
        if (sd_bus_add_object_vtable(connection, &slot, place.path, place.interface, place.vtable, userdata) < 0) {
            return false;
        }
        if (place.name != nullptr && sd_bus_request_name(connection, place.name, 0) < 0) {
            slot = sd_bus_slot_unref(slot);
            return false;
        }
        return true;
    });
    if (!exported || !*exported) return nullptr;
    return std::unique_ptr<ExportedObject>(new ExportedObject(bus, slot, place.name));
}

ExportedObject::~ExportedObject() {
    if (name_ != nullptr) {
        bus_.run(BusKind::Session, [name = name_](sd_bus* connection) { sd_bus_release_name(connection, name); });
    }
    sd_bus_slot_unref(slot_);
}

}  // namespace platform::host::dbus
