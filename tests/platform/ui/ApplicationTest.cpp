// The application, the workspace, user notifications, sounds and hotkeys.
#include <fstream>

#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/UserNotificationCenter.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui::testing {
namespace {

class ApplicationTest : public UiFixture {
protected:
    // Builds a notification from a title with an optional subtitle and sound name. The other
    // fields keep their defaults.
    static UserNotification note(std::string title, std::optional<std::string> subtitle = std::nullopt,
                                 std::optional<std::string> sound = std::nullopt) {
        UserNotification n;
        n.title = std::move(title);
        n.subtitle = std::move(subtitle);
        n.soundName = std::move(sound);
        return n;
    }
};

TEST_F(ApplicationTest, TerminationRunsItsHandlerOnceAndStopsTheModalRuns) {
    // From here on, record captures the names posted on the local center.
    auto& posted = record(localCenter);
    int handled = 0;
    // What finds the shut-down under way (the display lost in its midst) lets it finish.
    bool terminatingWithin = false;
    app.setWillTerminate([&] {
        ++handled;
        // Inside the handler isTerminating is true. Once terminate returns, it is false.
        terminatingWithin = app.isTerminating();
    });
    app.terminate(nullptr);
    // The second terminate does nothing, so the handler count and the posted names stay at one.
    app.terminate(nullptr);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(app.isTerminated());
    EXPECT_TRUE(terminatingWithin);
    EXPECT_FALSE(app.isTerminating());
    EXPECT_EQ(posted, (std::vector<std::string>{"ApplicationWillTerminate"}));
    user.answerNextAlert(sim::ScriptedUser::AlertAnswer::pressing(0));
    // After termination a modal run ends with the abort response, even with a button press queued.
    EXPECT_EQ(std::make_shared<Alert>(app)->runModal(), kModalResponseAbort);
}

TEST_F(ApplicationTest, PolicyActivationAndBeeps) {
    app.setActivationPolicy(ActivationPolicy::Accessory);
    app.setActivationPolicy(ActivationPolicy::Regular);
    // Every policy that was set is kept, in order, not just the latest.
    EXPECT_EQ(app.activationPolicyHistory(),
              (std::vector<ActivationPolicy>{ActivationPolicy::Accessory, ActivationPolicy::Regular}));
    EXPECT_EQ(app.runningApplication()->activationPolicy(), ActivationPolicy::Regular);
    auto& posted = record(localCenter);
    app.activate();
    // Activating an app that is already active posts nothing, so only one become-active name
    // appears.
    app.activate();
    app.deactivate();
    EXPECT_EQ(posted, (std::vector<std::string>{"ApplicationDidBecomeActive", "ApplicationDidResignActive"}));
    app.beep();
    app.beep();
    EXPECT_EQ(app.beepCount(), 2u);
    // The simulated system version is at least 10.15 and below 14.1.
    EXPECT_FALSE(app.systemVersion().isAtLeast(14, 1));
    EXPECT_TRUE(app.systemVersion().isAtLeast(10, 15));
}

TEST_F(ApplicationTest, RunningApplicationsAreObservableWithOldAndNewValues) {
    std::vector<std::string> changes;
    // Applications that appeared arrive as newValue, and those that went away arrive as oldValue.
    workspace.observeRunningApplications([&](const RunningApplicationsChange& change) {
        for (const auto& a : change.newValue) {
            changes.push_back("+" + a->localizedName().value_or("?"));
        }
        for (const auto& a : change.oldValue) {
            changes.push_back("-" + a->localizedName().value_or("?"));
        }
    });
    auto& posted = record(workspaceCenter);
    // appInfo takes a pid, a name and a bundle identifier, plus an optional activation policy.
    auto mail = workspace.applicationLaunched(appInfo(501, "Mail", "com.example.mail"));
    auto helper =
        workspace.applicationLaunched(appInfo(502, "Helper", "com.example.helper", ActivationPolicy::Accessory));
    ASSERT_TRUE(mail->activate());
    EXPECT_EQ(workspace.frontmostApplication(), mail);
    // Terminating by pid succeeds once. A second call for the same pid returns false and posts
    // nothing more.
    EXPECT_TRUE(workspace.applicationTerminated(501));
    EXPECT_FALSE(workspace.applicationTerminated(501));
    // The terminated app was frontmost, so there is no front application afterwards.
    EXPECT_EQ(workspace.frontmostApplication(), nullptr);
    // Activation is not a change to the running list, which saw only the launches and the
    // termination.
    EXPECT_EQ(changes, (std::vector<std::string>{"+Mail", "+Helper", "-Mail"}));
    EXPECT_EQ(posted, (std::vector<std::string>{"WorkspaceDidLaunchApplication", "WorkspaceDidLaunchApplication",
                                                "WorkspaceDidActivateApplication", "WorkspaceDidDeactivateApplication",
                                                "WorkspaceDidTerminateApplication"}));
    // The fixture's own application counts as running.
    EXPECT_EQ(workspace.runningApplicationsWithBundleIdentifier("com.qz.Korvane").size(), 1u);
    EXPECT_EQ(workspace.runningApplicationsWithBundleIdentifier("com.example.helper"), std::vector{helper});
}

TEST_F(ApplicationTest, InstalledApplicationsAndOpening) {
    workspace.registerInstalledApplication(
        {"com.qz.Korvane-Vuvuzodo", "/Applications/Korvane Vuvuzodo.app", "Korvane Vuvuzodo", nullptr});
    EXPECT_EQ(workspace.urlForApplicationWithBundleIdentifier("com.qz.Korvane-Vuvuzodo"),
              "/Applications/Korvane Vuvuzodo.app");
    EXPECT_FALSE(workspace.urlForApplicationWithBundleIdentifier("com.example.none"));
    EXPECT_EQ(workspace.fullPathForApplication("Korvane Vuvuzodo"), "/Applications/Korvane Vuvuzodo.app");
    // An application with no registered entry gets the generic icon for its file type.
    EXPECT_EQ(workspace.iconForFile("/Applications/Other.app"), workspace.iconForFileType("app"));

    std::vector<std::string> handed;
    // Before an opener is set, opening a URL succeeds.
    EXPECT_TRUE(workspace.openURL("https://example.com/help"));
    workspace.setOpener([&](const Workspace::OpenRequest& r) {
        handed.push_back(r.target);
        return false;
    });
    // The opener refuses, so openFile fails and the failure is logged.
    EXPECT_FALSE(workspace.openFile("/Applications/Screen.app"));
    // An empty URL fails without reaching the opener, yet both attempts are counted in
    // openRequests.
    EXPECT_FALSE(workspace.openURL(""));
    EXPECT_EQ(workspace.openRequests().size(), 2u);
    EXPECT_EQ(handed, (std::vector<std::string>{"/Applications/Screen.app"}));
    EXPECT_TRUE(log.contains("The desktop could not open"));

    auto& posted = record(workspaceCenter);
    workspace.postWillSleep();
    workspace.postDidMount("/Volumes/Backup");
    EXPECT_EQ(posted, (std::vector<std::string>{"WorkspaceWillSleep", "WorkspaceDidMount"}));
}

TEST_F(ApplicationTest, NotificationsAreShownUnlessTheApplicationIsInFront) {
    UserNotificationCenter center(app, clock);
    struct AlwaysPresent : UserNotificationCenterDelegate {
        int asked = 0;
        bool shouldPresentNotification(UserNotificationCenter&, const UserNotification&) override {
            ++asked;
            return true;
        }
    } delegate;

    // Delivered while the app is not in front, so it is presented without asking anyone.
    center.deliver(note("Session started", std::nullopt, UserNotification::kDefaultSoundName));
    app.activate();
    // With the app in front and no delegate, the notification is stored but not presented.
    center.deliver(note("In front", "quietly"));
    center.setDelegate(&delegate);
    // With a delegate set, a notification delivered while the app is in front is presented when
    // the delegate agrees. The delegate is asked only this once.
    center.deliver(note("In front, asked"));
    ASSERT_EQ(center.deliveredNotifications().size(), 3u);
    EXPECT_TRUE(center.deliveredNotifications()[0].presented);
    EXPECT_FALSE(center.deliveredNotifications()[1].presented);
    EXPECT_TRUE(center.deliveredNotifications()[2].presented);
    EXPECT_EQ(delegate.asked, 1);
    // The delivery date comes from the test clock.
    EXPECT_EQ(center.deliveredNotifications()[0].deliveryDate, clock.now());

    center.removeDeliveredNotification(center.deliveredNotifications()[0].identifier);
    EXPECT_EQ(center.deliveredNotifications().size(), 2u);
    center.removeAllDeliveredNotifications();
    EXPECT_TRUE(center.deliveredNotifications().empty());
    // Removing delivered notifications does not shrink history, which keeps all three.
    EXPECT_EQ(center.history().size(), 3u);
}

TEST_F(ApplicationTest, SoundsComeFromTheSystemTheBundleOrAFile) {
    std::filesystem::create_directories(folder_ / "Sounds");
    // Writes a sound file into the fixture folder's Sounds directory so the bundle lookup can find
    // it.
    std::ofstream(folder_ / "Sounds" / "Ping.wav") << "RIFF....WAVE";
    SoundPlayer player(folder_, log);
    EXPECT_EQ(player.bundledSound("Missing"), nullptr);
    // A name that climbs out of the Sounds folder is refused.
    EXPECT_EQ(player.bundledSound("../Sounds/Ping"), nullptr);
    // A file that doesn't exist yields nullptr.
    EXPECT_EQ(player.soundWithContentsOfFile(folder_ / "nothing.mp3"), nullptr);
    auto ping = player.bundledSound("Ping");
    ASSERT_NE(ping, nullptr);
    ping->setPlaybackDeviceIdentifier("BuiltInSpeakerDevice");
    EXPECT_TRUE(ping->play());
    EXPECT_TRUE(player.soundNamed("Glass")->play());
    // Each play is logged with its source, its name (the file name for a bundled sound) and the
    // output device, if one was chosen.
    EXPECT_EQ(player.playbacks(),
              (std::vector<SoundPlayer::Playback>{{Sound::Source::File, "Ping.wav", "BuiltInSpeakerDevice"},
                                                  {Sound::Source::Named, "Glass", std::nullopt}}));
}

TEST_F(ApplicationTest, AHotkeyRunsWhatIsBoundToTheKeyStoredAtPressTime) {
    ShortcutRecorder recorder;
    // The recorder stores its shortcut in defaults under this key.
    recorder.setAssociatedUserDefaultsKey(defaults, "StartStopHotkey");
    int toggles = 0;
    // The binding is to the defaults key, not to a shortcut, so the stored value is looked up at
    // each press.
    hotkeys.bind("StartStopHotkey", [&] { ++toggles; });
    const Shortcut first = Shortcut::forKey("k", ModifierFlag::Command | ModifierFlag::Shift);
    const Shortcut second = Shortcut::forKey("j", ModifierFlag::Control);

    // pressHotkey returns how many bound actions ran.
    EXPECT_EQ(user.pressHotkey(first), 0u);  // nothing recorded yet
    ASSERT_TRUE(user.recordShortcut(recorder, first));
    EXPECT_EQ(recorder.shortcut(), first);
    EXPECT_EQ(user.pressHotkey(first), 1u);
    ASSERT_TRUE(user.recordShortcut(recorder, second));  // re-recorded: no new binding needed
    // The old shortcut no longer matches, because the stored value changed.
    EXPECT_EQ(user.pressHotkey(first), 0u);
    EXPECT_EQ(user.pressHotkey(second), 1u);
    EXPECT_EQ(toggles, 2);
    // A stored value that can't be read matches no press, and the recorder reports no shortcut.
    defaults.setObject("StartStopHotkey", Value("garbage"));
    EXPECT_EQ(user.pressHotkey(second), 0u);
    EXPECT_FALSE(recorder.shortcut());
}

}  // namespace
}  // namespace platform::ui::testing
