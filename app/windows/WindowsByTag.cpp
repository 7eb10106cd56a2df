// Windows, popovers and sheets opened and closed on request: a menu item or
// button names what to open by its tag; a button inside a window or sheet
// closes the one that holds it.

#include "app/AppDelegate.h"
#include "interface/debug/DebugScope.h"
#include "features/running_apps/RunningApps.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/alerts/KorvAlert.h"
#include "interface/triggers/TriggersPane.h"
#include "interface/windows/ShowWindowTag.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Popover.h"
#include "platform/ui/StatusBarButton.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {
std::optional<int64_t> windowTagOf(const platform::Object* sender) {
    if (const auto* item = dynamic_cast<const ui::MenuItem*>(sender)) {
        return item->tag();
    }
    if (const auto* control = dynamic_cast<const ui::Control*>(sender)) {
        return control->tag();
    }
    return std::nullopt;
}

// The window of the view that holds the sender.
ui::Window* windowHolding(const platform::Object* sender) {
    const auto* view = dynamic_cast<const ui::View*>(sender);
    return view != nullptr && view->superview() != nullptr ? view->superview()->window() : nullptr;
}

void endSheetsOf(const Ref<ui::Window>& window) {
    if (!window) {
        return;
    }
    for (const auto& sheet : window->sheets()) {
        window->endSheet(sheet.get(), platform::kModalResponseStop);
        sheet->orderOut();
    }
}

// A popover asked for again while a window opened after it covers it comes
// back to the front, as a window asked for does.
void orderFrontIfShown(const Ref<ui::Popover>& popover) {
    if (popover && popover->isShown()) {
        popover->window()->orderFront();
    }
}
}  // namespace

void AppDelegate::showAnyWindow(platform::Object* sender) {
    DebugScope scope(*debugConsole_, "showAnyWindow");
    const auto tag = windowTagOf(sender);
    if (!tag) {
        return;
    }
    switch (*tag) {
        case ShowWindowPreferences:
            showPreferencesWindow();
            return;
        case ShowWindowRunningApps:
            runningApps().showPicker(status().statusItem ? status().statusItem->button() : nullptr);
            orderFrontIfShown(runningApps().runningAppsPopover);
            return;
        case ShowWindowOtherTime:
            updateOtherTimeWindow(this);
            orderFrontIfShown(customDuration().popover);
            return;
        case ShowWindowAbout:
            if (about().window) {
                fillAboutWindowText();
                about().window->makeKeyAndOrderFront();
                about().window->setLevel(ui::WindowLevel::Floating);
                followShownHowLong();
                KorvAlert::makeKorvaneFrontmost(*platform_.application);
            }
            return;
        default:
            return;
    }
}

void AppDelegate::showPreferencesWindow() {
    if (!prefs().prefsWindow) {
        return;
    }
    prefs().prefsWindow->makeKeyAndOrderFront();
    prefs().prefsWindow->makeKeyWindow();
    followShownHowLong();
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
}

void AppDelegate::closeAnyWindow(platform::Object* sender) {
    ui::Window* window = windowHolding(sender);
    if (window == nullptr) {
        return;
    }
    window->orderOut();
    if (window->isSheet()) {
        endAnySheet(this);
    }
    applyDockIconPolicy();
}

void AppDelegate::endAnySheet(platform::Object* sender) {
    DebugScope scope(*debugConsole_, "endAnySheet");
    endSheetsOf(prefs().prefsWindow);
    endSheetsOf(about().window);
    if (sender == this) {
        return;
    }
    if (ui::Window* sheet = windowHolding(sender); sheet != nullptr && sheet->sheetParent() != nullptr) {
        sheet->sheetParent()->endSheet(sheet, platform::kModalResponseStop);
    }
    if (sender != nullptr && sender == triggers().triggerEditor.triggerConfigCancel.get()) {
        triggers().cleanTriggerConfigWindow();
    }
}

void AppDelegate::quitKorvane(platform::Object* sender) { platform_.application->terminate(sender); }

void AppDelegate::windowDidBecomeKey(const platform::Notification& notification) {
    const platform::Object* window = notification.object;
    const bool ours = window != nullptr && (window == prefs().prefsWindow.get() || window == welcome().window.get() ||
                                            window == about().window.get());
    if (!ours || !platform_.application->systemVersion().isAtLeast(10, 15)) {
        return;
    }
    const auto visible = [](const Ref<ui::Window>& w) { return w && w->isVisible(); };
    if (visible(prefs().prefsWindow) || visible(welcome().window) || visible(about().window)) {
        platform_.application->setActivationPolicy(ui::ActivationPolicy::Regular);
    }
}

void AppDelegate::windowWillBeginSheet(const platform::Notification&) {
    DebugScope scope(*debugConsole_, "windowWillBeginSheet");
    const auto& sheet = triggers().triggerEditor.triggerConfigWindow;
    triggers().runningAppsTriggerWindowIsOpen = sheet && sheet->isSheet();
}

void AppDelegate::windowDidEndSheet(const platform::Notification&) {
    DebugScope scope(*debugConsole_, "windowDidEndSheet");
    const auto& sheet = triggers().triggerEditor.triggerConfigWindow;
    triggers().runningAppsTriggerWindowIsOpen = sheet && sheet->isSheet();
}
