#pragma once

#include <memory>
#include <string>

#include "platform/host/dbus/BusConnections.h"
#include "platform/system/ScreenSaver.h"

namespace platform {
class NotificationCenter;
}

namespace platform::host {

// The desktop's screen saver on the session bus: GNOME's where it answers,
// else the freedesktop one where the desktop implements it (KDE). Started
// with SetActive(true); its ActiveChanged signal is told on the distributed
// centre.
class DesktopScreenSaver : public system::ScreenSaver {
public:
    // Null when neither answers (an answer of NotSupported counts as none).
    static std::unique_ptr<DesktopScreenSaver> make(dbus::BusConnections& bus, NotificationCenter& distributed);
    ~DesktopScreenSaver() override;

    bool start() override;
    const std::string& service() const { return service_; }

private:
    DesktopScreenSaver(dbus::BusConnections& bus, std::string service, std::string path)
        : bus_(bus), service_(std::move(service)), path_(std::move(path)) {}

    dbus::BusConnections& bus_;
    std::string service_;  // also the interface's name
    std::string path_;
};

}  // namespace platform::host
