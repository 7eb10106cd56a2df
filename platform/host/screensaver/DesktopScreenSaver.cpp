/*
 * Finds the desktop's screen saver by calling GetActive on GNOME's service, then the freedesktop
 * one, and keeps the first that answers. Its ActiveChanged signal is turned into start or stop
 * notifications posted from the main loop onto the distributed centre. start asks the saver to
 * activate by sending SetActive(true) without waiting.
 */
#include "platform/host/screensaver/DesktopScreenSaver.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusCalls.h"

namespace platform::host {

std::unique_ptr<DesktopScreenSaver> DesktopScreenSaver::make(dbus::BusConnections& bus, NotificationCenter& distributed) {
    struct Candidate {
        const char* service;
        const char* path;
    };
    for (const Candidate candidate : {Candidate{"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"},
                                      Candidate{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"}}) {
        // Asked without starting it: where a desktop's screen saver is
        // installed but that desktop does not run, the bus would start it and
        // the launch wait for an answer that never comes.
        const dbus::MethodCall getActive{candidate.service, candidate.path, candidate.service, "GetActive",
                                         [](sd_bus_message* call) { return sd_bus_message_set_auto_start(call, 0); }};
        // Only whether callNow got an answer matters, not the active state; without a session bus
        // call yields nothing and value_or turns it into false.
        const bool answers = bus.call<bool>(dbus::BusKind::Session, [&getActive](sd_bus* connection) {
                                    return std::optional<bool>(static_cast<bool>(dbus::callNow(connection, getActive)));
                                }).value_or(false);
        if (!answers) continue;
        std::unique_ptr<DesktopScreenSaver> saver(new DesktopScreenSaver(bus, candidate.service, candidate.path));
        RunLoop& loop = bus.mainLoop();
        // loop and distributed are captured by reference, so both must outlive this subscription;
        // the notification is handed to the main loop instead of being posted from inside the
        // handler.
        bus.subscribe(dbus::BusKind::Session, candidate.service, candidate.path, candidate.service, "ActiveChanged",
                      [&loop, &distributed](sd_bus_message* signal) {
                          int active = 0;
                          // A signal whose argument cannot be read as a boolean is ignored.
                          if (sd_bus_message_read(signal, "b", &active) < 0) return;
                          loop.post([&distributed, active] {
                              distributed.post(std::string(active ? system::kScreenSaverDidStartNotification
                                                                  : system::kScreenSaverDidStopNotification));
                          });
                      });
        return saver;
    }
    return nullptr;
}

DesktopScreenSaver::~DesktopScreenSaver() = default;

// Fails at once without a session bus; otherwise true means the call was sent, not that the screen
// saver started.
bool DesktopScreenSaver::start() {
    if (!bus_.connected(dbus::BusKind::Session)) return false;
    bus_.send(dbus::BusKind::Session, {service_, path_, service_, "SetActive", [](sd_bus_message* message) {
                                           return sd_bus_message_append(message, "b", 1);
                                       }});
    return true;
}

}  // namespace platform::host
