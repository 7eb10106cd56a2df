#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/panel/MenuLayout.h"
#include "platform/host/panel/MenuWindowWatch.h"
#include "platform/host/panel/PanelBusObjects.h"
#include "platform/host/panel/PanelHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"

namespace platform::host::panel {

// Presents the application's status item in the desktop's panel: its image,
// its title (the countdown) and the given menu. It holds no behaviour: a
// click in the panel is a click on the status item's button, a click on a
// menu entry a choice of that menu item (or a click on that control of the
// item's view), and the menu opened in the panel is the menu tracked, so
// everything goes down the path a person's input takes. What the item shows
// is read again on the loop pass after the interface announces a change and
// after each of the panel's requests: while the menu's entries stay in place
// only their changed properties are read and sent, else the whole layout is
// taken again and compared. Nothing runs while nothing changes.
class PanelStatusItem {
public:
    // A menu the panel was about to show but did not open within this
    // time, or one the application opened on its own, is closed again: while
    // it is tracked the run loop is in its event-tracking mode.
    static constexpr double kUnshownMenuLimit = 1.0;
    // Some panels never say that they opened or closed the menu: after they
    // asked for it, it counts as shown for as long as their menu window is
    // seen mapped, and where none is seen for this long (or until a choice).
    static constexpr double kUnannouncedMenuLimit = 60.0;
    // A panel may ask for the menu as it builds the item, right after its
    // first reading of the layout, without showing it (GNOME's extension, at
    // each registration, a fraction of a second after the reading; more on a
    // loaded machine): a request within this time of that reading, with no
    // opening announced, readies the menu and opens nothing. A person hardly
    // clicks an item this soon after it appears.
    static constexpr double kReadyingAfterFirstReading = 2.0;

    // Nothing (and one log line) without a session bus. The menu windows are
    // watched where the panel's windows can be seen (X11). The title goes
    // where chosen, else where the panel shows it: beside the picture for a
    // panel that draws labels, else drawn into the picture, as the program
    // the watcher runs in tells (PanelHost). What is drawn there is the
    // application's compact title: the title in a few characters, read
    // whenever the title changes.
    using CompactTitle = std::function<std::string()>;
    // The icon's ink is chosen to read on the panel: its look, given the
    // program the watcher runs in; without, the desktop's preference.
    using PanelLook = std::function<ui::Appearance(const std::string& watcherProgram)>;
    static std::unique_ptr<PanelStatusItem> make(dbus::BusConnections& bus, ui::Application& application,
                                                 Ref<ui::Menu> menu,
                                                 std::unique_ptr<MenuWindowWatch> menuWindows = nullptr,
                                                 std::optional<PanelTitle> title = std::nullopt,
                                                 CompactTitle compactTitle = {}, PanelLook panelLook = {},
                                                 std::optional<bool> submenusInside = std::nullopt);
    ~PanelStatusItem();
    PanelStatusItem(const PanelStatusItem&) = delete;
    PanelStatusItem& operator=(const PanelStatusItem&) = delete;

    const std::string& busName() const { return objects_->busName(); }
    // Where the panel last said the item was clicked, in the screen's device
    // pixels from its top left corner; nothing where no panel said (a panel
    // on Wayland cannot tell). What opens below the item opens there.
    const std::optional<graphics::Point>& reportedClickPoint() const { return reportedClickPoint_; }
    // Tells the panel what changed; answers whether the menu did.
    bool refresh();
    bool refreshItem();

private:
    PanelStatusItem(ui::Application& application, Ref<ui::Menu> menu);
    void handle(const PanelRequest& request, const PanelRespond& respond);
    void click(ui::MouseButton mouse, graphics::Point at, const PanelRespond& respond);
    void menuEvent(int32_t id, const std::string& event);
    void aboutToShow(const PanelRequest& request, const PanelRespond& respond);
    bool readiesMenu(const std::string& panel) const;
    void noteFirstReading(const std::string& panel);
    void choose(const Ref<Object>& shown);
    bool menuIsTracked() const;
    bool menuDrawnByApplication() const;
    void openMenu();
    void closeMenu();
    void closeUnshownMenu();
    double unshownMenuTimeLeft() const;
    void watchUnshownMenu();
    void watchMenuWindow();
    void panelShowsMenu(bool shown);
    void later(double seconds, std::function<void()> task);
    Ref<ui::StatusItem> statusItem() const;
    PanelItemState itemState();
    bool concerns(const ui::ChangeCount* changed) const;
    void interfaceChanged();
    void watcherFound(const std::string& program);
    void announceTitlePlacement();
    void update();

    ui::Application& app_;
    Ref<ui::Menu> menu_;
    std::unique_ptr<PanelBusObjects> objects_;
    std::unique_ptr<MenuWindowWatch> menuWindows_;
    uint64_t changeObserver_ = 0;
    // Set while an update waits for its loop pass; its task holds only a weak
    // reference, so one left when this item goes does nothing.
    std::shared_ptr<bool> updateQueued_ = std::make_shared<bool>(false);
    uint64_t unshownMenuCheck_ = 0;
    std::vector<uint64_t> pending_;
    MenuIds ids_;
    MenuLayout layout_;
    // The last icon, rasterized again only when the image or its look changes.
    Ref<graphics::Image> iconImage_;
    bool iconTemplate_ = false;
    bool iconDimmed_ = false;
    ui::Appearance iconAppearance_ = ui::Appearance::Light;
    std::vector<PanelPixmap> plainIcon_;
    // Where the title goes, and the one drawn into icon_.
    std::optional<PanelTitle> chosenTitle_;
    // Whether the panel lays submenus out inside the menu, where given.
    std::optional<bool> chosenSubmenusInside_;
    PanelTitle title_ = PanelTitle::Picture;
    std::optional<PanelTitle> announcedTitle_;
    std::optional<std::string> pictureTitle_;
    CompactTitle compactTitle_;
    PanelLook panelLook_;
    std::string watcherProgram_;
    std::optional<graphics::Point> reportedClickPoint_;
    std::vector<PanelPixmap> icon_;
    PanelItemState shown_;
    // The item and button whose state was last read, only to tell their
    // announcements apart (never followed: either may be gone).
    const ui::ChangeCount* readItem_ = nullptr;
    const ui::ChangeCount* readButton_ = nullptr;
    bool iconChanged_ = true;
    // Whether the panel shows the menu ("opened" until "closed", or its menu
    // window mapped), and when it last said it was about to.
    bool panelShowsMenu_ = false;
    // Whether this panel says so at all.
    bool panelAnnouncesMenu_ = false;
    double aboutToShowAt_ = 0.0;  // monotonic, like the rest of these times
    // When each panel read the layout for the first time since the item
    // registered, of the readings recent enough to matter.
    std::map<std::string, double> firstReadings_;
    double panelMenuClosedAt_ = -1e9;
    // When the menu was last seen tracked after it was not: a menu the
    // application opened on its own gets its time from then.
    bool menuWasTracked_ = false;
    double menuTrackedAt_ = 0.0;
};

}  // namespace platform::host::panel
