#pragma once

#include <filesystem>
#include <functional>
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

class DisplayChangeEvents;
class XSettingsThemeWatch;

// A display output with a display attached.
struct DisplayConnector {
    system::DisplayId id = 0;
    std::string name;       // "eDP-1", "HDMI-A-1"
    bool builtin = false;   // a laptop's panel: eDP, LVDS or DSI
    bool mirrored = false;  // shows the same picture as another output
    int width = 0;          // in pixels, 0 when unknown
    int height = 0;
    // Its top-left corner in the display server's space (y down); nullopt
    // where only the kernel is asked and the outputs are laid side by side.
    std::optional<std::pair<int, int>> origin;

    bool operator==(const DisplayConnector&) const = default;
};

// Whether an output name is a laptop panel's.
bool isPanelName(std::string_view name);

// The connectors of /sys/class/drm below the root whose status is
// "connected", built-in panels first, then by name. The kernel cannot say
// whether two outputs show the same picture: none is reported mirrored.
std::vector<DisplayConnector> readDrmConnectors(const std::filesystem::path& root);

// The displays from a reader of connectors (the display server's or the
// kernel's), the first connector the main display; the last reading is kept.
// While followed, the reader runs again when the source's change events say
// so (every two seconds where no events can be had), and a change replaces
// the interface's screens, which posts the screens' change notice.
class ConnectorDisplays : public system::Displays {
public:
    using Reader = std::function<std::vector<DisplayConnector>()>;
    // What tells of a change: the X display's events, the kernel's (udev), or
    // nothing but a poll.
    enum class ChangeEvents { X, Kernel, None };

    explicit ConnectorDisplays(Reader read, ChangeEvents events = ChangeEvents::None);
    // The kernel's connectors below the root; its events only for the machine's own root.
    explicit ConnectorDisplays(const std::filesystem::path& root);
    ~ConnectorDisplays() override;
    ConnectorDisplays(const ConnectorDisplays&) = delete;
    ConnectorDisplays& operator=(const ConnectorDisplays&) = delete;

    // Whether the machine has any display connector at all.
    static bool available(const std::filesystem::path& root);

    std::optional<system::DisplayId> mainDisplay() const override;
    std::vector<system::DisplayId> screens() const override;
    bool isBuiltin(system::DisplayId display) const override;
    bool isInMirrorSet(system::DisplayId display) const override;

    // Hands the connectors to the screens now and after every change.
    void follow(RunLoop& loop, ui::Screens& screens);
    // The screens are in points, as the windows placed on them are: at a
    // toolkit scale of 2 a point is two pixels. The scale GTK draws with:
    // GDK_SCALE where set, else the X settings manager's
    // "Gdk/WindowScalingFactor" on that display (followed), else 1.
    void followToolkitScale(RunLoop& loop, const char* xDisplay, const char* gdkScale);
    int pixelsPerPoint() const { return pixelsPerPoint_; }
    // Reads the connectors again; true when they changed.
    bool refresh();

    // The screens for the connectors, in the space whose origin is the main
    // screen's bottom-left corner (y up), in points of that many pixels.
    static std::vector<ui::Screen> screensFor(const std::vector<DisplayConnector>& connectors,
                                              int pixelsPerPoint = 1);

private:
    const DisplayConnector* find(system::DisplayId display) const;

    Reader read_;
    ChangeEvents events_;
    std::vector<DisplayConnector> connectors_;
    ui::Screens* screens_ = nullptr;
    std::unique_ptr<DisplayChangeEvents> changes_;
    Ref<Timer> timer_;
    int pixelsPerPoint_ = 1;
    std::unique_ptr<XSettingsThemeWatch> scaleWatch_;
};

}  // namespace platform::host
