// The six global hotkeys: each recorder keeps its shortcut under its key, and
// the binder runs the key's action when that shortcut is pressed. The binder
// reads the key at the press, so a shortcut recorded later needs no new binding.

#include <array>
#include <string_view>
#include <utility>

#include "core/DurationChoices.h"
#include "core/PreferenceKeys.h"
#include "core/SessionDuration.h"
#include "core/SessionStartCode.h"
#include "core/SettingDeclaration.h"
#include "core/StoredPosition.h"
#include "features/hotkeys/HotkeyRule.h"
#include "features/hotkeys/Hotkeys.h"
#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/HotkeyBinder.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UserNotificationCenter.h"

namespace ui = platform::ui;

namespace {

// Seconds between bringing the program to the front and showing the status menu in
// toggleStatusMenu.
constexpr double kShowMenuDelay = 0.01;

// A session-toggle notification: its title and text keys, delivered without a sound.
void deliverToggleNotice(platform::Platform& platform, std::string_view titleKey, std::string_view textKey) {
    // The caller has already flipped the state; without a notification center only the notice is
    // skipped.
    if (!platform.userNotifications) {
        return;
    }
    ui::UserNotification notice;
    notice.title = platform.strings->localized(titleKey);
    notice.informativeText = platform.strings->localized(textKey);
    platform.userNotifications->deliver(std::move(notice));
}

}  // namespace

namespace {

// Only the two pop-up positions are saved with the window; the custom duration parts are plain
// numbers.
constexpr SettingDeclaration kHotkeyDefaultHotkeyAction{
    .key = PrefKey::DefaultHotkeyAction, .kind = StoredKind::Number, .savedWithWindow = true};
constexpr SettingDeclaration kHotkeyStartNewSessionHotkeyDuration{
    .key = PrefKey::StartNewSessionHotkeyDuration, .kind = StoredKind::Number, .savedWithWindow = true};
constexpr SettingDeclaration kHotkeyCustomHotkeyHours{.key = PrefKey::CustomHotkeyHours, .kind = StoredKind::Number};
constexpr SettingDeclaration kHotkeyCustomHotkeyMinutes{
    .key = PrefKey::CustomHotkeyMinutes, .kind = StoredKind::Number};
constexpr SettingDeclaration kHotkeyCustomHotkeySeconds{
    .key = PrefKey::CustomHotkeySeconds, .kind = StoredKind::Number};

}  // namespace

const SettingDeclarations& Hotkeys::declaredSettings() {
    static const SettingDeclarations all{
        &kHotkeyDefaultHotkeyAction, &kHotkeyStartNewSessionHotkeyDuration, &kHotkeyCustomHotkeyHours,
        &kHotkeyCustomHotkeyMinutes, &kHotkeyCustomHotkeySeconds};
    return all;
}

Hotkeys::Hotkeys(platform::Platform& platform, platform::UserDefaults& store, platform::Object& owner,
                 HotkeySession& session, FeatureTracer& tracer)
    : customHours(store, kHotkeyCustomHotkeyHours.key),
      customMinutes(store, kHotkeyCustomHotkeyMinutes.key),
      ifSessionActive(store, kHotkeyDefaultHotkeyAction.key),
      startDuration(store, kHotkeyStartNewSessionHotkeyDuration.key),
      platform_(platform),
      store_(store),
      owner_(owner),
      session_(session),
      tracer_(tracer) {}

// Stops following refusals, so the observer, which captures this, cannot run after destruction.
Hotkeys::~Hotkeys() {
    if (platform_.hotkeys) platform_.hotkeys->refusedByDesktop().unobserve(refusalObserver_);
}

void Hotkeys::bindPaneControls() {
    bindings_.push_back(platform::ui::bindSelectedIndex(ifSessionActiveMenu, ifSessionActive));
    bindings_.push_back(platform::ui::bindSelectedIndex(startDurationMenu, startDuration));
}

// The if-active pop-up keeps an empty choice as it is, while the duration pop-up falls back to its
// first item.
void Hotkeys::repairStoredChoices() {
    repairStoredPosition(ifSessionActiveMenu, ifSessionActive, store_, *platform_.log, EmptyChoice::Kept);
    repairStoredPosition(startDurationMenu, startDuration, store_, *platform_.log, EmptyChoice::FirstItem);
}

void Hotkeys::showEditButton() {
    if (editStartDuration) {
        editStartDuration->setHidden(durationAtPosition(startDuration.get()) != SessionStartCustomDefault);
    }
}

