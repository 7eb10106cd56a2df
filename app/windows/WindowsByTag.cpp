// Windows, popovers and sheets opened and closed on request: a menu item or
// button names what to open by its tag; a button inside a window or sheet
// closes the one that holds it.

#include "app/ControllerParts.h"
#include "app/StatisticsControl.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/WelcomeWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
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
// A menu item is tried before a control; any other sender, or none, gives nullopt, and
// showAnyWindow then opens nothing.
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
    // The window is the one holding the sender's superview, not the sender itself; a sender that
    // is not a view, or has no superview, gives null.
    const auto* view = dynamic_cast<const ui::View*>(sender);
    return view != nullptr && view->superview() != nullptr ? view->superview()->window() : nullptr;
}

// Each sheet is ended with the stop response and then ordered out; a null window does nothing.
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
    // Only a popover already shown is brought forward; the calls before this one in showAnyWindow
    // are what open it.
    if (popover && popover->isShown()) {
        popover->window()->orderFront();
    }
}
}  // namespace

// The sender's tag picks what opens; a sender with no tag, or a tag not listed here, returns
// without a change.
void WindowControl::showAnyWindow(platform::Object* sender) {
    DebugScope scope(*app_.debugConsole_, "showAnyWindow");
    const auto tag = windowTagOf(sender);
    if (!tag) {
        return;
    }
    switch (*tag) {
        case ShowWindowPreferences:
            showPreferencesWindow();
            return;
        case ShowWindowRunningApps:
            // The running-apps picker is anchored to the status item's button, or to null when
            // there is no status item.
            app_.runningApps().showPicker(app_.status().statusItem ? app_.status().statusItem->button() : nullptr);
            orderFrontIfShown(app_.runningApps().runningAppsPopover);
            return;
        case ShowWindowOtherTime:
            updateOtherTimeWindow(&app_);
            orderFrontIfShown(app_.customDuration().popover);
            return;
        case ShowWindowAbout:
            // Nothing happens without an About window. Its text is filled before it is shown, it
            // is kept floating above ordinary windows, and the statistics start following how long
            // it is shown.
            if (app_.about().window) {
                fillAboutWindowText();
                app_.about().window->makeKeyAndOrderFront();
                app_.about().window->setLevel(ui::WindowLevel::Floating);
                app_.statisticsControl().followShownHowLong();
                KorvAlert::makeKorvaneFrontmost(*app_.platform().application);
            }
            return;
        default:
            return;
    }
}

void WindowControl::showPreferencesWindow() {
    if (!app_.prefs().prefsWindow) {
        return;
    }
    // The window is brought to the front and made key, then made key once more; the statistics and
    // frontmost steps match the About case.
    app_.prefs().prefsWindow->makeKeyAndOrderFront();
    app_.prefs().prefsWindow->makeKeyWindow();
    app_.statisticsControl().followShownHowLong();
    KorvAlert::makeKorvaneFrontmost(*app_.platform().application);
}

void WindowControl::closeAnyWindow(platform::Object* sender) {
    ui::Window* window = windowHolding(sender);
    if (window == nullptr) {
        return;
    }
    // The window is hidden first. A sheet also ends every sheet of the preferences and About
    // windows, through endAnySheet with the controller as sender. The dock icon policy is applied
    // again because a window has left the screen.
    window->orderOut();
    if (window->isSheet()) {
        endAnySheet(&app_);
    }
    applyDockIconPolicy();
}

void WindowControl::endAnySheet(platform::Object* sender) {
    DebugScope scope(*app_.debugConsole_, "endAnySheet");
    endSheetsOf(app_.prefs().prefsWindow);
    endSheetsOf(app_.about().window);
    // The controller as sender marks a call from closeAnyWindow: only the two windows' sheets are
    // ended, and the steps below are skipped.
    if (sender == &app_) {
        return;
    }
    // For a button, the sheet holding it is ended on its parent window with the stop response.
    if (ui::Window* sheet = windowHolding(sender); sheet != nullptr && sheet->sheetParent() != nullptr) {
        sheet->sheetParent()->endSheet(sheet, platform::kModalResponseStop);
    }
    // The trigger editor's cancel button also clears the trigger configuration window.
    if (sender != nullptr && sender == app_.triggers().triggerEditor.triggerConfigCancel.get()) {
        app_.triggers().cleanTriggerConfigWindow();
    }
}

void WindowControl::quitKorvane(platform::Object* sender) { app_.platform().application->terminate(sender); }

void WindowControl::windowDidBecomeKey(const platform::Notification& notification) {
    const platform::Object* window = notification.object;
    const bool ours =
        window != nullptr && (window == app_.prefs().prefsWindow.get() || window == app_.welcome().window.get() ||
                              window == app_.about().window.get());
    // Only the preferences, welcome and About windows count, and only on system 10.15 or later.
    if (!ours || !app_.platform().application->systemVersion().isAtLeast(10, 15)) {
        return;
    }
    const auto visible = [](const Ref<ui::Window>& w) { return w && w->isVisible(); };
    // Any of the three still visible gives the application the regular activation policy.
    if (visible(app_.prefs().prefsWindow) || visible(app_.welcome().window) || visible(app_.about().window)) {
        app_.platform().application->setActivationPolicy(ui::ActivationPolicy::Regular);
    }
}

void WindowControl::windowWillBeginSheet(const platform::Notification&) {
    DebugScope scope(*app_.debugConsole_, "windowWillBeginSheet");
    const auto& sheet = app_.triggers().triggerEditor.triggerConfigWindow;
    // Both sheet notifications recompute this flag from whether the trigger configuration window
    // is a sheet right now. The flag therefore follows the window's current state, not which
    // notification arrived.
    app_.triggers().runningAppsTriggerWindowIsOpen = sheet && sheet->isSheet();
}

void WindowControl::windowDidEndSheet(const platform::Notification&) {
    DebugScope scope(*app_.debugConsole_, "windowDidEndSheet");
    const auto& sheet = app_.triggers().triggerEditor.triggerConfigWindow;
    app_.triggers().runningAppsTriggerWindowIsOpen = sheet && sheet->isSheet();
}
