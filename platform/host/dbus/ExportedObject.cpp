#include "platform/host/dbus/ExportedObject.h"

#include <optional>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/BusConnections.h"

namespace platform::host::dbus {

int ExportedObject::nameAcquired(sd_bus_message* signal, void* userdata, sd_bus_error*) {
    auto* object = static_cast<ExportedObject*>(userdata);
    const char* name = nullptr;
    if (sd_bus_message_read(signal, "s", &name) < 0 || name == nullptr || std::string(name) != object->name_) return 0;
    if (object->waitingForName_) {
        object->bus_.log().write(std::string("Korvane holds the bus name ") + object->name_ +
                                 " now: scripts and a second start reach it");
    }
    object->waitingForName_ = false;
    return 0;
}

std::unique_ptr<ExportedObject> ExportedObject::make(BusConnections& bus, const Place& place, void* userdata) {
    std::unique_ptr<ExportedObject> object(new ExportedObject(bus, place.name));
    const auto exported = bus.call<bool>(BusKind::Session, [&](sd_bus* connection) -> std::optional<bool> {
        if (sd_bus_add_object_vtable(connection, &object->slot_, place.path, place.interface, place.vtable, userdata) < 0) {
            return false;
        }
        if (place.name == nullptr) return true;
        // Asked for before the name, so that no hand-over goes unheard.
        const std::string rule = std::string("type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                                             "member='NameAcquired',arg0='") +
                                 place.name + "'";
        if (sd_bus_add_match_async(connection, &object->acquired_, rule.c_str(), nameAcquired, matchInstalled,
                                   object.get()) < 0) {
            return false;
        }
        // Queued, never refused: a program that holds the name first (left
        // over, or squatting on it) keeps it only until it lets it go.
        const int requested = sd_bus_request_name(connection, place.name, SD_BUS_NAME_QUEUE);
        if (requested < 0) return false;
        object->waitingForName_ = requested == 0;
        return true;
    });
    if (!exported || !*exported) return nullptr;
    if (object->waitingForName_) {
        bus.log().write(std::string("Another program holds the bus name ") + place.name +
                        ": until it lets it go, scripts and a second start reach that program, not Korvane; "
                        "Korvane takes the name then");
    }
    return object;
}

ExportedObject::~ExportedObject() {
    if (name_ != nullptr) {
        bus_.run(BusKind::Session, [name = name_](sd_bus* connection) { sd_bus_release_name(connection, name); });
    }
    sd_bus_slot_unref(acquired_);
    sd_bus_slot_unref(slot_);
}

}  // namespace platform::host::dbus
