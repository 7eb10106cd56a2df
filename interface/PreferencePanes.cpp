// The panes of the preferences window with every control that holds a stored
// preference. Pop-ups stored by position keep their positions stable (a
// stored position names an item); pop-ups stored by tag carry seconds or
// percents in their tags.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "features/general/GeneralPreferences.h"
#include "core/DurationChoices.h"
#include "core/SessionStartCode.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/idle/CursorMover.h"
#include "features/low_battery/LowBattery.h"
#include "features/notifications/Notifications.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/statistics/SessionStatistics.h"
#include "interface/InterfaceBuilder.h"
#include "interface/PreferencePanes.h"
#include "interface/preferences/PaneActions.h"
#include "interface/preferences/PaneObjects.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/preferences/WithoutPanel.h"
#include "interface/status/StatusMenu.h"
#include "interface/triggers/TriggersPane.h"

namespace ui = platform::ui;
using platform::Object;
using platform::Ref;

namespace {

// A position pop-up's own tag of the custom icon-style item.
constexpr int64_t kPaneCustomStyleTag = 99;

// The lambda holds actions by reference, so the PaneActions must outlive the control; the selector
// name is set with it.
void savesOnAction(PaneActions& actions, ui::Control& control) {
    control.setAction([&actions](Object* sender) { actions.savePreferences(sender); }, "savePreferences:");
}

// Item by item the positions that durationAtPosition reads.
void fillDurations(InterfaceBuilder& b, ui::PopUpButton& popUp) {
    // The tags carry the meaning. The first item holds SessionStartIndefinite, each listed
    // duration holds its count of seconds, and the last holds SessionStartCustomDefault. The order
    // is therefore indefinite, then the durations in kDurationChoices order, then the other time.
    InterfaceBuilder::addItem(popUp, b.text("pref_dur_indefinitely"), SessionStartIndefinite);
    for (const int64_t seconds : kDurationChoices) {
        InterfaceBuilder::addItem(popUp, b.secondsTitle(seconds), seconds);
    }
    InterfaceBuilder::addItem(popUp, b.text("gen_use_other_time"), SessionStartCustomDefault);
}

void fillTagged(InterfaceBuilder& b, ui::PopUpButton& popUp, std::initializer_list<int64_t> seconds) {
    for (const int64_t value : seconds) {
        // Each tag is the item's seconds, for example 120, titled 2 minutes.
        InterfaceBuilder::addItem(popUp, b.secondsTitle(value), value);
    }
}

void fillByPosition(InterfaceBuilder& b, ui::PopUpButton& popUp, std::initializer_list<std::string_view> keys) {
    // Tags count from 0 whatever the pop-up already holds. They equal positions only because every
    // pop-up passed here is new and empty, so three keys give tags 0, 1 and 2.
    int64_t position = 0;
    for (const std::string_view key : keys) {
        InterfaceBuilder::addItem(popUp, b.text(key), position++);
    }
}

// Twelve styles at positions 0, 1, 2, 4, 5, 6, 7, 9, 11, 13, 15 and 17, the
// gaps being separators between families; then the custom images.
void fillIconStyles(InterfaceBuilder& b, ui::PopUpButton& popUp) {
    // Each style's tag equals the position it must end up at.
    constexpr std::array<std::pair<int64_t, std::string_view>, 12> styles{{
        {0, "pref_appr_icon_pill"},
        {1, "pref_appr_icon_pill_empty"},
        {2, "pref_appr_icon_molecule"},
        {4, "pref_appr_icon_coffee_pot"},
        {5, "pref_appr_icon_coffee_cup"},
        {6, "pref_appr_icon_coffee_mug"},
        {7, "pref_appr_icon_kettle"},
        {9, "pref_appr_icon_owl"},
        {11, "pref_appr_icon_eye"},
        {13, "pref_appr_icon_sun_moon"},
        {15, "pref_appr_icon_emoji"},
        {17, "pref_appr_icon_words"},
    }};
    for (const auto& [position, key] : styles) {
        // Separators fill the gaps up to each style's position. After items 0 to 2 the count is 3,
        // so one separator goes in at 3 before the style at 4. The same step puts separators at 8,
        // 10, 12, 14 and 16.
        while (static_cast<int64_t>(popUp.numberOfItems()) < position) {
            InterfaceBuilder::addSeparator(popUp);
        }
        InterfaceBuilder::addItem(popUp, b.text(key), position);
    }
    // After the style at 17 the count is 18, so a separator goes at 18 and the custom item at 19,
    // tagged 99 rather than with its position.
    InterfaceBuilder::addSeparator(popUp);
    InterfaceBuilder::addItem(popUp, b.text("pref_appr_icon_custom"), kPaneCustomStyleTag);
}

// Item 0 is the system's alert sound; the built-in sounds carry tag 1 and are
// named after their sound files. The user's own sounds are added behind a
// separator (tag 99) when the sound pop-ups are refreshed; every item made
// here carries tag 1, so that the refresh keeps it.
void fillSounds(InterfaceBuilder& b, ui::PopUpButton& popUp) {
    // Six items in all, each tagged 1.
    InterfaceBuilder::addItem(popUp, b.text("pref_notif_sound_default"), 1);
    for (const char* name : {"Chime", "Glass", "Ping", "Pop", "Tink"}) {
        InterfaceBuilder::addItem(popUp, name, 1);
    }
}

Ref<ui::View> generalPane(InterfaceBuilder& b, const PaneObjects& p) {
    // The leading digit of each pane identifier matches the pane's place in the order
    // buildPreferencePanes adds them, from 0 to 7.
    auto pane = b.beginPane("0General");
    // Each pane view is also stored in the window's objects.
    p.window.prefsGenView = pane;
    GeneralPreferences::Controls& general = p.general.controls;
    general.launchAtLogin = b.checkbox("pref_gen_launch_at_login");
    general.hideDockIcon = b.checkbox("pref_gen_hide_dock_icon");
    general.statusItemClick = b.popUp();
    // Stored by position: tags 0 to 2 follow the order of the keys.
    fillByPosition(b, *general.statusItemClick,
                   {"pref_gen_click_opens_menu", "pref_gen_click_toggles_session", "pref_gen_click_alt_opens_menu"});
    general.defaultDuration = b.popUp();
    fillDurations(b, *general.defaultDuration);
    general.editDefaultDuration = b.pushButton("pref_gen_edit_duration");
    general.endTimeCalculation = b.popUp();
    fillByPosition(b, *general.endTimeCalculation, {"pref_gen_end_countdown", "pref_gen_end_clock"});
    p.screenSaver.allowBox = b.checkbox("pref_gen_allow_screen_saver");
    // 0 to 22 with 23 ticks, so the slider rests only on whole steps.
    p.screenSaver.delaySlider = b.slider(0, 22, 23);  // ScreenSaverDelayStep
    p.screenSaver.delayLabel = b.label();
    // The way back after "Do not ask again", and to the defaults of everything;
    // the layout finds them in the pane by their actions.
    b.pushButton("pref_gen_reset_warnings")
        ->setAction([&actions = p.actions](Object* sender) { actions.resetAllWarnings(sender); }, "resetAllWarnings:");
    b.pushButton("pref_gen_reset_all_prefs")
        ->setAction([&actions = p.actions](Object* sender) { actions.askToResetAllPrefs(sender); },
                    "askToResetAllPrefs:");
    // The pane is still open, so controls made here through the builder go into the General pane.
    buildWithoutPanelControls(b, p);
    return pane;
}

Ref<ui::View> sessionsPane(InterfaceBuilder& b, const PaneObjects& p) {
    auto pane = b.beginPane("1Sessions");
    p.window.prefsSessionView = pane;
    ScreenLock::Controls& lock = p.screenLock.controls;
    lock.inactivityDelay = b.popUp();
    // Tags are seconds from 60 to 7200, titled 1 minute up to 2 hours.
    fillTagged(b, *lock.inactivityDelay, {60, 120, 300, 600, 900, 1800, 3600, 7200});
    CursorMover::Controls& mover = p.cursorMover.controls;
    mover.interval = b.popUp();
    // From 30 seconds to 5 minutes.
    fillTagged(b, *mover.interval, {30, 60, 120, 300, 600});
    mover.startDelay = b.popUp();
    // Tags from 60 to 1800 seconds, titled 1 to 30 minutes.
    fillTagged(b, *mover.startDelay, {60, 120, 300, 600, 900, 1800});
    // 1 to 10 with 10 ticks, so ten whole steps.
    mover.smoothness = b.slider(1, 10, 10);
    mover.stopDelay = b.popUp();
    // The longest, 14400 seconds, is titled 4 hours.
    fillTagged(b, *mover.stopDelay, {900, 1800, 3600, 7200, 14400});
    // Low battery: a threshold above 100 ends the session as soon as the
    // machine runs on battery power.
    LowBattery::Controls& battery = p.lowBattery.controls;
    // With no tick marks, the threshold slides freely from 1 to 101.
    battery.threshold = b.slider(1, 101, 0);
    battery.thresholdLabel = b.label();
    // The warning tone while the display is closed.
    ClosedDisplay::Controls& tone = p.closedDisplay.controls;
    tone.repeatInterval = b.popUp();
    // Tags from 30 to 1800 seconds, titled 30 seconds to 30 minutes.
    fillTagged(b, *tone.repeatInterval, {30, 60, 120, 300, 600, 900, 1800});
    tone.toneVolume = b.popUp();
    // Each tag is the percent itself, for example 25, titled 25%.
    for (const int64_t percent : {5, 10, 25, 50, 75, 100}) {
        InterfaceBuilder::addItem(*tone.toneVolume, InterfaceBuilder::percentTitle(percent), percent);
    }
    return pane;
}

Ref<ui::View> triggersPane(InterfaceBuilder& b, const PaneObjects& p) {
    auto pane = b.beginPane("2Triggers");
    p.window.prefsTrigView = pane;
    p.triggers.enableBox = b.checkbox("pref_trig_enable");
    p.triggers.bindSwitch();
    return pane;
}

Ref<ui::View> drivesPane(InterfaceBuilder& b, const PaneObjects& p) {
    auto pane = b.beginPane("3RizorAvude");
    p.window.prefsDriveView = pane;
    p.rizorAvude.intervalField = b.field();
    p.general.bindControls();
    return pane;
}

Ref<ui::View> hotkeysPane(InterfaceBuilder& b, const PaneObjects& p) {
    auto pane = b.beginPane("4Hotkeys");
    p.window.prefsHotKeyView = pane;
    Hotkeys& keys = p.hotkeys;
    keys.ifSessionActiveMenu = b.popUp();
    fillByPosition(b, *keys.ifSessionActiveMenu, {"pref_hotk_end_and_start", "pref_hotk_end_only"});
    keys.startDurationMenu = b.popUp();
    fillDurations(b, *keys.startDurationMenu);
    keys.editStartDuration = b.pushButton("pref_gen_edit_duration");
    keys.bindPaneControls();
    // Each element is dereferenced and assigned a new recorder, so the list must point at the
    // slots to fill. refusalNotes[i] is the note for recorder i.
    const auto recorders = keys.recorders();
    for (size_t i = 0; i < recorders.size(); ++i) {
        *recorders[i] = b.shortcutRecorder();
        // Shown while the desktop refuses the recorded keys.
        keys.refusalNotes[i] = b.label();
        keys.refusalNotes[i]->setHidden(true);
    }
    // Said where the desktop delivers no global shortcuts, hidden elsewhere.
    auto unavailable = b.label(b.text("pref_hotk_unavailable"));
    // The identifier names this note, which is kept in no field.
    unavailable->identifier = "hotkeysUnavailable";
    // With no hotkeys service the note stays shown.
    if (const auto& hotkeys = p.platform.hotkeys) {
        // The note starts hidden exactly when the desktop offers global shortcuts, and the
        // observer keeps it in step. The weak pointer keeps the observer from holding the label
        // alive, and once the label is gone the change is skipped.
        unavailable->setHidden(hotkeys->offeredByDesktop().get());
        hotkeys->offeredByDesktop().observe([note = std::weak_ptr(unavailable)](bool, bool offered) {
            if (auto shown = note.lock()) shown->setHidden(offered);
        });
    }
    return pane;
}

Ref<ui::View> notificationsPane(InterfaceBuilder& b, const PaneObjects& p) {
    auto pane = b.beginPane("5Notifications");
    p.window.prefsNotifView = pane;
    Notifications::Controls& c = p.notifications.controls;
    c.reminderInterval = b.field();
    c.startSound = b.popUp();
    // Both sound pop-ups get the same six items.
    fillSounds(b, *c.startSound);
    c.endSound = b.popUp();
    fillSounds(b, *c.endSound);
    return pane;
}

Ref<ui::View> appearancePane(InterfaceBuilder& b, const PaneObjects& p) {
    StatusMenu& status = p.status;
    auto pane = b.beginPane("6Appearance");
    p.window.prefsAppearView = pane;
    status.pAppr_IconStyle = b.popUp();
    // Its tags are positions with gaps at the separators, plus 99 for the custom item.
    fillIconStyles(b, *status.pAppr_IconStyle);
    status.pAppr_StatusTitleFormat = b.popUp();
    fillByPosition(b, *status.pAppr_StatusTitleFormat, {"pref_appr_format_digits", "pref_appr_format_units"});
    // Tags 0 to 2 in the order of the three keys.
    status.pAppr_statusTitleFontSz = b.popUp();
    fillByPosition(b, *status.pAppr_statusTitleFontSz,
                   {"pref_appr_font_14", "pref_appr_font_11", "pref_appr_font_system"});
    status.makePictureTitleNote(b);
    // 0 to 20 with 21 ticks, so whole steps only.
    status.pAppr_StatusItemPadSldr = b.slider(0, 20, 21);
    status.pAppr_StatusItemPadSldrLbl = b.label();
    status.bindAppearanceControls();
    return pane;
}

Ref<ui::View> statisticsPane(InterfaceBuilder& b, const PaneObjects& p) {
    auto pane = b.beginPane("7Statistics");
    p.window.prefsStatsView = pane;
    p.statistics.enableBox = b.checkbox("pref_stat_enable");
    return pane;
}

// Every control holding a stored preference saves the preferences when the
// user changes it; features that act on a change at once observe or re-wire
// their controls themselves.
void wireSaving(const PaneObjects& p) {
    StatusMenu& status = p.status;
    const Notifications::Controls& notif = p.notifications.controls;
    const GeneralPreferences::Controls& general = p.general.controls;
    const ClosedDisplay::Controls& tone = p.closedDisplay.controls;
    const Hotkeys& keys = p.hotkeys;
    const std::initializer_list<ui::Control*> controls{
        general.defaultDuration.get(), general.statusItemClick.get(), general.endTimeCalculation.get(),
        p.hotkeys.ifSessionActiveMenu.get(), p.hotkeys.startDurationMenu.get(),
        status.pAppr_StatusTitleFormat.get(), status.pAppr_statusTitleFontSz.get(), notif.startSound.get(),
        notif.endSound.get(),
        p.screenLock.controls.inactivityDelay.get(),
        p.cursorMover.controls.interval.get(),
        p.cursorMover.controls.stopDelay.get(),
        general.hideDockIcon.get(), p.triggers.enableBox.get(),
        p.statistics.enableBox.get(),
        p.lowBattery.controls.threshold.get(), status.pAppr_StatusItemPadSldr.get(), p.cursorMover.controls.smoothness.get(),
        p.rizorAvude.intervalField.get(), notif.reminderInterval.get(), tone.repeatInterval.get(),
        tone.toneVolume.get(),
        keys.startEndRecorder.get(), keys.startRecorder.get(), keys.endRecorder.get(), keys.showMenuRecorder.get(),
        keys.displaySleepRecorder.get(), keys.screenSaverRecorder.get()};
    // Every pointer here is dereferenced, so wireSaving must run after all pane builders have
    // filled these fields.
    for (ui::Control* control : controls) {
        savesOnAction(p.actions, *control);
    }
    // The desktop keeps this one, not the preferences.
    general.launchAtLogin->setAction([&settings = p.general](Object*) { settings.launchAtLoginChosen(); },
                                     "updateLaunchAtLogin:");
    // The edit buttons in the General and Hotkeys panes share the editDefaultDuration action.
    for (ui::Button* edit : {general.editDefaultDuration.get(), p.hotkeys.editStartDuration.get()}) {
        edit->setAction([&actions = p.actions](Object* sender) { actions.editDefaultDuration(sender); },
                        "editDefaultDuration:");
    }
}

}  // namespace

void buildPreferencePanes(InterfaceBuilder& builder, const PaneObjects& panes, ui::View& container) {
    // This order fixes the order of the panes in the container.
    for (auto* makePane : {generalPane, sessionsPane, triggersPane, drivesPane, hotkeysPane, notificationsPane,
                           appearancePane, statisticsPane}) {
        container.addSubview(makePane(builder, panes));
    }
    // Closing the pane keeps later controls made with this builder out of the Statistics pane.
    builder.endPane();
    // Wiring comes last because it needs the controls of every pane.
    wireSaving(panes);
}
