// The status menu and the icon-style pop-up's menu opening and closing. While
// the status menu is open the status item's button is in menu mode (pressed
// in and highlighted); the menu brings its session section, details and quick
// preferences up to date as it opens.

#include "core/KorvSession.h"
#include "core/StatusMenuItemTag.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/hotkeys/Hotkeys.h"
#include "interface/debug/DebugConsole.h"
#include "interface/debug/DebugScope.h"
#include "interface/status/StatusMenu.h"
#include "interface/status/StatusMenuSession.h"
#include "interface/status/StatusMenuWindows.h"
#include "platform/Platform.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ShortcutRecorder.h"

namespace ui = platform::ui;

namespace {
constexpr double kMenuReactivationDelay = 0.1;
}  // namespace

void StatusMenu::menuWillOpen(ui::Menu& menu) {
    DebugScope scope(console_, "menuWillOpen");
    if (pAppr_IconStyle && &menu == pAppr_IconStyle->menu().get()) {
        statusIconPickerOpen = true;
        updateStatusIconPickerOn();
        return;
    }
    if (!statusMenu || &menu != statusMenu.get()) {
        return;
    }

    statusMenuOpen = true;
    session_.planSessionTick(false);  // the open menu shows the seconds left
    const bool running = sessionIsRunning();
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
        updateSessionDetailsMenuItem(nullptr);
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
    RizorAvude& drives = features_.rizorAvude;
    const bool drivesShown = drives.showInMenu.get();
    const auto drivesItem = statusMenu->itemWithTag(StatusMenuItemRizorAvude);
    if (drivesShown && !drivesItem && !drives.keptAliveLines.empty()) {
        const bool hasDetails = statusMenu->itemWithTag(StatusMenuItemSessionDetails) != nullptr;
        if (auto item = drives.makeMenuItem()) {
            statusMenu->insertItem(item, hasDetails ? 1 : 0);
            statusMenu->insertItem(createTaggedSeparatorItem(), 1);
        }
    } else if (!drivesShown && drivesItem) {
        statusMenu->removeItem(drivesItem.get());
    }
}

void StatusMenu::menuDidClose(ui::Menu& menu) {
    DebugScope scope(console_, "menuDidClose");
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
    const auto endHotkey = features_.hotkeys.endRecorder ? features_.hotkeys.endRecorder->shortcut() : std::nullopt;
    if (event && event->type == ui::EventType::KeyDown && endHotkey &&
        endHotkey->matches(event->keyCode, event->modifierFlags) && sessionIsRunning()) {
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
    if (!sessionIsRunning() && lowerIconOpacity.get() && statusItem) {
        statusItem->button()->setAppearsDisabled(true);
    }

    if (!windows_.aWindowIsShown()) {
        platform_.runLoop->performAfterDelay(kMenuReactivationDelay,
                                             whileAlive([this] { reactivatePreviousFrontmostApp(); }));
    }
}

void StatusMenu::reactivatePreviousFrontmostApp() {
    if (!windows_.aWindowIsShown() && previousFrontmostApp) {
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

void StatusMenu::menuWillHighlightItem(ui::Menu&, ui::MenuItem* item) {
    if (console_.on) {
        console_.write("menu:willHighlightItem:", "willHighlightItem: " + (item != nullptr ? item->title() : std::string()));
    }
}
