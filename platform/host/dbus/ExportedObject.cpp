/*
 * Puts a vtable object, and optionally a well-known name, on the session bus through a blocking
 * call to the bus thread, and repeats that whenever the session bus is connected again.
 * exportObject() first lets go of the slots an earlier connection held. It then adds the vtable,
 * asks for NameAcquired signals and requests the name with queuing, and records whether another
 * program still holds the name. nameAcquired() clears that flag when the bus hands the name over.
 * The destructor resets the reconnect registration first, then gives the name back and releases
 * both slots.
 */
#include "platform/host/dbus/ExportedObject.h"

#include <optional>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/BusConnections.h"

namespace platform::host::dbus {

// Only a NameAcquired signal that names our own name counts; unreadable ones and others are
// ignored. The log line appears only after waiting in the queue, not when the name was granted at
// once.
int ExportedObject::nameAcquired(sd_bus_message* signal, void* userdata, sd_bus_error*) {
    auto* object = static_cast<ExportedObject*>(userdata);
    const char* name = nullptr;
    if (sd_bus_message_read(signal, "s", &name) < 0 || name == nullptr || std::string(name) != object->place_.name) return 0;
    if (object->waitingForName_) {
        object->bus_.log().write(std::string("Korvane holds the bus name ") + object->place_.name +
                                 " now: scripts and a second start reach it");
    }
    object->waitingForName_ = false;
    return 0;
}

std::unique_ptr<ExportedObject> ExportedObject::make(BusConnections& bus, const Place& place, void* userdata) {
    std::unique_ptr<ExportedObject> object(new ExportedObject(bus, place, userdata));
    // When the first export fails, the result is null and nothing is registered for reconnection.
    if (!object->exportObject()) return nullptr;
    // What the bus held for the old connection went with it.
    object->reconnected_ = bus.whenConnectedAgain(BusKind::Session, [object = object.get()] {
        if (!object->exportObject()) {
            object->bus_.log().write(std::string("Korvane's object ") + object->place_.path +
                                     " could not be put on the session bus again");
        }
    });
    return object;
}

bool ExportedObject::exportObject() {
    // sd_bus_slot_unref returns null, so each field is cleared. Unref of a null slot does nothing,
    // which covers the first export.
    acquired_ = sd_bus_slot_unref(acquired_);
    slot_ = sd_bus_slot_unref(slot_);
    const auto exported = bus_.call<bool>(BusKind::Session, [this](sd_bus* connection) -> std::optional<bool> {
        if (sd_bus_add_object_vtable(connection, &slot_, place_.path, place_.interface, place_.vtable, userdata_) < 0) {
            return false;
        }
        if (place_.name == nullptr) return true;
        // Asked for before the name, so that no hand-over goes unheard.
        const std::string rule = std::string("type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                                             "member='NameAcquired',arg0='") +
                                 place_.name + "'";
        // The match is added before the request, so the NameAcquired signal that follows a grant,
        // now or after a hand-over, is not missed.
        if (sd_bus_add_match_async(connection, &acquired_, rule.c_str(), nameAcquired, matchInstalled, this) < 0) {
            return false;
        }
        // Queued, never refused: a program that holds the name first (left
        // over, or squatting on it) keeps it only until it lets it go.
        const int requested = sd_bus_request_name(connection, place_.name, SD_BUS_NAME_QUEUE);
        if (requested < 0) return false;
        // With SD_BUS_NAME_QUEUE, a result of 0 means we were queued behind the current owner, and
        // a positive one means the name is ours.
        waitingForName_ = requested == 0;
        return true;
    });
    if (!exported || !*exported) return false;
    if (waitingForName_) {
        bus_.log().write(std::string("Another program holds the bus name ") + place_.name +
                         ": until it lets it go, scripts and a second start reach that program, not Korvane; "
                         "Korvane takes the name then");
    }
    return true;
}

ExportedObject::~ExportedObject() {
    reconnected_.reset();
    if (place_.name != nullptr) {
        // The release runs on the bus thread through run(). It captures only the name's pointer,
        // not this object.
        bus_.run(BusKind::Session, [name = place_.name](sd_bus* connection) { sd_bus_release_name(connection, name); });
    }
    sd_bus_slot_unref(acquired_);
    sd_bus_slot_unref(slot_);
}

}  // namespace platform::host::dbus
