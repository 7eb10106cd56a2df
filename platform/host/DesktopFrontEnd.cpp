/*
 * Starts the GTK desktop front end only when a display and a session bus exist, and switches the
 * run loop to wait through GLib. presentStatusItem and showOnReopen run once the application has
 * launched. When the session bus is still connecting, each keeps a waiting token and redoes its
 * work when the bus answers. The destructor drops those tokens first, drops callbacks holding raw
 * pointers before what they point to, and clears the run loop's waiter last.
 */
#include "platform/host/DesktopFrontEnd.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/foundation/DataFolders.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/host/HostPlatform.h"
#include "platform/host/appearance/DesktopAppearance.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/glib/GLibRunLoopWaiter.h"
#include "platform/host/gtk/GtkPresenters.h"
#include "platform/host/gtk/ScreenCompositing.h"
#include "platform/host/instance/ReopenRequests.h"
#include "platform/host/kde/PlasmaShellStart.h"
#include "platform/host/panel/PanelLookSource.h"
#include "platform/host/panel/PanelPresence.h"
#include "platform/host/panel/PanelStatusItem.h"
#include "platform/ui/Changes.h"

namespace platform::host {

namespace {

// True only for a set, non-empty variable, so an empty DISPLAY counts as no display.
bool setInEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool DesktopFrontEnd::desktopPresent(Platform& platform) {
    const dbus::BusConnections* bus = hostBusConnections(platform);
    // A session bus that is still connecting counts, since the status item and the reopen service
    // wait for it.
    return (setInEnvironment("DISPLAY") || setInEnvironment("WAYLAND_DISPLAY")) && bus != nullptr &&
           (bus->connected(dbus::BusKind::Session) || bus->connecting(dbus::BusKind::Session));
}

std::unique_ptr<DesktopFrontEnd> DesktopFrontEnd::start(Platform& platform) {
    if (!desktopPresent(platform)) {
        platform.log->write("No desktop to show Korvane on (a display and a session bus are needed): running headless");
        return nullptr;
    }
    return std::unique_ptr<DesktopFrontEnd>(new DesktopFrontEnd(platform));
}

DesktopFrontEnd::DesktopFrontEnd(Platform& platform) : platform_(platform) {
    platform.runLoop->setWaiter(std::make_unique<GLibRunLoopWaiter>());
    presenters_ = gtk::GtkPresenters::startOnDisplay(platform);
}

DesktopFrontEnd::~DesktopFrontEnd() {
    // The late-bus tokens go first, so no waiting callback that captures this can run during
    // teardown. The click point callback holds a raw status item pointer, so it is cleared before
    // the item goes. The item goes before panelLook_, whose raw pointer its look callback holds.
    lateSessionBus_.reset();
    lateReopen_.reset();
    reopen_.reset();
    if (presenters_) presenters_->setStatusItemClickPoint(nullptr);
    panelPresence_.reset();
    statusItem_.reset();
    panelLook_.reset();
    compositing_.reset();
    presenters_.reset();
    platform_.runLoop->setWaiter(nullptr);
}

void DesktopFrontEnd::presentStatusItem(Ref<ui::Menu> statusMenu, std::function<std::string()> compactTitle) {
    dbus::BusConnections* bus = hostBusConnections(platform_);
    // A session bus that is late gets the item once it answers.
    if (bus != nullptr && bus->connecting(dbus::BusKind::Session)) {
        // When the bus answers, the same call runs again with the same menu and title, and then
        // finds the bus connected.
        lateSessionBus_ = bus->whenAnswering(dbus::BusKind::Session, [this, statusMenu, compactTitle] {
            presentStatusItem(statusMenu, compactTitle);
        });
        return;
    }
    // With no bus at all, no status item is made.
    if (bus != nullptr) {
        // Where the panel's windows can be seen, its menu window tells when a
        // menu it shows closes.
        auto menuWindows = setInEnvironment("DISPLAY")
                               ? std::make_unique<panel::MenuWindowWatch>(std::nullopt, *platform_.runLoop)
                               : nullptr;
        const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
        DesktopAppearance* appearance = hostAppearance(platform_);
        ui::Application& application = *platform_.application;
        // GTK starts with Korvane's first window: until then nothing tells, and
        // the screen is taken as composited, as desktops mostly are.
        std::function<bool()> composited = [this] {
            // The compositing watch is made lazily, on the first query after the presenters exist,
            // and its callback announces an interface change.
            if (!compositing_ && presenters_) {
                compositing_ = gtk::ScreenCompositing::follow([] { ui::announceInterfaceChange(); });
            }
            return !compositing_ || compositing_->composited();
        };
        panelLook_ = std::make_unique<panel::PanelLookSource>(
            *platform_.runLoop, *platform_.log,
            panel::PanelLookSource::Desktop{
                files::configurationFolders(files::processEnvironment()),
                files::dataFolders(files::processEnvironment()), desktop != nullptr ? desktop : "",
                [appearance](bool darkVariant) -> std::optional<ui::Appearance> {
                    // Without a desktop appearance, the Xfce panel look is unknown.
                    if (appearance == nullptr) return std::nullopt;
                    return appearance->xfcePanelLook(darkVariant);
                },
                [&application] { return application.systemAppearance(); }, bus,
                gtkThemeFolders(files::processEnvironment()), std::move(composited),
                [] {
                    const char* x = std::getenv("DISPLAY");
                    const char* wayland = std::getenv("WAYLAND_DISPLAY");
                    // Checks the Plasma shell against WAYLAND_DISPLAY when it is set and
                    // non-empty, else against DISPLAY if it is set at all, else against an empty
                    // name.
                    return kde::plasmaShellStarted("/proc", wayland != nullptr && *wayland != '\0' ? wayland
                                                            : x != nullptr                             ? x
                                                                                                       : "");
                }});
        // A person may say where the panel shows the title (its host unknown here).
        statusItem_ = panel::PanelStatusItem::make(
            *bus, *platform_.application, std::move(statusMenu), std::move(menuWindows),
            panel::chosenPanelTitle(std::getenv("KORVANE_PANEL_TITLE")), std::move(compactTitle),
            [look = panelLook_.get()](const std::string& program) { return look->lookFor(program); });
        // PanelStatusItem::make may return null; presence and the click point are wired only for
        // an item that exists.
        if (statusItem_) {
            panelPresence_ = std::make_unique<panel::PanelPresence>(*bus, platform_.application->statusBar());
        }
        if (statusItem_ && presenters_) {
            presenters_->setStatusItemClickPoint([item = statusItem_.get()] { return item->reportedClickPoint(); });
        }
    }
}

void DesktopFrontEnd::showOnReopen(std::function<void()> show) {
    dbus::BusConnections* bus = hostBusConnections(platform_);
    // Without a bus, no reopen service is made and show is never run.
    if (bus == nullptr) {
        return;
    }
    // What the reopening shows comes to the front over another application
    // only with the token the launcher gave the second start: a desktop that
    // prevents focus stealing otherwise leaves it behind, or only flashes it.
    auto reopened = [this, show = std::move(show)](const std::string& activationToken) {
        show();
        ui::Window* shown = platform_.application->keyWindow();
        // Without presenters or a key window the show still runs, but nothing is brought forward.
        if (presenters_ == nullptr || shown == nullptr) return;
        // An empty token is passed on too; only a non-empty one is logged.
        presenters_->bringForward(*shown, activationToken);
        if (!activationToken.empty()) {
            platform_.log->write("Brought the window forward with the launcher's activation token " + activationToken);
        }
    };
    // A second start finds the running Korvane once its late session bus answers.
    if (bus->connecting(dbus::BusKind::Session)) {
        lateReopen_ = bus->whenAnswering(dbus::BusKind::Session,
                                         [this, bus, reopened] { reopen_ = ReopenService::make(*bus, reopened); });
        return;
    }
    reopen_ = ReopenService::make(*bus, std::move(reopened));
}

}  // namespace platform::host
