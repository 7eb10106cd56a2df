#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/dbus/BusConnections.h"
#include "platform/host/panel/MenuLayout.h"
#include "platform/host/panel/PanelIcon.h"

namespace platform::host::panel {

// What the panel shows of the status item.
struct PanelItemState {
    std::vector<PanelPixmap> icon;
    std::string label;
    std::string tooltip;
    // A plain click opens the menu: the panel shows it on that click itself.
    bool itemIsMenu = false;
};

// What the panel asks of the item: a click on it (at a point of the screen),
// or an event of its menu (an entry's id and "clicked", "hovered", "opened",
// "closed"; AboutToShow before a menu or submenu opens, or as a panel readies
// its copy of the menu), or that a panel first read the menu's layout.
struct PanelRequest {
    // LayoutRead: a panel read the menu's layout for the first time since the
    // item last registered (it needs no answer).
    enum class Kind { Activate, SecondaryActivate, ContextMenu, MenuEvent, AboutToShow, LayoutRead };
    Kind kind = Kind::Activate;
    int32_t x = 0;
    int32_t y = 0;
    int32_t id = 0;
    std::string event;
    // The unique bus name of the panel that asked (AboutToShow, LayoutRead).
    std::string sender;
};
// The answer: AboutToShow's "the layout changed", or the name and message of
// an error.
struct PanelAnswer {
    bool value = false;
    std::string error;
    std::string message;
};
using PanelRespond = std::function<void(const PanelAnswer&)>;
// Runs on the main thread; must call respond once, now or later.
using PanelHandler = std::function<void(const PanelRequest&, PanelRespond respond)>;
// Runs on the main thread each time a watcher is found (at the start and
// whenever one starts): the program it runs in (empty when unknown).
using WatcherHandler = std::function<void(const std::string& program)>;

// The status item's two objects on the session bus: the item
// ("/StatusNotifierItem", org.kde.StatusNotifierItem) and its menu
// ("/MenuBar", com.canonical.dbusmenu), under a name of their own that is
// registered with the panel's watcher once the item first shows something,
// and again whenever a watcher or a panel appears (WatcherRegistration), and
// under a new name on a session bus connected to again after it dropped ours.
// Properties and layouts are answered on the bus from what the main
// thread last showed; clicks and menu events go to the main thread's handler
// and are answered once it has acted.
class PanelBusObjects {
public:
    static constexpr const char* kItemPath = "/StatusNotifierItem";
    static constexpr const char* kMenuPath = "/MenuBar";
    static constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
    static constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
    static constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";

    // Nothing (and one log line) without a session bus or when the objects
    // cannot be exported.
    static std::unique_ptr<PanelBusObjects> make(dbus::BusConnections& bus, PanelHandler handler,
                                                 WatcherHandler watcherFound = {});
    // Leaves the bus; requests still waiting for the main thread are dropped.
    ~PanelBusObjects();
    PanelBusObjects(const PanelBusObjects&) = delete;
    PanelBusObjects& operator=(const PanelBusObjects&) = delete;

    // The name the item is registered under now: a new one after a change
    // of whether a click opens the menu.
    const std::string& busName() const;
    // Main thread: what the item shows now; the panel hears of what changed.
    void showItem(const PanelItemState& state);
    // Main thread: the menu's layout now and how it differs from the last one.
    void showMenu(const MenuLayout& layout, const MenuLayoutChange& change);
    // Main thread: properties of entries that stayed in place, changed.
    void showEntries(const MenuLayoutChange& change);

    struct Shared;

private:
    PanelBusObjects(dbus::BusConnections& bus, std::shared_ptr<Shared> shared);

    dbus::BusConnections& bus_;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<void> reconnected_;
};

}  // namespace platform::host::panel
