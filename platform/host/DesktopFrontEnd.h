#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Menu.h"

namespace platform::host {

namespace panel {
class PanelLookSource;
class PanelStatusItem;
class PanelPresence;
}
class ReopenService;
namespace gtk {
class GtkPresenters;
class ScreenCompositing;
}

// What presents the application on a Linux desktop: the status item in the
// panel with its menu, and the windows, alerts and panels drawn with GTK while
// the run loop waits in GLib's main context. The program starts it when the session has a display
// and a session bus (one that is late too), and runs without one (headless) otherwise.
class DesktopFrontEnd {
public:
    // A display (X11 or Wayland) in the environment and a session bus reached or late.
    static bool desktopPresent(Platform& platform);
    // Made before the application launches; nullptr (and one log line) when
    // the session has no desktop.
    static std::unique_ptr<DesktopFrontEnd> start(Platform& platform);
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    // Whether alerts and panels are shown to a person; while not, the program
    // answers them as it does headless.
    bool presentsAlerts() const { return presenters_ != nullptr; }
    // Once launched: the status item, with this menu, goes into the panel;
    // a panel that draws no label shows the compact title in its picture.
    // Whether a panel shows it is followed and told to the status bar.
    void presentStatusItem(Ref<ui::Menu> statusMenu, std::function<std::string()> compactTitle);
    // Once launched: Korvane started again while it runs (the way in where no
    // panel shows the item) runs this; the Preferences window shows.
    void showOnReopen(std::function<void()> show);

private:
    explicit DesktopFrontEnd(Platform& platform);

    Platform& platform_;
    std::unique_ptr<gtk::GtkPresenters> presenters_;
    std::unique_ptr<gtk::ScreenCompositing> compositing_;
    std::unique_ptr<panel::PanelLookSource> panelLook_;
    std::unique_ptr<panel::PanelStatusItem> statusItem_;
    std::unique_ptr<panel::PanelPresence> panelPresence_;
    std::unique_ptr<ReopenService> reopen_;
    std::shared_ptr<void> lateSessionBus_;  // the status item waits for a late session bus
    std::shared_ptr<void> lateReopen_;      // so does the answer to a second start
};

}  // namespace platform::host
