// The six global hotkeys: each recorder keeps its shortcut under its key, and
// the binder runs the key's action when that shortcut is pressed. The binder
// reads the key at the press, so a shortcut recorded later needs no new binding.

#include <array>
#include <string_view>

#include "app/AppDelegate.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "app/PreferenceKeys.h"
#include "app/SessionDuration.h"
#include "app/SessionStartCode.h"
#include "interface/alerts/KorvAlert.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/Workspace.h"

namespace ui = platform::ui;

namespace {

constexpr double kShowMenuDelay = 0.01;

// A session-toggle notification: its title and text keys, delivered without a sound.
void deliverToggleNotice(platform::Platform& platform, std::string_view titleKey, std::string_view textKey) {
    if (!platform.userNotifications) {
        return;
    }
    ui::UserNotification notice;
    notice.title = platform.strings->localized(titleKey);
    notice.informativeText = platform.strings->localized(textKey);
    platform.userNotifications->deliver(std::move(notice));
}

}  // namespace

void AppDelegate::setUpHotKeyBindings() {
    DebugScope scope(*this, "setUpHotKeyBindings");
    using Action = void (AppDelegate::*)();
    const std::array<std::tuple<platform::Ref<ui::ShortcutRecorder>*, std::string_view, Action>, 6> bindings{{
        {&hotK_StartEndSess, PrefKey::StartStopHotkey, &AppDelegate::toggleSessionFromHotkey},
        {&hotK_StartSess, PrefKey::StartHotkey, &AppDelegate::startSessionFromHotkey},
        {&hotK_EndSess, PrefKey::StopHotkey, &AppDelegate::endSessionFromHotkey},
        {&hotK_ShowMenu, PrefKey::ShowMenuHotkey, &AppDelegate::toggleStatusMenuFromHotkey},
        {&hotK_ToggleDisplaySleep, PrefKey::AllowDisplaySleepHotKey, &AppDelegate::toggleDisplaySleepFromHotkey},
        {&hotK_ToggleAllowScreenSaver, PrefKey::AllowScreenSaverHotKey, &AppDelegate::toggleScreenSaverFromHotkey},
    }};
    for (const auto& [recorder, key, action] : bindings) {
        if (*recorder && defaults) {
            (*recorder)->setAssociatedUserDefaultsKey(*defaults, std::string(key));
        }
        if (platform_.hotkeys) {
            platform_.hotkeys->bind(std::string(key), [weak = weak_from_this(), action = action] {
                if (auto self = std::static_pointer_cast<AppDelegate>(weak.lock())) {
                    ((*self).*action)();
                }
            });
        }
    }
}

void AppDelegate::toggleSessionFromHotkey() {
    DebugScope scope(*this, "toggleSessionFromHotkey");
    if (!korvSession) {
        return;
    }
    if (korvSession->isActive() && korvSession->isTrigger()) {
        if (statusMenu) {
            statusMenu->cancelTracking();
        }
        askToDisableTriggersSoon();
        return;
    }
    if (korvSession->isActive()) {
        killSession();
        if (selectedIndexOf(hotK_IfSessionAct) != 0) {
            return;
        }
    }
    startSessionWithDuration(statusItem.get(), 0);
}

void AppDelegate::startSessionFromHotkey() {
    DebugScope scope(*this, "startSessionFromHotkey");
    if (!korvSession) {
        return;
    }
    const int64_t duration = hotK_StartSessDur ? hotK_StartSessDur->selectedTag() : 0;
    if (korvSession->isActive()) {
        killSession();
        if (korvSession->isActive()) {
            return;
        }
    }
    if (duration != SessionStartCustomDefault) {
        startSessionWithDuration(statusMenu.get(), duration);
        return;
    }
    int64_t seconds = defaults ? durationOf(defaults->integerForKey(PrefKey::CustomHotkeyHours),
                                            defaults->integerForKey(PrefKey::CustomHotkeyMinutes), 0)
                               : 0;
    if (seconds == 0) {
        platform_.log->write("Duration cannot be 0, +1 second added");
        seconds = 1;
    }
    startCountdown(seconds);
    startSessionWithDuration(this, SessionStartNoCountdown);
}

void AppDelegate::endSessionFromHotkey() {
    DebugScope scope(*this, "endSessionFromHotkey");
    if (!korvSession || !korvSession->isActive()) {
        platform_.application->beep();
        return;
    }
    if (korvSession->isTrigger()) {
        if (statusMenu) {
            statusMenu->cancelTracking();
        }
        askToDisableTriggersSoon();
        return;
    }
    killSession();
}

void AppDelegate::toggleStatusMenuFromHotkey() {
    DebugScope scope(*this, "toggleStatusMenuFromHotkey");
    if (statusMenuOpen) {
        if (statusMenu) {
            statusMenu->cancelTracking();
        }
        return;
    }
    previousFrontmostApp = platform_.application->workspace().frontmostApplication();
    KorvAlert::makeKorvaneFrontmost(*platform_.application);
    platform_.runLoop->performAfterDelay(kShowMenuDelay, [weak = weak_from_this()] {
        if (auto self = std::static_pointer_cast<AppDelegate>(weak.lock())) {
            self->showStatusMenu(self->hotK_ShowMenu ? static_cast<platform::Object*>(self->hotK_ShowMenu.get())
                                                     : self.get());
        }
    });
}

void AppDelegate::toggleDisplaySleepFromHotkey() {
    DebugScope scope(*this, "toggleDisplaySleepFromHotkey");
    if (!korvSession || !korvSession->isActive() || !csMenu_AllowDispSleep) {
        deliverToggleNotice(platform_, "notif_session_not_active", "disp_sleep_toggle_fail");
        return;
    }
    // Ticked exactly when the display is kept awake now: the press flips it.
    csMenu_AllowDispSleep->setState(korvSession->returnCanDisplaySleep() ? ui::ControlState::Off
                                                                         : ui::ControlState::On);
    enableDisableDisplaySleepFromMenu(csMenu_AllowDispSleep.get());
    deliverToggleNotice(platform_, "disp_sleep_toggled",
                        isTicked(csMenu_AllowDispSleep) ? "disp_sleep_toggle_allow" : "disp_sleep_toggle_prevent");
}

void AppDelegate::toggleScreenSaverFromHotkey() {
    DebugScope scope(*this, "toggleScreenSaverFromHotkey");
    if (!korvSession || !korvSession->isActive() || !csMenu_AllowSS) {
        deliverToggleNotice(platform_, "notif_session_not_active", "scrn_svr_toggle_fail");
        return;
    }
    csMenu_AllowSS->setState(isNotOff(csMenu_AllowSS) ? ui::ControlState::Off : ui::ControlState::On);
    enableDisableScreenSaverTimerFromMenu(csMenu_AllowSS.get());
    deliverToggleNotice(platform_, "scrn_svr_toggled",
                        isTicked(csMenu_AllowSS) ? "scrn_svr_toggle_allow" : "scrn_svr_toggle_prevent");
}
