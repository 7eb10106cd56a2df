// What a click on the status item does: open the status menu, or start or
// end a session at once, as the click preference and the kind of click say;
// and the End items, which always end the session.

#include <memory>
#include <optional>

#include "core/ControlReads.h"
#include "core/KorvSession.h"
#include "core/StatusMenuItemTag.h"
#include "features/general/GeneralPreferences.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/low_battery/LowBattery.h"
#include "interface/alerts/KorvAlert.h"
#include "interface/debug/DebugScope.h"
#include "interface/effects/KorvWindow.h"
#include "interface/status/StatusMenu.h"
#include "interface/status/StatusMenuSession.h"
#include "platform/Platform.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Screens.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/Workspace.h"

namespace ui = platform::ui;

namespace {

constexpr double kMenuOpenDelay = 0.01;
constexpr double kSecondaryScreenMenuDelay = 0.05;
constexpr double kTriggersQuestionDelay = 0.1;
constexpr double kFocusWindowLifetime = 0.06;
constexpr double kFocusWindowSide = 200.0;
constexpr double kMenuTopOffset = -5.0;

constexpr uint64_t kAlternateModifiers = ui::ModifierFlag::Control | ui::ModifierFlag::Command |
                                         ui::ModifierFlag::LeftCommandKey | ui::ModifierFlag::RightCommandKey;

std::optional<int64_t> clickTagOf(const platform::Object* sender) {
    if (const auto* control = dynamic_cast<const ui::Control*>(sender)) {
        return control->tag();
    }
    if (const auto* item = dynamic_cast<const ui::MenuItem*>(sender)) {
        return item->tag();
    }
    return std::nullopt;
}

// Control or Command held, or the right button.
bool isAlternateClick(const std::optional<ui::Event>& event) {
    if (!event) {
        return false;
    }
    return (event->modifierFlags & kAlternateModifiers) != 0 || event->type == ui::EventType::RightMouseDown ||
           event->type == ui::EventType::RightMouseUp;
}

}  // namespace

void StatusMenu::statusItemClicked(platform::Object* sender) {
    DebugScope scope(console_, "statusItemClicked", DebugExit::EndPrefix);
    const bool running = sessionIsRunning();
    const bool triggerRunning = running && session_.record()->isTrigger();
    const auto resetLowBatteryFlags = [this] {
        features_.lowBattery.askAgain();
        if (KorvSession* session = session_.record()) {
            session->setEndedForLowBattery(false);
        }
    };

    // The End item, the details' end button and the end-shortcut item end the
    // session whatever the click preference and the keys held.
    const auto tag = clickTagOf(sender);
    if (tag == StatusMenuItemEndSession || tag == StatusMenuItemEndShortcut) {
        if (statusMenu) {
            statusMenu->cancelTracking();
        }
        resetLowBatteryFlags();
        if (triggerRunning) {
            askToDisableTriggersSoon();
        } else if (running) {
            session_.endSession();
        }
        return;
    }

    const int64_t clickSetting = features_.general.statusItemClick.get();
    const bool alternate = isAlternateClick(platform_.application->currentEvent());
    const bool opensMenu = alternate ? clickSetting == StatusItemAlternateClickOpensMenu
                                     : clickSetting == StatusItemClickOpensMenu;
    if (opensMenu) {
        previousFrontmostApp = platform_.application->workspace().frontmostApplication();
        KorvAlert::makeKorvaneFrontmost(*platform_.application);
        platform_.runLoop->performAfterDelay(kMenuOpenDelay, whileAlive([this] { showStatusMenu(nullptr); }));
        return;
    }

    resetLowBatteryFlags();
    if (triggerRunning) {
        if (statusMenu) {
            statusMenu->cancelTracking();
        }
        askToDisableTriggersSoon();
    } else if (running) {
        session_.endSession();
    } else if (statusItem) {
        session_.startSession(statusItem.get(), 0);
    }
}

void StatusMenu::applyStatusItemClickSetting() {
    if (statusItem) {
        statusItem->setOpensMenuOnClick(features_.general.statusItemClick.get() == StatusItemClickOpensMenu);
    }
}

