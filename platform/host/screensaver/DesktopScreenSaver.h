#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/dbus/BusConnections.h"
#include "platform/system/ScreenSaver.h"

namespace platform {
class Log;
class NotificationCenter;
}  // namespace platform

namespace platform::host {

// The desktop's screen saver on the session bus: GNOME's where it answers,
// else the freedesktop one where the desktop implements it (KDE). Started
// with SetActive(true); its ActiveChanged signal is told on the distributed
// centre.
//
// Which one answers is asked without the bus starting either (a desktop
// installed but not running would be started, and waited for) and without
// waiting for the answer: until it comes nothing can be started. It is asked
// again whenever either name changes owner, so a screen saver that starts
// after us is used from then on (said in the log, as is none answering).
class DesktopScreenSaver : public system::ScreenSaver {
public:
    // Asks at once; on a late bus the question goes out once the bus answers.
    DesktopScreenSaver(dbus::BusConnections& bus, NotificationCenter& distributed, Log& log);
    ~DesktopScreenSaver() override;

    bool start() override;
    // The service that answered last; empty while none has.
    std::string service() const;
    // Asks now and waits for the answers (a late bus that has just answered):
    // whether one answers.
    bool answersNow();

private:
    struct Probe;
    std::shared_ptr<Probe> probe_;
};

}  // namespace platform::host
