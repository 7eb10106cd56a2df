#pragma once

// A launched controller with helpers to start sessions and see what the user
// and the system see of them: the status title, the power assertions held,
// the sounds heard, the notifications and alerts shown.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/PreferenceKeys.h"
#include "core/SessionStartCode.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Strings.h"
#include "platform/sim/SimWifiNetwork.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/UserNotificationCenter.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "core/KorvSession.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/foundation/NotificationCenter.h"

inline constexpr const char* kSingleSystem = "Korvane (Single-Use - System)";
inline constexpr const char* kSingleDisplay = "Korvane (Single-Use - Display)";
inline constexpr const char* kTriggerSystem = "Korvane (Trigger - System)";
inline constexpr const char* kTriggerDisplay = "Korvane (Trigger - Display)";

class SessionFixture : public AppFixture {
protected:
    KorvSession& session() const { return *app().korvSession; }
    bool active() const { return session().isActive(); }
    void start(int64_t code) { app().sessions().startSessionWithDuration(&app(), code); }
    // A Trigger session started the way the trigger engine starts one.
    void startTrigger(bool allowDisplaySleep) {
        app().sessions().ct_AllowDispSleep = allowDisplaySleep;
        session().setActivationReason("Trigger: Office");
        session().setTrigger(true);
        session().setActive(true);
    }
    // A Trigger session the engine itself starts and keeps: one trigger that
    // holds while the Wi-Fi network is "Office".
    void startHeldTrigger() {
        platform::Value::Dictionary office{{"Name", platform::Value("Office")}, {"Enabled", platform::Value(true)},
                                           {"SSID", platform::Value("Office")}};
        app().triggers().triggers_ArrayController->addObject(platform::Value(std::move(office)));
        sim().system().wifiNetwork->setNetworkName("Office");
        app().triggers().enabled.set(true);
        ASSERT_TRUE(active() && session().isTrigger());
    }
    // Launches with this trigger list stored and the triggers on or off.
    void launchWithTriggers(std::vector<platform::Value> triggers, bool triggersOn = true) {
        store("Show Welcome Window", 0);
        store("Enable Triggers", triggersOn ? 1 : 0);
        store("Trigger Data", platform::Value(platform::Value::Array(std::move(triggers))));
        launch();
    }
    void setChecked(const platform::Ref<platform::ui::Button>& box, bool on) {
        box->setState(on ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
    }

    std::string title() const { return app().status().statusItem->button()->title(); }
    std::vector<std::string> held() const {
        std::vector<std::string> names;
        for (const auto& assertion : assertions().held()) {
            names.push_back(assertion.name);
        }
        return names;
    }
    // The start and end pop-ups on two different built-in sounds, so that
    // what is heard tells which one played.
    void SetUp() override {
        AppFixture::SetUp();
        if (launchesInSetUp()) {
            useDistinctSessionSounds();
        }
    }
    // Both pop-ups list the built-in sounds first: Default, Chime, Glass, ...
    void useDistinctSessionSounds() const {
        store(PrefKey::NotificationSoundStart, 1);  // Chime
        store(PrefKey::NotificationSoundEnd, 2);    // Glass
    }
    // How many sounds were heard: "start" or "end". Sounds within a tenth of
    // a second of the previous one are skipped.
    std::size_t sounds(std::string_view which) const {
        const std::string file = which == "start" ? "Chime.wav" : "Glass.wav";
        const auto& played = sim().sounds->playbacks();
        return static_cast<std::size_t>(
            std::count_if(played.begin(), played.end(), [&file](const auto& playback) { return playback.name == file; }));
    }
    // The notifications delivered, and the latest as "title | subtitle | informative text".
    std::size_t notificationCount() const { return sim().userNotifications->history().size(); }
    std::string lastNotification() const {
        const auto& history = sim().userNotifications->history();
        if (history.empty()) {
            return "";
        }
        const auto& last = history.back();
        return last.title + " | " + last.subtitle.value_or("") + " | " + last.informativeText;
    }
    // How many alerts with the localized title were shown.
    std::size_t alertsTitled(std::string_view key) const {
        const std::string title = sim().strings->localized(key);
        const auto alerts = user().alertsShown();
        return static_cast<std::size_t>(std::count_if(alerts.begin(), alerts.end(), [&title](const auto& alert) {
            return alert->messageText() == title;
        }));
    }

    platform::Date now() const { return sim().clock->now(); }
    // Sets the clock (UTC) without letting time pass for the run loop.
    void setTime(int day, int hour, int minute) {
        sim().virtualClock().set(platform::Date{1704067200.0 + (day - 1) * 86400.0 + hour * 3600.0 + minute * 60.0});
    }
};