void StatusMenu::askToDisableTriggersSoon() {
    // Asked again while the question is up (its hotkey pressed again, End
    // chosen in the panel's menu): that question is the answer, and nothing
    // waits to ask again once it is cancelled.
    if (session_.isAskingToDisableTriggers()) {
        return;
    }
    // Two paths may ask for the same end (the End item and Command-X as the
    // menu closes): one question is enough.
    if (pendingTriggersQuestion != 0) {
        platform_.runLoop->cancelPerform(pendingTriggersQuestion);
    }
    pendingTriggersQuestion = platform_.runLoop->performAfterDelay(kTriggersQuestionDelay, [this] {
        pendingTriggersQuestion = 0;
        session_.askToDisableTriggers();
    });
}

void StatusMenu::showStatusMenu(platform::Object* sender) {
    DebugScope scope(console_, "showStatusMenu");
    if (features_.general.hideDockIcon.get() == 0) {
        KorvAlert::makeKorvaneFrontmost(*platform_.application);
    }
    // No panel can be asked to open its item's menu: for the show-menu
    // hotkey the application draws the same menu itself. A status item's
    // menu placed at no view of the item is the front end's to draw.
    if (sender != nullptr && sender == features_.hotkeys.showMenuRecorder.get()) {
        if (statusItem && statusMenu) {
            statusItem->setMenu(statusMenu);
            platform_.application->menuTracking().open(statusMenu,
                                                       ui::MenuPlacement{nullptr, {}, nullptr, statusItem.get()});
        }
        return;
    }
    const auto& screens = platform_.application->screens();
    if (platform_.application->systemVersion().isAtLeast(10, 15) && screens.screens().size() > 1) {
        if (screens.screenUnderMouse() == screens.mainScreen()) {
            popUpKorvaneStatusItemMenu();
        } else {
            platform_.runLoop->performAfterDelay(kSecondaryScreenMenuDelay,
                                                 whileAlive([this] { popUpKorvaneStatusItemMenu(); }));
        }
        return;
    }
    if (statusItem && statusMenu) {
        statusItem->setMenu(statusMenu);
        statusItem->button()->performClick();
    }
}

void StatusMenu::popUpKorvaneStatusItemMenu() {
    DebugScope scope(console_, "popUpKorvaneStatusItemMenu");
    if (!statusMenu || !statusItem) {
        return;
    }
    const auto& screens = platform_.application->screens();
    const auto screen = screens.screenUnderMouse();
    const auto menuWidth = static_cast<float>(platform_.textMeasurer ? statusMenu->size(*platform_.textMeasurer).width
                                                                     : statusMenu->minimumWidth());
    const double mouseX = screens.mouseLocation().x;
    statusMenu->cancelTracking();
    const double rightEdge = screen ? screen->frame.x + screen->frame.width : 0.0;

    const ui::View* superview = statusItem->button()->superview();
    const double superviewWidth = superview != nullptr ? superview->frame().width : 0.0;
    const double x = mouseX + menuWidth >= rightEdge ? superviewWidth - menuWidth : 0.0;
    platform_.application->popUpMenu(statusMenu, statusMenu->itemAtIndex(0), {x, kMenuTopOffset}, superview);
}

void StatusMenu::highlightStatusItem() {
    if (statusItem) {
        statusItem->button()->highlight(true);
    }
}

void StatusMenu::createAndDestroyInvisibleFocusWindow() {
    const auto mouse = platform_.application->screens().mouseLocation();
    auto window = std::make_shared<KorvWindow>(*platform_.application,
                                               platform::graphics::Rect{mouse.x, mouse.y, kFocusWindowSide, kFocusWindowSide},
                                               ui::WindowStyle::Borderless);
    window->setBackgroundColor(platform::graphics::Color::clear());
    window->setOpaque(false);
    window->setLevel(ui::WindowLevel::Floating);
    window->makeKeyAndOrderFront();
    invisibleFocusWindow = window;
    const auto takeAway = [this, window] {
        window->orderOut();
        if (invisibleFocusWindow == window) {
            invisibleFocusWindow.reset();
        }
    };
    platform_.runLoop->performAfterDelay(kFocusWindowLifetime, whileAlive(takeAway));
}