// This order matches the key table in bindKeys and refusalNotes: index i links a recorder, its key
// and its note.
std::array<platform::Ref<ui::ShortcutRecorder>*, 6> Hotkeys::recorders() {
    return {&startEndRecorder,   &startRecorder,        &endRecorder,
            &showMenuRecorder,   &displaySleepRecorder, &screenSaverRecorder};
}

// Maps each refusal reason to its text key; a value outside the listed cases gets the
// held-elsewhere text.
std::string_view Hotkeys::refusalTextKey(ui::ShortcutRefusal reason) {
    switch (reason) {
        case ui::ShortcutRefusal::HeldElsewhere:
            return "pref_hotk_refused_held";
        case ui::ShortcutRefusal::NoKey:
            return "pref_hotk_refused_no_key";
        case ui::ShortcutRefusal::NotAccepted:
            return "pref_hotk_refused_not_accepted";
        case ui::ShortcutRefusal::KeptByGnome:
            return "pref_hotk_refused_kept_by_gnome";
    }
    return "pref_hotk_refused_held";
}

void Hotkeys::bindKeys() {
    FeatureTrace trace(tracer_, "setUpHotKeyBindings");
    using Action = void (Hotkeys::*)();
    const std::array<std::pair<std::string_view, Action>, 6> bindings{{
        {PrefKey::StartStopHotkey, &Hotkeys::toggleSession},
        {PrefKey::StartHotkey, &Hotkeys::startSession},
        {PrefKey::StopHotkey, &Hotkeys::endSession},
        {PrefKey::ShowMenuHotkey, &Hotkeys::toggleStatusMenu},
        {PrefKey::AllowDisplaySleepHotKey, &Hotkeys::toggleDisplaySleep},
        {PrefKey::AllowScreenSaverHotKey, &Hotkeys::toggleScreenSaver},
    }};
    const auto recorded = recorders();
    for (size_t i = 0; i < bindings.size(); ++i) {
        const auto& [key, action] = bindings[i];
        // A recorder that exists stores its shortcut under the key the binder reads at each press.
        if (*recorded[i]) {
            (*recorded[i])->setAssociatedUserDefaultsKey(store_, std::string(key));
        }
        if (platform_.hotkeys) {
            // The action runs only while the owner is alive; the weak reference keeps a late press
            // from reaching a destroyed object.
            platform_.hotkeys->bind(std::string(key), [weak = owner_.weak_from_this(), this, action = action] {
                if (weak.lock()) {
                    (this->*action)();
                }
            });
        }
    }
    // Observed once: a second bindKeys finds refusalObserver_ set and adds no other observer. Each
    // change in the desktop's refusals redraws the notes.
    if (platform_.hotkeys && refusalObserver_ == 0) {
        refusalObserver_ = platform_.hotkeys->refusedByDesktop().observe(
            [this](const std::vector<ui::RefusedShortcut>&, const std::vector<ui::RefusedShortcut>&) { showRefusals(); });
    }
    // Shows the refusals known now, before any change is reported.
    showRefusals();
}

void Hotkeys::showRefusals() {
    const auto recorded = recorders();
    for (size_t i = 0; i < recorded.size(); ++i) {
        const platform::Ref<ui::TextField>& note = refusalNotes[i];
        if (!note) continue;
        // No recorder or no binder counts as not refused.
        const auto refusal = *recorded[i] && platform_.hotkeys
                                 ? platform_.hotkeys->refusal((*recorded[i])->associatedUserDefaultsKey())
                                 : std::nullopt;
        if (refusal) note->setStringValue(platform_.strings->localized(refusalTextKey(*refusal)));
        // Each note is visible exactly while its shortcut is refused, and then carries that
        // refusal's text.
        note->setHidden(!refusal);
    }
}

std::optional<ui::Shortcut> Hotkeys::workingShortcut(const platform::Ref<ui::ShortcutRecorder>& recorder) const {
    // A shortcut counts as working only when the desktop offers global shortcuts, a shortcut is
    // recorded and its key is not refused; otherwise the result is empty.
    if (!recorder || !platform_.hotkeys || !platform_.hotkeys->offeredByDesktop().get()) return std::nullopt;
    const auto shortcut = recorder->shortcut();
    if (!shortcut || platform_.hotkeys->refusal(recorder->associatedUserDefaultsKey())) return std::nullopt;
    return shortcut;
}

