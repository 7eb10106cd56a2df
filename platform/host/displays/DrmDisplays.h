#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/system/Displays.h"
#include "platform/ui/Screen.h"

namespace platform {
class RunLoop;
class Timer;
}  // namespace platform

namespace platform::ui {
class Screens;
}

namespace platform::host {

// A display connector of the kernel's graphics devices with a display attached.
struct DrmConnector {
    system::DisplayId id = 0;
    std::string name;     // "eDP-1", "HDMI-A-1"
    bool builtin = false;  // a laptop's panel: eDP, LVDS or DSI
    int width = 0;         // its preferred mode in pixels, 0 when unknown
    int height = 0;

    bool operator==(const DrmConnector&) const = default;
};

// The connectors of /sys/class/drm below the root whose status is
// "connected", built-in panels first, then by name.
std::vector<DrmConnector> readDrmConnectors(const std::filesystem::path& root);

// The displays as the kernel sees them, without a display server: the
// connected connectors (kept from the last read), the first one the main
// display. The kernel cannot say whether two outputs show the same picture,
// so no display is reported mirrored. While followed, the connectors are
// read again every two seconds and a change replaces the interface's screens
// (laid out side by side), which posts the screens' change notice.
class DrmDisplays : public system::Displays {
public:
    explicit DrmDisplays(std::filesystem::path root);
    ~DrmDisplays() override;
    DrmDisplays(const DrmDisplays&) = delete;
    DrmDisplays& operator=(const DrmDisplays&) = delete;

    // Whether the machine has any display connector at all.
    static bool available(const std::filesystem::path& root);

    std::optional<system::DisplayId> mainDisplay() const override;
    std::vector<system::DisplayId> screens() const override;
    bool isBuiltin(system::DisplayId display) const override;
    bool isInMirrorSet(system::DisplayId) const override { return false; }

    // Hands the connectors to the screens now and after every change.
    void follow(RunLoop& loop, ui::Screens& screens);
    // Reads the connectors again; true when they changed.
    bool refresh();

    // The screens for the connectors: side by side from the main one.
    static std::vector<ui::Screen> screensFor(const std::vector<DrmConnector>& connectors);

private:
    std::filesystem::path root_;
    std::vector<DrmConnector> connectors_;
    ui::Screens* screens_ = nullptr;
    Ref<Timer> timer_;
};

}  // namespace platform::host
