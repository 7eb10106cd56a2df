#include "platform/host/panel/PanelStatusItem.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/PanelTitlePlacement.h"
#include "platform/ui/Screens.h"
#include "platform/ui/StatusBar.h"

namespace platform::host::panel {

namespace {

// How long a click on the item may take to open the menu (the application
// opens it a moment after the click).
constexpr double kClickOpensMenuWithin = 0.06;
// "closed" may come just before the "clicked" of the entry that closed the
// menu: the choice then still finds the menu tracked.
constexpr double kCloseAfterPanel = 0.1;
// The longest two clicks of one double click (the desktops' 400 ms, and some).
constexpr double kDoubleClickWithin = 0.5;
// The check planned for a menu's time to close may find a hair of it left
// (the time worked out again, rounded): it is due then all the same, as
// nothing else may come to check it again.
constexpr double kUnshownMenuSlack = 1e-6;

}  // namespace

std::unique_ptr<PanelStatusItem> PanelStatusItem::make(dbus::BusConnections& bus, ui::Application& application,
                                                       Ref<ui::Menu> menu,
                                                       std::unique_ptr<MenuWindowWatch> menuWindows,
                                                       std::optional<PanelTitle> title, CompactTitle compactTitle,
                                                       PanelLook panelLook, std::optional<bool> submenusInside) {
    std::unique_ptr<PanelStatusItem> item(new PanelStatusItem(application, std::move(menu)));
    item->menuWindows_ = std::move(menuWindows);
    item->chosenTitle_ = title;
    item->compactTitle_ = std::move(compactTitle);
    item->panelLook_ = std::move(panelLook);
    item->chosenSubmenusInside_ = submenusInside;
    item->ids_.setFolding(submenusInside.value_or(false));
    // Until the watcher's program is known, the picture: most panels draw no label.
    item->title_ = title.value_or(PanelTitle::Picture);
    item->announceTitlePlacement();
    PanelStatusItem* presenter = item.get();
    item->objects_ = PanelBusObjects::make(
        bus, [presenter](const PanelRequest& request, PanelRespond respond) { presenter->handle(request, respond); },
        [presenter](const std::string& program) { presenter->watcherFound(program); });
    if (!item->objects_) return nullptr;
    item->refresh();
    item->changeObserver_ = ui::observeInterfaceChanges([presenter](const ui::ChangeCount* changed) {
        if (presenter->concerns(changed)) presenter->interfaceChanged();
    });
    return item;
}

PanelStatusItem::PanelStatusItem(ui::Application& application, Ref<ui::Menu> menu)
    : app_(application), menu_(std::move(menu)) {}

PanelStatusItem::~PanelStatusItem() {
    ui::unobserveInterfaceChanges(changeObserver_);
    menuWindows_.reset();
    if (unshownMenuCheck_ != 0) app_.runLoop().cancelPerform(unshownMenuCheck_);
    for (const uint64_t id : pending_) app_.runLoop().cancelPerform(id);
    // Requests handed over after this are refused by the objects as they go.
    objects_.reset();
}

Ref<ui::StatusItem> PanelStatusItem::statusItem() const {
    const auto& items = app_.statusBar().items();
    const auto visible = std::find_if(items.begin(), items.end(), [](const auto& item) { return item->isVisible(); });
    return visible == items.end() ? nullptr : *visible;
}

// The label and the tooltip now; the icon, rasterized again only when it
// changed, is kept in icon_.
PanelItemState PanelStatusItem::itemState() {
    PanelItemState state;
    const auto item = statusItem();
    const auto button = item ? item->button() : nullptr;
    readItem_ = item.get();
    readButton_ = button.get();
    if (!button) {
        iconChanged_ = iconChanged_ || !icon_.empty();
        iconImage_.reset();
        plainIcon_.clear();
        pictureTitle_.reset();
        icon_.clear();
        return state;
    }
    const auto& image = button->image();
    const ui::Appearance appearance = panelLook_ ? panelLook_(watcherProgram_) : app_.systemAppearance();
    if (image != iconImage_ || (image && image->isTemplate() != iconTemplate_) ||
        button->appearsDisabled() != iconDimmed_ || appearance != iconAppearance_) {
        iconImage_ = image;
        iconTemplate_ = image && image->isTemplate();
        iconDimmed_ = button->appearsDisabled();
        iconAppearance_ = appearance;
        plainIcon_ = image ? panelPixmaps(*image, appearance, iconDimmed_) : std::vector<PanelPixmap>{};
        pictureTitle_.reset();
    }
    const std::string drawn = title_ == PanelTitle::Picture && compactTitle_ ? compactTitle_() : std::string();
    if (pictureTitle_ != drawn) {
        pictureTitle_ = drawn;
        icon_ = withTitleDrawnIn(plainIcon_, drawn, appearance, iconDimmed_);
        iconChanged_ = true;
    }
    if (title_ == PanelTitle::Label) state.label = button->title();
    state.tooltip = button->toolTip();
    state.itemIsMenu = item->opensMenuOnClick();
    return state;
}

void PanelStatusItem::watcherFound(const std::string& program) {
    watcherProgram_ = program;
    title_ = chosenTitle_.value_or(titleShownBy(program));
    ids_.setFolding(chosenSubmenusInside_.value_or(submenusOpenInside(program)));
    announceTitlePlacement();
    refresh();
}

// The interface offers the title's options that apply where the panel shows it.
void PanelStatusItem::announceTitlePlacement() {
    if (announcedTitle_ == title_) return;
    announcedTitle_ = title_;
    app_.localCenter().post(std::string(ui::panelTitlePlacementNotification), &app_, title_ == PanelTitle::Picture);
}

// What the item and its menu show is read again only when they, or the
// application as a whole, may show something else: a view of a window (a
// counting label each second) is none of theirs.
bool PanelStatusItem::concerns(const ui::ChangeCount* changed) const {
    if (changed == nullptr || layout_.entries.empty() || ids_.mayHaveChanged()) return true;
    if (changed == readItem_ || changed == readButton_) return true;
    const auto item = statusItem();
    return item && (changed == item.get() || changed == item->button().get());
}

// However many changes come in a loop pass, the panel hears of them once.
void PanelStatusItem::interfaceChanged() {
    if (std::exchange(*updateQueued_, true)) return;
    app_.runLoop().post([this, queued = std::weak_ptr<bool>(updateQueued_)] {
        const auto alive = queued.lock();
        if (!alive) return;
        *alive = false;
        update();
    });
}

void PanelStatusItem::update() {
    refresh();
    watchUnshownMenu();
}

bool PanelStatusItem::refreshItem() {
    PanelItemState state = itemState();
    // No tooltip shows over an open menu, and a panel answers a new one by
    // reading every property, the icon's too: it waits for the menu the panel
    // shows to close. A menu the panel only asked for (some ask as they build
    // it, at registration) holds nothing back.
    if (menuIsTracked() && panelShowsMenu_) state.tooltip = shown_.tooltip;
    if (!iconChanged_ && state.label == shown_.label && state.tooltip == shown_.tooltip &&
        state.itemIsMenu == shown_.itemIsMenu) {
        return false;
    }
    state.icon = iconChanged_ ? icon_ : std::move(shown_.icon);
    iconChanged_ = false;
    shown_ = std::move(state);
    objects_->showItem(shown_);
    return true;
}

bool PanelStatusItem::refresh() {
    refreshItem();
    if (!menu_) return false;
    // While the entries stay in place only their changed properties are
    // read and sent (a countdown's text each second).
    if (!layout_.entries.empty()) {
        if (const auto change = ids_.changesSince(*menu_, layout_)) {
            if (change->empty()) return false;
            objects_->showEntries(*change);
            return true;
        }
    }
    MenuLayout layout = ids_.layoutOf(*menu_);
    const MenuLayoutChange change = compareLayouts(layout_, layout);
    layout_ = std::move(layout);
    if (change.empty()) return false;
    objects_->showMenu(layout_, change);
    return true;
}

// --- Requests ------------------------------------------------------------------------------------

void PanelStatusItem::handle(const PanelRequest& request, const PanelRespond& respond) {
    const graphics::Point at{static_cast<double>(request.x), static_cast<double>(request.y)};
    switch (request.kind) {
        case PanelRequest::Kind::Activate:
            click(ui::MouseButton::Left, at, respond);
            break;
        // The middle button and the panel's own context click are the
        // status item's alternate click.
        case PanelRequest::Kind::SecondaryActivate:
        case PanelRequest::Kind::ContextMenu:
            click(ui::MouseButton::Right, at, respond);
            break;
        case PanelRequest::Kind::MenuEvent:
            menuEvent(request.id, request.event);
            respond({});
            break;
        case PanelRequest::Kind::AboutToShow:
            aboutToShow(request, respond);
            break;
        case PanelRequest::Kind::LayoutRead:
            noteFirstReading(request.sender);
            respond({});
            break;
    }
    refresh();
    watchUnshownMenu();
}

void PanelStatusItem::click(ui::MouseButton mouse, graphics::Point at, const PanelRespond& respond) {
    // A click is never answered with an error: a panel told so may never
    // send one again.
    const auto item = statusItem();
    if (!item) {
        respond({});
        return;
    }
    // What the click opens below the item opens there. A panel that cannot
    // tell where its item is (on Wayland) sends 0, 0.
    if (at.x != 0.0 || at.y != 0.0) reportedClickPoint_ = at;
    // The shell's extension opens the menu itself on a first click, and on
    // the second of a double click closes it and sends a click: that
    // gesture's menu was the panel's, and no second menu follows it.
    const bool panelMenuJustShown =
        panelShowsMenu_ || app_.runLoop().clock().monotonic() - panelMenuClosedAt_ < kDoubleClickWithin;
    if (mouse == ui::MouseButton::Left && item->opensMenuOnClick() && panelMenuJustShown) {
        respond({});
        return;
    }
    const auto event = ui::Event::mouseUp(mouse, 0, at);
    app_.sendEvent(event, [&] { item->button()->click(event.type); });
    // A panel shows the item's menu only on its own: when the click opened
    // it and the panel does not show it, Korvane draws it itself, at the
    // pointer (on the item just clicked), as for the show-menu hotkey.
    later(kClickOpensMenuWithin, [this, respond, at] {
        if (menuIsTracked() && !panelShowsMenu_) {
            if (const auto shown = statusItem()) {
                app_.menuTracking().place(ui::MenuPlacement{nullptr, at, nullptr, shown.get()});
            }
        }
        respond({});
        refresh();
        watchUnshownMenu();
    });
}

void PanelStatusItem::menuEvent(int32_t id, const std::string& event) {
    if (id == 0 && (event == "opened" || event == "closed")) {
        panelAnnouncesMenu_ = true;
        if (menuWindows_) menuWindows_->stop();
        panelShowsMenu(event == "opened");
    } else if (event == "clicked") {
        choose(ids_.shown(id));
    } else if (event == "hovered" || event == "opened") {
        if (const auto item = std::dynamic_pointer_cast<ui::MenuItem>(ids_.shown(id)); item && menuIsTracked()) {
            app_.menuTracking().highlight(item);
        }
    }
}

// Opened, the menu is tracked for as long as the panel shows it; closed, a
// moment later (a choice that closed it may still be on its way).
void PanelStatusItem::panelShowsMenu(bool shown) {
    if (panelShowsMenu_ && !shown) panelMenuClosedAt_ = app_.runLoop().clock().monotonic();
    panelShowsMenu_ = shown;
    if (shown) {
        if (!menuIsTracked()) openMenu();
        return;
    }
    later(kCloseAfterPanel, [this] {
        if (!panelShowsMenu_) closeMenu();
        refresh();
    });
}

// A request that comes with the panel's first reading of the layout, no
// opening announced, is the panel building its copy of the menu: nothing is
// on screen, and a menu tracked meanwhile would hold the run loop in its
// event-tracking mode and send the panel its changes each second.
bool PanelStatusItem::readiesMenu(const std::string& panel) const {
    const auto reading = firstReadings_.find(panel);
    return !panelShowsMenu_ && reading != firstReadings_.end() &&
           app_.runLoop().clock().monotonic() - reading->second <= kReadyingAfterFirstReading;
}

void PanelStatusItem::noteFirstReading(const std::string& panel) {
    const double now = app_.runLoop().clock().monotonic();
    std::erase_if(firstReadings_,
                  [now](const auto& reading) { return now - reading.second > kReadyingAfterFirstReading; });
    firstReadings_[panel] = now;
}

void PanelStatusItem::aboutToShow(const PanelRequest& request, const PanelRespond& respond) {
    if (request.id == 0 && !readiesMenu(request.sender)) {
        aboutToShowAt_ = app_.runLoop().clock().monotonic();
        // A panel that opens the menu itself (the item says it is a menu)
        // reports no click: the pointer is on the item it was clicked on.
        if (const auto at = menuWindows_ ? menuWindows_->pointer() : std::nullopt) {
            reportedClickPoint_ = graphics::Point{static_cast<double>(at->first), static_cast<double>(at->second)};
        }
        if (!menuIsTracked()) openMenu();
        watchMenuWindow();
    }
    respond({refresh(), {}, {}});
}

void PanelStatusItem::choose(const Ref<Object>& shown) {
    auto& tracking = app_.menuTracking();
    const auto location = app_.screens().mouseLocation();
    if (const auto item = std::dynamic_pointer_cast<ui::MenuItem>(shown)) {
        if (!menuIsTracked()) openMenu();
        bool chosen = false;
        app_.sendEvent(ui::Event::mouseUp(ui::MouseButton::Left, 0, location), [&] {
            tracking.highlight(item);
            chosen = tracking.choose(item);
        });
        if (!chosen && !panelShowsMenu_) closeMenu();
    } else if (const auto button = std::dynamic_pointer_cast<ui::Button>(shown)) {
        // A control of an item's view acts as the control itself does.
        if (!button->isEnabled() || button->isHiddenOrHasHiddenAncestor()) return;
        const auto event = ui::Event::mouseUp(ui::MouseButton::Left, 0, location);
        app_.sendEvent(event, [&] { button->click(event.type); });
    }
}

// --- Menu tracking -------------------------------------------------------------------------------

bool PanelStatusItem::menuIsTracked() const { return menu_ && app_.menuTracking().openMenu() == menu_; }

void PanelStatusItem::openMenu() {
    const auto item = statusItem();
    app_.sendEvent(ui::Event::mouseDown(ui::MouseButton::Left, 0, app_.screens().mouseLocation()), [&] {
        if (item) {
            item->popUpStatusItemMenu(menu_);
        } else {
            app_.menuTracking().open(menu_);
        }
    });
}

void PanelStatusItem::closeMenu() {
    if (!menuIsTracked()) return;
    app_.sendEvent(ui::Event::keyDown("\x1b"), [this] { app_.menuTracking().close(); });
}

double PanelStatusItem::unshownMenuTimeLeft() const {
    const double limit = panelAnnouncesMenu_ ? kUnshownMenuLimit : kUnannouncedMenuLimit;
    const double since = std::max(aboutToShowAt_, menuTrackedAt_);
    return limit - (app_.runLoop().clock().monotonic() - since);
}

// A menu the application draws itself (placed at no view of the item: the
// show-menu hotkey's) is no panel's to close.
bool PanelStatusItem::menuDrawnByApplication() const {
    const auto& placement = app_.menuTracking().lastPlacement();
    return menuIsTracked() && placement && placement->statusItem != nullptr && placement->view == nullptr;
}

void PanelStatusItem::closeUnshownMenu() {
    if (menuIsTracked() && !panelShowsMenu_ && !menuDrawnByApplication() &&
        unshownMenuTimeLeft() <= kUnshownMenuSlack) {
        closeMenu();
    }
}

// One check, at the time a menu the panel does not show is due to close;
// set again whenever what it depends on may have changed.
void PanelStatusItem::watchUnshownMenu() {
    if (unshownMenuCheck_ != 0) {
        app_.runLoop().cancelPerform(unshownMenuCheck_);
        unshownMenuCheck_ = 0;
    }
    const bool tracked = menuIsTracked();
    if (tracked && !menuWasTracked_) menuTrackedAt_ = app_.runLoop().clock().monotonic();
    menuWasTracked_ = tracked;
    // A menu closed by a choice, or one never seen shown: its window is no
    // longer looked for.
    if (!tracked && menuWindows_ && !panelShowsMenu_) menuWindows_->stop();
    if (!tracked || panelShowsMenu_ || menuDrawnByApplication()) return;
    unshownMenuCheck_ = app_.runLoop().performAfterDelay(
        std::max(0.0, unshownMenuTimeLeft()),
        [this] {
            unshownMenuCheck_ = 0;
            closeUnshownMenu();
        },
        RunLoopModes::Common);
}

// A panel that does not say when its menu opens and closes: its menu window
// says it, where it can be seen.
void PanelStatusItem::watchMenuWindow() {
    if (panelAnnouncesMenu_ || !menuWindows_ || panelShowsMenu_) return;
    menuWindows_->look(
        [this] {
            panelShowsMenu(true);
            watchUnshownMenu();
        },
        [this] {
            panelShowsMenu(false);
            watchUnshownMenu();
        });
}

void PanelStatusItem::later(double seconds, std::function<void()> task) {
    auto id = std::make_shared<uint64_t>(0);
    *id = app_.runLoop().performAfterDelay(
        seconds,
        [this, id, task = std::move(task)] {
            std::erase(pending_, *id);
            task();
        },
        RunLoopModes::Common);
    pending_.push_back(*id);
}

}  // namespace platform::host::panel
