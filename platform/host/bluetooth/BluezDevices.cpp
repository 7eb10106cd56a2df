/*
 * Keeps a copy of the Bluetooth daemon's paired devices, read from its GetManagedObjects answer
 * and read again when it signals that objects or device properties changed. make checks that the
 * daemon owns its name on the system bus, subscribes to its signals, and then reads the list once
 * while waiting. Later reads are sent without waiting; their answers reach the object through a
 * weak pointer to its self_ cell, so an answer that comes after the object is gone is dropped. The
 * parser walks the nested a{oa{sa{sv}}} answer and gives nullopt as soon as any level cannot be
 * read.
 */
#include "platform/host/bluetooth/BluezDevices.h"

#include <cstring>
#include <string>

#include "platform/host/dbus/BusCalls.h"
#include "platform/host/dbus/RereadOnChange.h"

namespace platform::host {

namespace {

constexpr const char* kBluezService = "org.bluez";
constexpr const char* kDevice = "org.bluez.Device1";
constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";

struct DeviceFacts {
    bool paired = false;
    bool connected = false;
    std::string alias;
    std::string address;
};

// One device's properties; the message stands at its "a{sv}".
bool readDevice(sd_bus_message* m, DeviceFacts& device) {
    // The message must stand at the a{sv} of a Device1 interface, and it is past that a{sv} on
    // success. Any failed read returns false at once.
    if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return false;
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* name = nullptr;
        if (sd_bus_message_read(m, "s", &name) < 0 || !name) return false;
        int read = 0;
        // Only these four properties are read; every other value is skipped as a whole variant, so
        // the loop stays aligned on the dictionary entries.
        if (!std::strcmp(name, "Paired") || !std::strcmp(name, "Connected")) {
            int flag = 0;
            // "Paired" and "Connected" differ in their first letter, which picks the field below.
            // A variant holding anything but a boolean makes the read negative, and the whole
            // parse fails.
            read = sd_bus_message_read(m, "v", "b", &flag);
            (name[0] == 'P' ? device.paired : device.connected) = flag != 0;
        } else if (!std::strcmp(name, "Alias") || !std::strcmp(name, "Address")) {
            const char* text = nullptr;
            // "Alias" and "Address" differ in their second letter ('l' against 'd'), which picks
            // the field below; a null string is stored as empty.
            read = sd_bus_message_read(m, "v", "s", &text);
            (name[1] == 'l' ? device.alias : device.address) = text ? text : "";
        } else {
            read = sd_bus_message_skip(m, "v");
        }
        // Each dictionary entry is left before the next one is entered; a failure to leave ends
        // the parse.
        if (read < 0 || sd_bus_message_exit_container(m) < 0) return false;
    }
    return sd_bus_message_exit_container(m) >= 0;
}

}  // namespace

// Each object path holds an array of interfaces, each with its properties. Objects without Device1
// add nothing, and any unreadable level gives nullopt rather than a partial list.
std::optional<std::vector<system::PairedBluetoothDevice>> BluezDevices::fromManagedObjects(sd_bus_message* m) {
    std::vector<system::PairedBluetoothDevice> devices;
    if (sd_bus_message_enter_container(m, 'a', "{oa{sa{sv}}}") < 0) return std::nullopt;
    while (sd_bus_message_enter_container(m, 'e', "oa{sa{sv}}") > 0) {
        const char* path = nullptr;
        if (sd_bus_message_read(m, "o", &path) < 0 || sd_bus_message_enter_container(m, 'a', "{sa{sv}}") < 0) {
            return std::nullopt;
        }
        while (sd_bus_message_enter_container(m, 'e', "sa{sv}") > 0) {
            const char* interface = nullptr;
            if (sd_bus_message_read(m, "s", &interface) < 0 || !interface) return std::nullopt;
            if (!std::strcmp(interface, kDevice)) {
                DeviceFacts device;
                if (!readDevice(m, device)) return std::nullopt;
                // Devices the daemon knows but that are not paired are left out; the shown name
                // falls back to the address when the alias is empty.
                if (device.paired) {
                    devices.push_back({device.alias.empty() ? device.address : device.alias, device.connected});
                }
            } else if (sd_bus_message_skip(m, "a{sv}") < 0) {
                return std::nullopt;
            }
            if (sd_bus_message_exit_container(m) < 0) return std::nullopt;
        }
        // Two exits: the object's interface array first, then the object's dictionary entry.
        if (sd_bus_message_exit_container(m) < 0 || sd_bus_message_exit_container(m) < 0) return std::nullopt;
    }
    if (sd_bus_message_exit_container(m) < 0) return std::nullopt;
    return devices;
}

std::unique_ptr<BluezDevices> BluezDevices::make(dbus::BusConnections& bus) {
    using Devices = std::vector<system::PairedBluetoothDevice>;
    // The lambda is static and captures nothing, so both the first read, which waits, and the
    // later reads, which do not, can use it. A failed reply gives nullopt.
    static constexpr auto listed = [](const dbus::Reply& reply) -> std::optional<Devices> {
        if (!reply) return std::nullopt;
        return fromManagedObjects(reply.message.get());
    };
    const dbus::MethodCall list{kBluezService, "/", kObjectManager, "GetManagedObjects", {}};
    // The daemon is checked before anything is made or subscribed, so a machine without it gets
    // null and leaves no matches behind.
    if (!dbus::hasOwner(bus, dbus::BusKind::System, kBluezService)) return nullptr;
    std::unique_ptr<BluezDevices> devices(new BluezDevices);
    // Only the weak pointer goes into the callbacks; the shared cell dies with the object, and
    // lock() then gives null.
    std::weak_ptr<BluezDevices*> self = devices->self_;
    // The list is asked for without waiting; the last one stands until an
    // answer can be read.
    auto reread = dbus::rereadOnChange([&bus, self, list](std::function<void()> done) {
        bus.send<std::optional<Devices>>(dbus::BusKind::System, list, listed,
                                         [self, done](std::optional<Devices> answer) {
                                             auto devices = self.lock();
                                             // Only a readable answer that differs from the kept
                                             // list replaces it and calls changed(); a failed read
                                             // keeps the old list.
                                             if (answer && devices && *answer != (*devices)->devices_) {
                                                 (*devices)->devices_ = std::move(*answer);
                                                 (*devices)->changed();
                                             }
                                             done();
                                         });
    });
    const auto onSignal = [reread](sd_bus_message*) { reread(); };
    // Watched before the first read, so that no change falls between the two.
    bus.subscribe(dbus::BusKind::System, kBluezService, "", kObjectManager, "InterfacesAdded", onSignal);
    bus.subscribe(dbus::BusKind::System, kBluezService, "", kObjectManager, "InterfacesRemoved", onSignal);
    // The first argument of PropertiesChanged is the interface's name; only Device1 changes
    // trigger a read, so changes on other interfaces are ignored.
    bus.subscribe(dbus::BusKind::System, kBluezService, "", "org.freedesktop.DBus.Properties", "PropertiesChanged",
                  [reread](sd_bus_message* signal) {
                      const char* interface = nullptr;
                      if (sd_bus_message_read(signal, "s", &interface) >= 0 && interface &&
                          !std::strcmp(interface, kDevice)) {
                          reread();
                      }
                  });
    // This first read waits for its answer; an unreadable answer leaves the list empty, so
    // pairedDevices() gives an empty list rather than nullopt.
    devices->devices_ = bus.call<Devices>(dbus::BusKind::System, [&list](sd_bus* connection) {
                               return listed(dbus::callNow(connection, list));
                           }).value_or(Devices{});
    return devices;
}

}  // namespace platform::host
