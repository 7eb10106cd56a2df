/*
 * Drives the notifications feature through the simulated app: how notifications are delivered,
 * whether each one sounds, the two sound pop-ups with the user's sounds folder, and the chain of
 * session reminders. The Notifications fixture reads the simulator's full delivery and playback
 * histories, so tests take a size before an action and compare it afterwards. Parameter tables run
 * the sound gate, the pane's choices and the reminder wording through that fixture. Reminders adds
 * a filter that turns deliveries of the reminder title into seconds after a start. Simulated time
 * moves only through advance, so timers, the sound debounce and the removals fire in a fixed
 * order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "core/PreferenceKeys.h"
#include "features/notifications/Notifications.h"
#include "interface/help/HelpActions.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/UserNotificationCenter.h"
#include "tests/app/SessionFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

namespace ui = platform::ui;
using ui::ControlState::Off;
using ui::ControlState::On;

class Notifications : public SessionFixture {
protected:
    // Both return the simulator's whole history, not only what was added since the last check.
    const std::vector<ui::UserNotification>& delivered() const { return sim().userNotifications->history(); }
    const std::vector<ui::SoundPlayer::Playback>& played() const { return sim().sounds->playbacks(); }
    // Sets the setting behind the pop-up directly: endSound for the end pop-up and startSound for
    // any other pop-up.
    void chooseSound(const platform::Ref<ui::PopUpButton>& popUp, int64_t index) {
        auto& notifications = app().notifications();
        (popUp == notifications.controls.endSound ? notifications.endSound : notifications.startSound).set(index);
    }
    // Sends fixed texts. The pop-up picks the sound, and sessionState says whether the
    // notification is a start or an end.
    void notify(bool sessionState, ui::PopUpButton* popUp) {
        app().notifications().deliverNotification("Title", "Sub", "Info", popUp, sessionState);
    }
    std::filesystem::path soundsFolder() const { return sim().applicationSupportFolder / "Sounds"; }
    // Creates the folder first, then writes a file whose only content is RIFF.
    void addUserFile(const std::string& name) const {
        std::filesystem::create_directories(soundsFolder());
        std::ofstream(soundsFolder() / name) << "RIFF";
    }
    // A separator shows as -- plus its tag, so the user-sounds separator with tag 99 reads --99.
    std::vector<std::string> titles(const platform::Ref<ui::PopUpButton>& popUp) const {
        std::vector<std::string> result;
        for (const auto& item : popUp->menu()->items()) {
            result.push_back(item->isSeparatorItem() ? "--" + std::to_string(item->tag()) : item->title());
        }
        return result;
    }
};

// --- The sound gate -------------------------------------------------------------------------

struct GateCase {
    const char* name;
    bool sessionState;
    bool useSound;
    bool sessionStateSound;
    int64_t index;          // 0: the system default; 1: a built-in sound
    const char* expected;   // "default", "played" or "silent"
};

class SoundGate : public Notifications, public ::testing::WithParamInterface<GateCase> {};

// Index 0 is the system default, which is delivered as the notification's soundName rather than
// played. The outcome is default when soundName is set, played when a new playback appears, and
// silent otherwise.
TEST_P(SoundGate, TheFlagAndBothBoxesDecideWhetherANotificationSounds) {
    const GateCase& c = GetParam();
    app().notifications().useSound.set(c.useSound);
    app().notifications().sessionStateSound.set(c.sessionStateSound);
    chooseSound(app().notifications().controls.startSound, c.index);
    const auto playedBefore = played().size();
    notify(c.sessionState, app().notifications().controls.startSound.get());
    ASSERT_FALSE(delivered().empty());
    const ui::UserNotification& last = delivered().back();
    const std::string outcome = last.soundName ? "default" : played().size() > playedBefore ? "played" : "silent";
    EXPECT_EQ(outcome, c.expected);
}

// The rows follow the rule table, with index 0 taking the place of systemDefaultChosen.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundGate,
    ::testing::Values(GateCase{"StateDefault", true, true, true, 0, "default"},
                      GateCase{"StateFile", true, true, true, 1, "played"},
                      GateCase{"StateWithoutStateBox", true, true, false, 1, "silent"},
                      GateCase{"StateWithoutSoundBox", true, false, true, 1, "silent"},
                      GateCase{"StateDefaultWithoutSoundBox", true, false, true, 0, "silent"},
                      GateCase{"ReminderWithoutStateBox", false, true, false, 1, "played"},
                      GateCase{"ReminderDefaultWithoutStateBox", false, true, false, 0, "default"},
                      GateCase{"ReminderWithoutSoundBox", false, false, true, 1, "silent"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Notifications, AnEmptySubtitleIsNoSubtitleAndTheTextsArePassedOn) {
    // An empty subtitle arrives as no subtitle at all rather than as an empty one.
    app().notifications().deliverNotification("T", "", "I", nullptr, false);
    ASSERT_FALSE(delivered().empty());
    EXPECT_EQ(delivered().back().title, "T");
    EXPECT_FALSE(delivered().back().subtitle.has_value());
    EXPECT_EQ(delivered().back().informativeText, "I");
    EXPECT_TRUE(delivered().back().presented) << "shown even while the application is frontmost";
}

// Two sounds 0.05 s apart: the second is skipped although both notifications are delivered. After
// a further 0.2 s, a sound plays again. A built-in sound is played as its pop-up title plus .wav.
TEST_F(Notifications, SoundsWithinATenthOfASecondAreSkippedButEveryNotificationIsDelivered) {
    chooseSound(app().notifications().controls.startSound, 1);
    const auto deliveredBefore = delivered().size();
    const auto playedBefore = played().size();
    notify(false, app().notifications().controls.startSound.get());
    advance(0.05);
    notify(false, app().notifications().controls.startSound.get());
    EXPECT_EQ(delivered().size(), deliveredBefore + 2);
    EXPECT_EQ(played().size(), playedBefore + 1);
    ASSERT_GT(played().size(), 0u);
    EXPECT_EQ(played().back().name, app().notifications().controls.startSound->titleOfSelectedItem() + ".wav");

    advance(0.2);
    notify(false, app().notifications().controls.startSound.get());
    EXPECT_EQ(played().size(), playedBefore + 2);
}

TEST_F(Notifications, PreviewingPlaysTheChoiceAndStoresIt) {
    // Choosing position 0 beeps instead of playing a file. Before the second preview, advance(0.2)
    // moves past the tenth-of-a-second skip.
    const auto beeps = sim().application->beepCount();
    ASSERT_TRUE(user().choose(*app().notifications().controls.endSound, 0));
    EXPECT_EQ(sim().application->beepCount(), beeps + 1) << "the system default is the beep";
    EXPECT_EQ(stored(PrefKey::NotificationSoundEnd), platform::Value(0));

    advance(0.2);
    const auto playedBefore = played().size();
    ASSERT_TRUE(user().choose(*app().notifications().controls.endSound, 3));
    EXPECT_EQ(played().size(), playedBefore + 1);
    EXPECT_EQ(stored(PrefKey::NotificationSoundEnd), platform::Value(3));
}

// The stored value is the item's position, not its title.
TEST_F(Notifications, ChoosingASoundInEitherPopUpStoresItsPosition) {
    auto& controls = app().notifications().controls;
    const std::pair<platform::Ref<ui::PopUpButton>, std::string_view> popUps[] = {
        {controls.startSound, PrefKey::NotificationSoundStart}, {controls.endSound, PrefKey::NotificationSoundEnd}};
    for (const auto& [popUp, key] : popUps) {
        SCOPED_TRACE(std::string(key));
        ASSERT_TRUE(user().choose(*popUp, 2));
        EXPECT_EQ(stored(key), platform::Value(2));
    }
}

// The Notifications pane's interval and sounds as a person sets them: each
// is stored, and the session's reminders and sounds follow it.
struct PaneChoiceCase {
    const char* name;
    std::string_view key;
    int64_t stored;
    // Performs the person's action on the pane and returns whether the simulated user managed it.
    bool (*act)(platform::sim::ScriptedUser&, ::Notifications::Controls&);
    const char* effect;  // "interval": the reminders' wait; "start" / "end": the sound heard
    // Lets gtest print a case by its name.
    friend void PrintTo(const PaneChoiceCase& c, std::ostream* os) { *os << c.name; }
};

class NotificationsPaneChoice : public Notifications, public ::testing::WithParamInterface<PaneChoiceCase> {};

TEST_P(NotificationsPaneChoice, IsStoredAndFollowed) {
    const PaneChoiceCase& c = GetParam();
    auto& notifications = app().notifications();
    // The pane is opened first so that its controls can be used. The stored value is checked
    // before any session starts.
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "5Notifications"));
    ASSERT_TRUE(c.act(user(), notifications.controls));
    EXPECT_EQ(stored(c.key), platform::Value(c.stored));
    advance(1);  // past the preview's debounce

    const std::string effect = c.effect;
    // A typed 2 is stored as 2 minutes, and the reminder timer runs every 120 seconds.
    if (effect == "interval") {
        notifications.sendReminders.set(true);
        start(SessionStartIndefinite);
        ASSERT_TRUE(notifications.sessionReminderTimer);
        EXPECT_DOUBLE_EQ(notifications.sessionReminderTimer->interval(), c.stored * 60.0);
        return;
    }
    const auto& popUp = effect == "start" ? notifications.controls.startSound : notifications.controls.endSound;
    // The sound heard is the pop-up's title at the stored position plus .wav.
    const std::string heard = popUp->itemAtIndex(c.stored)->title() + ".wav";
    start(600);
    advance(1);
    // For the end sound, the session is killed so that its end sound is the last one played.
    if (effect == "end") {
        app().sessions().killSession();
    }
    ASSERT_FALSE(played().empty());
    EXPECT_EQ(played().back().name, heard);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, NotificationsPaneChoice,
    ::testing::Values(PaneChoiceCase{"ReminderInterval", PrefKey::SessionNotificationInterval, 2,
                                     [](platform::sim::ScriptedUser& person, ::Notifications::Controls& pane) {
                                         return person.type(*pane.reminderInterval, "2") &&
                                                person.endEditing(*pane.reminderInterval);
                                     },
                                     "interval"},
                      PaneChoiceCase{"StartSound", PrefKey::NotificationSoundStart, 4,
                                     [](platform::sim::ScriptedUser& person, ::Notifications::Controls& pane) {
                                         return person.choose(*pane.startSound, 4);
                                     },
                                     "start"},
                      PaneChoiceCase{"EndSound", PrefKey::NotificationSoundEnd, 5,
                                     [](platform::sim::ScriptedUser& person, ::Notifications::Controls& pane) {
                                         return person.choose(*pane.endSound, 5);
                                     },
                                     "end"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Notifications, TheBuiltInSoundsAreThereUnderTheirTitles) {
    // Starts at 1 to skip the default item. Each later item of the start pop-up must carry tag 1
    // and have a bundled sound under its title.
    for (size_t i = 1; i < app().notifications().controls.startSound->menu()->items().size(); ++i) {
        const auto item = app().notifications().controls.startSound->menu()->items()[i];
        EXPECT_EQ(item->tag(), 1);
        EXPECT_NE(sim().sounds->bundledSound(item->title()), nullptr) << item->title();
    }
}

// --- The pane's boxes, as a person ticks them -------------------------------------------------

TEST_F(Notifications, EachBoxStoresWhatThePersonChoseAndShowsItsSettingWhoeverChangesIt) {
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "5Notifications"));
    auto& feature = app().notifications();
    struct Case {
        platform::Ref<ui::Button> box;
        // A reference, so the loop reads and sets the feature's own setting.
        platform::Setting<bool>& setting;
    };
    const Case cases[] = {
        {feature.controls.sendReminders, feature.sendReminders},
        {feature.controls.onAutoStart, feature.onAutoStart},
        {feature.controls.onAutoEnd, feature.onAutoEnd},
        {feature.controls.useSound, feature.useSound},
        {feature.controls.sessionStateSound, feature.sessionStateSound},
        {feature.controls.removeDelivered, feature.removeDelivered},
    };
    // For each box, its state matches the setting, and a click flips the setting and stores 1 or
    // 0. Setting the value back directly updates the box again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.key());
        const bool before = c.setting.get();
        EXPECT_EQ(c.box->state() == On, before);
        ASSERT_TRUE(user().click(*c.box));
        EXPECT_EQ(c.setting.get(), !before);
        EXPECT_EQ(stored(c.setting.key()), platform::Value(before ? 0 : 1));
        // A change made elsewhere (a script, a reload) shows in the box.
        c.setting.set(before);
        EXPECT_EQ(c.box->state() == On, before);
    }
}

// --- The user's own sounds -----------------------------------------------------------------

TEST_F(Notifications, UserSoundsFollowTheFolderBehindASeparator) {
    // Of the three files, song.MP3.txt must be listed and readme must not be.
    addUserFile("song.MP3.txt");
    addUserFile("readme");
    addUserFile("bell.wav");
    app().notifications().updateNotificationSounds();
    const auto builtIn = std::vector<std::string>{"Default", "Chime", "Glass", "Ping", "Pop", "Tink"};
    auto expected = builtIn;
    expected.push_back("--99");
    const auto listed = titles(app().notifications().controls.endSound);
    // The six built-ins and the separator make 7 entries, followed by 2 user files, 9 in all.
    ASSERT_EQ(listed.size(), expected.size() + 2);
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 7), expected);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "song.MP3.txt"), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "readme"), listed.end());
    // The start pop-up holds the same list as the end pop-up.
    EXPECT_EQ(titles(app().notifications().controls.startSound), listed);

    // A user sound is played from the folder.
    chooseSound(app().notifications().controls.endSound, 7);
    // Position 7 is the first item after the separator, a user sound, so it is played from a file.
    app().notifications().playNotifSound(app().notifications().controls.endSound.get());
    ASSERT_FALSE(played().empty());
    EXPECT_EQ(played().back().source, ui::Sound::Source::File);

    // With the folder gone, opening the menu rebuilds both lists without the separator and the
    // user items, and item 0 shows the localized default title.
    std::filesystem::remove_all(soundsFolder());
    ASSERT_TRUE(user().openMenu(app().notifications().controls.endSound->menu()));
    user().closeMenu();
    EXPECT_EQ(titles(app().notifications().controls.endSound)[0], sim().strings->localized("pref_notif_sound_default"));
    EXPECT_EQ(titles(app().notifications().controls.endSound).size(), builtIn.size()) << "the separator and stale items went";
    EXPECT_EQ(titles(app().notifications().controls.startSound).size(), builtIn.size());
}

TEST_F(Notifications, AddingSoundsCopiesEachAndReportsEachFailure) {
    const auto source = sim().applicationSupportFolder / "incoming";
    std::filesystem::create_directories(source);
    // a.wav copies. b.wav already exists in the sounds folder, so its copy fails, and the one
    // alert is answered with button 0. Each outcome is logged once.
    std::ofstream(source / "a.wav") << "RIFF";
    std::ofstream(source / "b.wav") << "RIFF";
    addUserFile("b.wav");
    user().answerNextPanel({true, {(source / "a.wav").string(), (source / "b.wav").string()}});
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0));
    app().notifications().addNewSound();
    EXPECT_TRUE(std::filesystem::exists(soundsFolder() / "a.wav"));
    EXPECT_EQ(logCount("Successfully copied new sound file(s)"), 1u);
    EXPECT_EQ(logCount("Sound file(s) copy failed"), 1u);

    // A cancelled panel copies nothing and logs the cancellation.
    user().answerNextPanel({false, {}});
    app().notifications().addNewSound();
    EXPECT_TRUE(logged("User cancelled adding a new sound"));
}

// --- The reminder chain -----------------------------------------------------------------------

class Reminders : public Notifications {
protected:
    // The moments (seconds after the start) at which reminders were delivered.
    std::vector<double> reminderTimes(platform::Date start) const {
        std::vector<double> times;
        const std::string title = sim().strings->localized("notif_korv_keep_awake");
        for (const auto& n : delivered()) {
            // Counts only deliveries with the reminder title, an empty informative text and a date
            // at or after the start, as seconds from the start.
            if (n.title == title && n.informativeText.empty() && n.deliveryDate >= start) {
                times.push_back(n.deliveryDate - start);
            }
        }
        return times;
    }
};

// With 5 minutes, a reminder comes at 0, then the ticks at 300 and 600 each deliver about a second
// later, at 301 and 602.
TEST_F(Reminders, ASessionStartedByHandIsRemindedAtItsStartThenAboutASecondAfterEachTick) {
    app().notifications().reminderInterval.set(5);
    app().notifications().sendReminders.set(true);
    const platform::Date begin = now();
    start(SessionStartIndefinite);
    advance(10 * 60 + 5);
    EXPECT_EQ(reminderTimes(begin), (std::vector<double>{0, 301, 602}));
    ASSERT_FALSE(delivered().empty());
    // Five minutes uses the plural wording with the number 5.
    EXPECT_EQ(delivered().back().subtitle,
              platform::format(sim().strings->localized("notif_next_reminder_plural_int"), {int64_t{5}}));

    // Killing the session invalidates the timer, and 20 more minutes add no reminder.
    app().sessions().killSession();
    const auto count = reminderTimes(begin).size();
    advance(20 * 60);
    EXPECT_EQ(reminderTimes(begin).size(), count) << "the chain stops with the session";
    EXPECT_FALSE(app().notifications().sessionReminderTimer->isValid());
}

TEST_F(Reminders, TickingTheBoxDuringASessionStartsTheChainAndUntickingItStopsIt) {
    app().notifications().reminderInterval.set(1);
    const platform::Date begin = now();
    start(SessionStartIndefinite);
    ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "5Notifications"));
    // Ticking the box mid-session delivers one reminder at once (0) and another at 61 after the
    // 60-second tick. Unticking invalidates the timer.
    ASSERT_TRUE(user().click(*app().notifications().controls.sendReminders));
    advance(65);
    EXPECT_EQ(reminderTimes(begin), (std::vector<double>{0, 61}));

    ASSERT_TRUE(user().click(*app().notifications().controls.sendReminders));
    advance(5 * 60);
    EXPECT_EQ(reminderTimes(begin).size(), 2u);
    EXPECT_FALSE(app().notifications().sessionReminderTimer->isValid());
}

// A person reading an alert, or holding the status menu open, when a reminder
// is due still gets it on time.
TEST_F(Reminders, AReminderComesOnTimeWhateverThePersonHasOpen) {
    app().notifications().reminderInterval.set(1);
    app().notifications().sendReminders.set(true);
    const platform::Date begin = now();
    start(SessionStartIndefinite);
    advance(50);
    // The alert stays open 30 s from 50 s, and the menu is held open until 130 s, yet the
    // reminders still arrive at 61 and 122.
    user().answerNextAlert(platform::sim::ScriptedUser::AlertAnswer::pressing(0, 30.0));
    displayHelpMessage(app().platform(), paneHelpButton(*app().prefs().prefsNotifView));  // until 80 s
    ASSERT_TRUE(user().openMenu(app().status().statusMenu));
    advance(50);  // until 130 s
    ASSERT_TRUE(user().closeMenu());
    advance(5);
    EXPECT_EQ(reminderTimes(begin), (std::vector<double>{0, 61, 122}));
}

TEST_F(Reminders, ATriggerSessionIsRemindedAtEachTickOnly) {
    app().notifications().reminderInterval.set(5);
    app().notifications().sendReminders.set(true);
    const platform::Date begin = now();
    // No reminder at the start: the first comes at 300 and the next at 601.
    startTrigger(false);
    advance(10 * 60 + 5);
    EXPECT_EQ(reminderTimes(begin), (std::vector<double>{300, 601}));
}

struct IntervalCase {
    const char* field;
    int64_t minutes;
    const char* key;
};

class ReminderInterval : public Reminders, public ::testing::WithParamInterface<IntervalCase> {};

// The text is typed and committed by endEditing before the session. The timer and the wording
// follow the minutes used: 1 is singular, 5 is plural, and an empty field or 0 gives 60, plural.
TEST_P(ReminderInterval, TheWordingFollowsTheMinutesReallyWaited) {
    app().notifications().sendReminders.set(true);
    // Typed as a person does, then left.
    auto& field = *app().notifications().controls.reminderInterval;
    ASSERT_TRUE(user().type(field, GetParam().field));
    ASSERT_TRUE(user().endEditing(field));
    start(SessionStartIndefinite);
    EXPECT_DOUBLE_EQ(app().notifications().sessionReminderTimer->interval(), GetParam().minutes * 60.0);
    ASSERT_FALSE(delivered().empty());
    EXPECT_EQ(delivered().back().subtitle,
              platform::format(sim().strings->localized(GetParam().key), {GetParam().minutes}));
}

INSTANTIATE_TEST_SUITE_P(Fields, ReminderInterval,
                         ::testing::Values(IntervalCase{"1", 1, "notif_next_reminder_singular_int"},
                                           IntervalCase{"5", 5, "notif_next_reminder_plural_int"},
                                           // An empty field or 0 waits 60 minutes: plural, with 60.
                                           IntervalCase{"", 60, "notif_next_reminder_plural_int"},
                                           IntervalCase{"0", 60, "notif_next_reminder_plural_int"}));

// With a 1-minute interval, the tick at 60 s is followed by a removal at 119 s. Something is shown
// at 62 s and nothing at 120 s.
TEST_F(Reminders, DeliveredNotificationsGo59SecondsAfterEachTick) {
    app().notifications().reminderInterval.set(1);
    app().notifications().sendReminders.set(true);
    app().notifications().removeDelivered.set(true);
    start(SessionStartIndefinite);
    advance(60 + 2);
    EXPECT_FALSE(sim().userNotifications->deliveredNotifications().empty());
    advance(58);
    EXPECT_TRUE(sim().userNotifications->deliveredNotifications().empty());
}

// What stays on screen: the reminder a session starts with, anything not a
// reminder when the removal after a tick comes, and nothing once Korvane quits.
TEST_F(Reminders, TheRemovalsTakeOnlyRemindersAndQuittingTakesEverything) {
    app().notifications().reminderInterval.set(1);
    app().notifications().sendReminders.set(true);
    app().notifications().removeDelivered.set(true);
    // Reads what is on screen now, not the whole history.
    const auto shownTitles = [&] {
        std::vector<std::string> titles;
        for (const auto& n : sim().userNotifications->deliveredNotifications()) titles.push_back(n.title);
        return titles;
    };
    const std::string reminder = sim().strings->localized("notif_korv_keep_awake");
    // Delivered before the session, so the start has something to clear.
    app().notifications().deliverNotification("Earlier", "", "", app().notifications().controls.endSound.get(), true);

    start(SessionStartIndefinite);
    advance(1);
    EXPECT_EQ(shownTitles(), std::vector<std::string>{reminder}) << "a start clears what came before, not its reminder";

    advance(60.5);  // the tick at 60 s, its reminder a second later; the removal at 119 s
    // Delivered after the 61-second reminder and before the removal at 119 s, which leaves it in
    // place.
    app().notifications().deliverNotification("Session ended", "", "", app().notifications().controls.endSound.get(), true);
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{reminder, reminder, "Session ended"}));
    advance(58);
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"Session ended"});

    // As the program wires it.
    sim().application->setWillTerminate([this] { controller().applicationWillTerminate(); });
    // Quitting goes through the status menu's own item. After one second, the app has terminated
    // and nothing it delivered remains.
    const auto menu = app().status().statusMenu;
    const auto quit = menu->itemWithTitle(sim().strings->localized("statbar_mi_quit"));
    ASSERT_TRUE(quit);
    ASSERT_TRUE(user().openMenu(menu));
    ASSERT_TRUE(user().chooseItem(quit));
    advance(1);
    EXPECT_TRUE(sim().application->isTerminated());
    EXPECT_TRUE(shownTitles().empty()) << "nothing of Korvane's stays once it has quit: " << ::testing::PrintToString(shownTitles());
}

}  // namespace
