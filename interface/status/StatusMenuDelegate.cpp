// The status menu and the icon-style pop-up's menu opening and closing. While
// the status menu is open the status item's button is in menu mode (pressed
// in and highlighted); the menu brings its session section, details and quick
// preferences up to date as it opens.

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/running_apps/RunningApps.h"
#include "core/StatusMenuItemTag.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ShortcutRecorder.h"

namespace ui = platform::ui;

namespace {
constexpr double kMenuReactivationDelay = 0.1;
}  // namespace

void StatusMenu::menuWillOpen(ui::Menu& menu) {
    DebugScope scope(app_.debugConsole(), "menuWillOpen");
    if (pAppr_IconStyle && &menu == pAppr_IconStyle->menu().get()) {
        statusIconPickerOpen = true;
        updateStatusIconPickerOn();
        return;
    }
    if (!statusMenu || &menu != statusMenu.get()) {
        return;
    }

    statusMenuOpen = true;
    app_.planSessionTick();  // the open menu shows the seconds left
    const bool running = app_.korvSession && app_.korvSession->isActive();
    if (statusItem) {
        statusItem->button()->setButtonType(ui::ButtonType::MomentaryPushIn);
        highlightStatusItem();
        if (!running && lowerIconOpacity.get()) {
            statusItem->button()->setAppearsDisabled(false);
        }
    }
    if (!running) {
        showCurrentSessionSection(false);
        if (const auto details = statusMenu->itemWithTag(StatusMenuItemSessionDetails)) {
            statusMenu->removeItem(details.get());
            if (const auto first = statusMenu->itemAtIndex(0); first && first->tag() == StatusMenuItemTaggedSeparator) {
                statusMenu->removeItem(first.get());
            }
        }
        if (const auto endItem = statusMenu->itemWithTag(StatusMenuItemEndSession)) {
            statusMenu->removeItem(endItem.get());
        }
    } else {
        updateCurrentSessionMenu();
    }
    synchronizeQuickPreferences();

    placeDrivesItem();

    if (statusMenu->itemWithTag(StatusMenuItemSessionDetails)) {
        updateSessionDetailsMenuItem(&app_);
    }
    updateStatusMenu();
}

// Placed as soon as the drives' lines change, not only as the menu opens: a
// panel draws the menu it holds before it hears of a new entry, and one
// that grew while drawn opens scrolled, a blank band on top.
void StatusMenu::placeDrivesItem() {
    if (!statusMenu) {
        return;
    }
    const bool drivesShown = app_.rizorAvude().showInMenu.get();
    const auto drivesItem = statusMenu->itemWithTag(StatusMenuItemRizorAvude);
    if (drivesShown && !drivesItem && !app_.rizorAvude().keptAliveLines.empty()) {
        const bool hasDetails = statusMenu->itemWithTag(StatusMenuItemSessionDetails) != nullptr;
        if (auto item = app_.rizorAvude().makeMenuItem()) {
            statusMenu->insertItem(item, hasDetails ? 1 : 0);
            statusMenu->insertItem(createTaggedSeparatorItem(), 1);
        }
    } else if (!drivesShown && drivesItem) {
        statusMenu->removeItem(drivesItem.get());
    }
}

void StatusMenu::menuDidClose(ui::Menu& menu) {
    DebugScope scope(app_.debugConsole(), "menuDidClose");
    if (pAppr_IconStyle && &menu == pAppr_IconStyle->menu().get()) {
        statusIconPickerOpen = false;
        updateStatusIconPickerOff();
        return;
    }
    if (!statusMenu || &menu != statusMenu.get()) {
        return;
    }

    // The end-session hotkey pressed in the open menu closes it: it ends the
    // session as the End item would.
    const auto& event = platform_.application->currentEvent();
    const auto endHotkey = app_.hotkeys().endRecorder ? app_.hotkeys().endRecorder->shortcut() : std::nullopt;
    if (event && event->type == ui::EventType::KeyDown && endHotkey &&
        endHotkey->matches(event->keyCode, event->modifierFlags) && app_.korvSession && app_.korvSession->isActive()) {
        statusItemClicked(endCurrentSessionButton.get());
    }
    statusMenuOpen = false;
    if (statusItem) {
        statusItem->button()->highlight(false);
    }
    if (const auto endItem = statusMenu->itemWithTag(StatusMenuItemEndSession)) {
        statusMenu->removeItem(endItem.get());
    }
    restoreStatusItemClickMode();
    if (!(app_.korvSession && app_.korvSession->isActive()) && lowerIconOpacity.get() && statusItem) {
        statusItem->button()->setAppearsDisabled(true);
    }

    if (!aWindowIsShown()) {
        platform_.runLoop->performAfterDelay(kMenuReactivationDelay, [this] { reactivatePreviousFrontmostApp(); });
    }
}

bool StatusMenu::aWindowIsShown() const {
    const auto visible = [](const platform::Ref<ui::Window>& window) { return window && window->isVisible(); };
    const auto shown = [](const platform::Ref<ui::Popover>& popover) { return popover && popover->isShown(); };
    return visible(app_.about().window) || visible(app_.prefs().prefsWindow) || visible(app_.welcome().window) ||
           shown(app_.runningApps().runningAppsPopover) || shown(app_.customDuration().popover);
}

void StatusMenu::reactivatePreviousFrontmostApp() {
    if (!aWindowIsShown() && previousFrontmostApp) {
        previousFrontmostApp->activate(ui::ActivationOption::AllWindows);
    }
}

void StatusMenu::restoreStatusItemClickMode() {
    if (statusItem) {
        statusItem->setMenu(nullptr);
        const auto& button = statusItem->button();
        button->setSendActionOn(ui::EventMask::LeftMouseUp | ui::EventMask::RightMouseUp);
        button->setButtonType(ui::ButtonType::MomentaryChange);
        button->setAction([this](platform::Object* sender) { statusItemClicked(sender); }, "statusItemClicked:");
        button->highlight(false);
    }
    applyStatusItemClickSetting();
    statusMenuOpen = false;
    if (statusMenu) {
        statusMenu->setDelegate(this);
    }
}

void StatusMenu::menuWillHighlightItem(ui::Menu&, ui::MenuItem* item) { traceHighlightedMenuItem(app_, item); }

void traceHighlightedMenuItem(AppDelegate& app, const ui::MenuItem* item) {
    if (app.debug()) {
        app.updateConsole("menu:willHighlightItem:", "willHighlightItem: " + (item != nullptr ? item->title() : std::string()));
    }
}