void Hotkeys::toggleSession() {
    FeatureTrace trace(tracer_, "toggleSessionFromHotkey");
    // The step comes from the session facts; Start and Beep both start the default session, and
    // EndThenStart ends before starting.
    switch (startEndKeyStep(facts())) {
        case SessionKeyStep::AskToDisableTriggers:
            session_.askToDisableTriggers();
            break;
        case SessionKeyStep::End:
            session_.endSession();
            break;
        case SessionKeyStep::EndThenStart:
            session_.endSession();
            session_.startDefaultSession();
            break;
        case SessionKeyStep::Start:
        case SessionKeyStep::Beep:
            session_.startDefaultSession();
            break;
    }
}

void Hotkeys::startSession() {
    FeatureTrace trace(tracer_, "startSessionFromHotkey");
    // Reads the duration position before any ending; an active session is ended first, and if it
    // is still active afterwards nothing starts.
    const int64_t duration = durationAtPosition(startDuration.get());
    if (session_.sessionActive()) {
        session_.endSession();
        if (session_.sessionActive()) {
            return;
        }
    }
    // A fixed duration or start code goes straight to startSession; only the custom choice builds
    // a countdown.
    if (duration != SessionStartCustomDefault) {
        session_.startSession(duration);
        return;
    }
    // Uses the custom hours and minutes with seconds 0; a total of 0 becomes 1, so 0 h 0 m still
    // starts a one-second countdown.
    int64_t seconds = durationOf(customHours.get(), customMinutes.get(), 0);
    if (seconds == 0) {
        platform_.log->write("Duration cannot be 0, +1 second added");
        seconds = 1;
    }
    session_.startCountdownSession(seconds);
}

void Hotkeys::endSession() {
    FeatureTrace trace(tracer_, "endSessionFromHotkey");
    // Beep sounds only on its step; every ending step, and Start, just end the session.
    switch (endKeyStep(facts())) {
        case SessionKeyStep::Beep:
            platform_.application->beep();
            break;
        case SessionKeyStep::AskToDisableTriggers:
            session_.askToDisableTriggers();
            break;
        case SessionKeyStep::End:
        case SessionKeyStep::EndThenStart:
        case SessionKeyStep::Start:
            session_.endSession();
            break;
    }
}

SessionKeyFacts Hotkeys::facts() const {
    return {.sessionActive = session_.sessionActive(),
            .triggerSession = session_.triggerSession(),
            .startsAgainAfterEnding = ifSessionActive.get() == 0};
}

void Hotkeys::toggleStatusMenu() {
    FeatureTrace trace(tracer_, "toggleStatusMenuFromHotkey");
    // An open menu is only closed.
    if (session_.statusMenuOpen()) {
        session_.closeStatusMenu();
        return;
    }
    // The frontmost application is remembered before this program comes forward; the menu then
    // shows after kShowMenuDelay, attributed to the recorder, or to the owner when no recorder
    // exists.
    session_.rememberFrontmostApplication();
    session_.bringToFront();
    platform_.runLoop->performAfterDelay(kShowMenuDelay, [weak = owner_.weak_from_this(), this] {
        if (weak.lock()) {
            session_.showStatusMenu(showMenuRecorder ? static_cast<platform::Object*>(showMenuRecorder.get())
                                                     : &owner_);
        }
    });
}

void Hotkeys::toggleDisplaySleep() {
    FeatureTrace trace(tracer_, "toggleDisplaySleepFromHotkey");
    const std::optional<bool> allowed = session_.flipDisplaySleep();
    // An empty answer delivers the failure notice; otherwise the notice names the new state.
    if (!allowed) {
        deliverToggleNotice(platform_, "notif_session_not_active", "disp_sleep_toggle_fail");
        return;
    }
    deliverToggleNotice(platform_, "disp_sleep_toggled",
                        *allowed ? "disp_sleep_toggle_allow" : "disp_sleep_toggle_prevent");
}

void Hotkeys::toggleScreenSaver() {
    FeatureTrace trace(tracer_, "toggleScreenSaverFromHotkey");
    // Follows toggleDisplaySleep, with the screen-saver texts.
    const std::optional<bool> allowed = session_.flipScreenSaver();
    if (!allowed) {
        deliverToggleNotice(platform_, "notif_session_not_active", "scrn_svr_toggle_fail");
        return;
    }
    deliverToggleNotice(platform_, "scrn_svr_toggled", *allowed ? "scrn_svr_toggle_allow" : "scrn_svr_toggle_prevent");
}
