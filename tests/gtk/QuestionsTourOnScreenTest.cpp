// A tour of Korvane's own questions, answered by the person on screen.
//
// The questions are found in the code: every function of the program that
// makes an alert, a file panel or a sheet, or hands a message to a feature's
// port, is a place that asks; each must be one the tour asks and answers
// (its row below), or the tour fails, naming it. A place the tour names that
// no longer asks fails it as well.
//
// Each question is asked as a person or the program asks it, answered each
// way it offers on screen (each button, Escape, its window closed) and asked
// a second time while it is up: one question shows, and it answers. After
// each answer every way of starting and ending a session (the status menu,
// the status item's click set to start and end one, the global shortcuts, a
// script) must still do what it did before any question was asked, the
// questions those ways ask (switching Triggers off) coming as they did.

#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "core/SessionStartCode.h"
#include "core/StatusMenuItemTag.h"
#include "features/closed_display/ClosedDisplay.h"
#include "features/drive_keepalive/RizorAvude.h"
#include "features/general/GeneralPreferences.h"
#include "features/idle/CursorMover.h"
#include "features/screen_lock/ScreenLock.h"
#include "features/notifications/Notifications.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/low_battery/LowBattery.h"
#include "features/running_apps/RunningApps.h"
#include "interface/AboutWindow.h"
#include "interface/CustomImageSheet.h"
#include "interface/layout/InterfaceLayout.h"
#include "interface/layout/LayoutContext.h"
#include "interface/windows/ShowWindowTag.h"
#include "features/scripting/ScriptOperations.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Strings.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SimInterfaceAddresses.h"
#include "platform/sim/SimDriveFolders.h"
#include "platform/sim/SimLidMessages.h"
#include "platform/sim/SimLoginSession.h"
#include "platform/sim/SimNetworkConfiguration.h"
#include "platform/sim/SimPointer.h"
#include "platform/system/NetworkReachability.h"
#include "platform/system/ScriptingBridge.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/TextField.h"
#include "tests/app/SessionFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/PresentedOnScreen.h"
#include "tests/gtk/ShownByGtk.h"
#include "triggers/record/TriggerRecord.h"

namespace ui = platform::ui;

namespace {

// --- The places that ask, read from the code ---------------------------------------------

struct AskingPlace {
    std::string file;      // from the source tree's root
    std::string function;  // the function that asks
    bool operator<(const AskingPlace& other) const {
        return std::tie(file, function) < std::tie(other.file, other.function);
    }
    bool operator==(const AskingPlace& other) const = default;
};

std::string named(const AskingPlace& place) { return place.file + ": " + place.function; }

// A question is made where an alert, a file panel or a sheet is, or where a
// feature hands its port a message or a sheet to show.
const std::regex kAsks(R"(make_shared<[\w:]*(Alert|OpenPanel|SavePanel)>|displayAlert\(|beginSheet(Modal)?\(|showMessage\(|showSheet\()");
// The ports' and the alert's own ways of showing what they are given are no
// questions of their own: the places that hand them one are.
const std::set<std::string> kWaysOfShowing{"displayAlert", "showMessage", "showSheet"};

// The name a line defines, when it begins a function's definition: at the
// file's level (a type or a class before the name) or in a class there (a
// type before the name), no assignment before its parameters.
std::optional<std::string> definedFunction(const std::string& line) {
    static const std::set<std::string> keywords{"if", "for", "while", "switch", "return", "else", "case", "do",
                                                "using", "namespace", "class", "struct", "enum", "static_assert",
                                                "delete", "template", "public", "private", "protected"};
    const size_t indent = line.find_first_not_of(' ');
    if ((indent != 0 && indent != 4) || !(std::isalpha(static_cast<unsigned char>(line[indent])) || line[indent] == '_' || line[indent] == '~')) {
        return std::nullopt;
    }
    const size_t wordEnd = line.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_", indent);
    if (keywords.count(line.substr(indent, wordEnd - indent)) != 0) return std::nullopt;
    const size_t open = line.find('(');
    const size_t last = line.find_last_not_of(" \t");
    if (open == std::string::npos || line[last] == ';' || line.substr(0, open).find('=') != std::string::npos) {
        return std::nullopt;
    }
    size_t nameEnd = open;
    while (nameEnd > indent && line[nameEnd - 1] == ' ') --nameEnd;
    size_t nameStart = nameEnd;
    while (nameStart > indent && (std::isalnum(static_cast<unsigned char>(line[nameStart - 1])) || line[nameStart - 1] == '_' ||
                                  line[nameStart - 1] == '~')) {
        --nameStart;
    }
    if (nameStart == nameEnd || nameStart == indent) return std::nullopt;
    const char before = line[nameStart - 1];
    const bool typed = before == ' ' || before == '*' || before == '&';
    const bool ofClass = indent == 0 && before == ':' && nameStart >= 2 && line[nameStart - 2] == ':';
    if (!typed && !ofClass) return std::nullopt;
    return line.substr(nameStart, nameEnd - nameStart);
}

std::vector<AskingPlace> placesThatAsk() {
    const std::filesystem::path root = KORV_SOURCE_DIR;
    std::set<AskingPlace> places;
    for (const char* folder : {"app", "interface", "features", "triggers"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::string line;
            std::string function;
            while (std::getline(in, line)) {
                if (const auto defined = definedFunction(line)) function = *defined;
                const auto comment = line.find("//");
                const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
                if (!std::regex_search(code, kAsks) || kWaysOfShowing.count(function) != 0) continue;
                places.insert({std::filesystem::relative(entry.path(), root).string(), function});
            }
        }
    }
    return {places.begin(), places.end()};
}

// --- The fixture ----------------------------------------------------------------------------

// How a person answers a question on screen: a button (its position), Escape,
// or the window's close.
struct Way {
    enum Kind { Button, Escape, Close } kind;
    size_t button = 0;
    std::string name(const ui::Alert& alert) const {
        if (kind == Escape) return "Escape";
        if (kind == Close) return "its window closed";
        return "\"" + (button < alert.buttons().size() ? alert.buttons()[button]->title() : std::string("?")) + "\"";
    }
};

class QuestionsTour;

// An answer that ends the program: its button (a strings-table key), whether
// the program is started again, and what is wrong with the store it left
// (empty when it holds what the answer means).
struct Ending {
    std::string buttonKey;
    bool startsAgain;
    std::string (QuestionsTour::*storeLeft)() const;
};

// A question of the tour: what it asks (a strings-table key; of a pattern,
// the words before its first placeholder), the places in the code that ask
// it, how it is asked, how it is asked again while it is up, the answers
// that end the program, and whether it comes back once answered (the person
// then leaves it with its last button).
struct Question {
    std::string titleKey;
    std::vector<AskingPlace> places;
    void (QuestionsTour::*ask)();
    void (QuestionsTour::*askAgain)() = nullptr;
    std::vector<Ending> endings = {};
    bool comesBack = false;
};
std::vector<Question> tourQuestions();
void PrintTo(const Question& question, std::ostream* out) { *out << question.titleKey; }

class QuestionsTour : public PresentedOnScreen<SessionFixture> {
public:
    void SetUp() override {
        PresentedOnScreen<SessionFixture>::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(user().recordShortcut(*app().hotkeys().startEndRecorder, startEndKey_));
        ASSERT_TRUE(user().recordShortcut(*app().hotkeys().endRecorder, endKey_));
        ASSERT_TRUE(user().recordShortcut(*app().hotkeys().screenSaverRecorder, screenSaverKey_));
        sim().runLoop->setModalDriver([this](platform::RunLoop& loop) { modalPass(loop); });
        // A trigger that holds while the Wi-Fi network is "Office".
        app().triggers().triggers_ArrayController->addObject(platform::Value::dictionary(
            {{"Name", "Office"}, {"Enabled", true}, {"SSID", "Office"}}));
        app().triggers().enabled.set(true);
    }

    // A Trigger session as the engine starts one, and its end as the engine ends it.
    void joinWifi(const char* name) {
        sim().system().wifiNetwork->setNetworkName(name);
        sim().localCenter->post(std::string(platform::system::kReachabilityChangedNotification));
    }
    void startTriggerSession() {
        joinWifi("Office");
        advance(1.0);
        ASSERT_TRUE(active() && session().isTrigger()) << "the trigger starts no session";
    }
    void leaveTheTriggersPlace() { joinWifi("Home"); }

    // The status menu's End Session: its End item, or the End button of the
    // session's details where the menu shows those.
    void endFromTheMenu() {
        auto& status = app().status();
        if (!user().openMenu(status.statusMenu)) return;
        if (const auto item = status.statusMenu->itemWithTag(StatusMenuItemEndSession)) {
            user().chooseItem(item);
        } else {
            user().click(*status.endCurrentSessionButton);
        }
        closeMenuIfOpen();
    }

    // --- The person at the screen --------------------------------------------------------
    // The question the tour asks: its title, how it is answered, and how it
    // is asked again while it is up.
    struct Asked {
        std::string title;
        Way way;
        std::function<void()> askAgain;
        bool askedAgain = false;
        bool comesBack = false;
        bool answered = false;
        std::chrono::steady_clock::time_point answeredAt;
        size_t mostUp = 0;        // questions of its title up at once
        size_t mostOnScreen = 0;  // and their dialogs on screen
        std::vector<std::string> trouble;
        std::optional<std::string> wayName;
        const void* first = nullptr;  // the question (alert or sheet) first answered
        size_t ways = 0;  // what the question offers: its buttons, Escape, its close
    };

    // What a question asks begins with its title's fixed words.
    std::string titleOf(const Question& question) const {
        const std::string pattern = sim().strings->localized(question.titleKey);
        return pattern.substr(0, pattern.find('%'));
    }
    static bool asks(const std::string& text, const std::string& title) { return text.rfind(title, 0) == 0; }
    size_t upTitled(const std::string& title) const {
        size_t up = 0;
        for (const auto& alert : user().alertsShown()) {
            if (alert->isUp() && asks(alert->messageText(), title)) ++up;
        }
        return up + sheetsUpShowing(title);
    }
    static size_t dialogsShownTitled(const std::string& title) {
        size_t shown = 0;
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w != nullptr; w = w->next) {
            const bool asking = GTK_IS_MESSAGE_DIALOG(w->data) || shownAsSheet(GTK_WINDOW(w->data));
            if (!asking || !gtk_widget_get_mapped(GTK_WIDGET(w->data))) continue;
            const auto texts = textsShownBy(GTK_WINDOW(w->data));
            if (std::any_of(texts.begin(), texts.end(), [&](const std::string& text) { return asks(text, title); })) ++shown;
        }
        g_list_free(windows);
        return shown;
    }

    void clickButton(const ui::Alert& alert, GtkWindow* dialog, size_t index) {
        GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), static_cast<int>(index));
        if (button == nullptr) {
            ADD_FAILURE() << "the dialog has no button " << index;
            return;
        }
        // Clicked again a moment later while the dialog stays; a click that
        // never reaches it (a grab elsewhere) fails the tour, which goes on
        // as GTK's own click.
        passesShown_[&alert] = -40;
        if (++clicks_[&alert] > 4) {
            unreachable_.push_back("\"" + std::string(gtk_button_get_label(GTK_BUTTON(button))) + "\" of \"" +
                                   alert.messageText() + "\" with " +
                                   std::to_string(sim().application->shownPopovers().size()) + " popovers shown");
            gtk_button_clicked(GTK_BUTTON(button));
            return;
        }
        GtkDesktop::shared()->click(GtkDesktop::screenPoint(button));
    }

    void answer(const ui::Alert& alert, GtkWindow* dialog, const Way& way) {
        switch (way.kind) {
            case Way::Button: clickButton(alert, dialog, way.button); break;
            case Way::Escape: GtkDesktop::shared()->pressKey(GDK_KEY_Escape, GtkDesktop::screenPoint(GTK_WIDGET(dialog))); break;
            case Way::Close: gtk_window_close(dialog); break;
        }
    }

    // One pass of a modal run: GTK works, then the person looks at the
    // screen and acts on what asks, once it has been shown for a moment.
    void modalPass(platform::RunLoop& loop) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastPass_ > std::chrono::seconds(1)) runSince_ = now;
        lastPass_ = now;
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (now - runSince_ > std::chrono::seconds(20)) {
            ADD_FAILURE() << "a modal run nobody could answer on screen";
            runSince_ = now;
            loop.abortModal();
            return;
        }
        act(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        loop.advanceBy(0.005);
    }

    void act(std::chrono::steady_clock::time_point now) {
        if (GtkWidget* chooser = shown::fileChooser()) {
            if (++passesShown_[chooser] >= 3) {
                passesShown_.erase(chooser);
                if (!chooseThePathAsked(chooser)) gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
                runSince_ = now;
            }
            return;
        }
        const auto* session = sim().application->currentModalSession();
        auto* alert = session != nullptr ? dynamic_cast<ui::Alert*>(session->owner) : sheetAsking();
        if (alert == nullptr) {
            answerTheSheetAsked(now);
            return;
        }
        GtkWindow* dialog = presenters_->dialogOf(*alert);
        if (dialog == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(dialog)) || ++passesShown_[alert] < 3) return;
        runSince_ = now;
        // The panel's menu a choice was made in closes as the question comes,
        // and says so while the question is up.
        closeMenuIfOpen();
        if (!asked_ || !asks(alert->messageText(), asked_->title)) {
            // Any other question (one a way of ending asks) is left as it was: its last button.
            clickButton(*alert, dialog, alert->buttons().size() - 1);
            return;
        }
        Asked& asked = *asked_;
        if (lookAndAskAgain(asked, alert->buttons().size())) return;
        if (asked.first == nullptr) asked.first = alert;
        if (!asked.answered) {
            asked.answered = true;
            asked.answeredAt = now;
            asked.wayName = asked.way.name(*alert);
            if (asked.way.kind == Way::Button && asked.way.button >= alert->buttons().size()) {
                asked.trouble.push_back("fewer buttons than when first asked");
                clickButton(*alert, dialog, alert->buttons().size() - 1);
                return;
            }
            answer(*alert, dialog, asked.way);
            return;
        }
        // Another of it asking once it was answered is left as it was at once.
        // The one answered, still up a moment later: a way it does not take
        // (Escape without a key for it, a close it refuses) leaves it asking,
        // as shown; then the person leaves things as they are.
        if (alert != asked.first) {
            if (!asked.comesBack) asked.trouble.push_back("another of it still asking once it was answered");
        } else {
            const auto waited = std::chrono::milliseconds(asked.way.kind == Way::Button ? 3000 : 1000);
            if (now - asked.answeredAt < waited) return;
            if (asked.way.kind == Way::Button) asked.trouble.push_back("still asking after its button was clicked");
        }
        clickButton(*alert, dialog, alert->buttons().size() - 1);
    }

    // --- Ways of starting and ending a session ---------------------------------------------
    struct EndingWay {
        std::string name;
        std::function<bool()> start;  // false: this way starts nothing
        std::function<void()> end;
    };
    std::vector<EndingWay> endingWays() {
        auto& status = app().status();
        const auto withClickSetTo = [this](int64_t setting, const std::function<void()>& act) {
            app().general().statusItemClick.set(setting);
            act();
            app().general().statusItemClick.set(StatusItemClickOpensMenu);
        };
        return {
            {"the status menu", [&] { return user().chooseFromMenu(status.statusMenu, 3600); },
             [&] { endFromTheMenu(); }},
            {"the status item's click set to start and end",
             [&, withClickSetTo] {
                 withClickSetTo(StatusItemClickToggles, [&] { user().clickStatusItem(*status.statusItem); });
                 return true;
             },
             [&, withClickSetTo] { withClickSetTo(StatusItemClickToggles, [&] { user().clickStatusItem(*status.statusItem); }); }},
            {"the start-and-end shortcut", [&] { return user().pressHotkey(startEndKey_) == 1; },
             [&] { user().pressHotkey(startEndKey_); }},
            {"the end shortcut", [] { return false; }, [&] { user().pressHotkey(endKey_); }},
            {"a script", [&] { return script("start new session"); }, [&] { script("end session"); }},
        };
    }

    // A command handed over by the scripting service; true when it answered without an error.
    bool script(std::string name) {
        const auto answer = sim().scripting->perform(platform::system::ScriptCommand{std::move(name), std::nullopt});
        sim().runLoop->runUntilIdle();
        return !answer.error;
    }

    // Nothing running, nothing asking, the menu closed, the warnings as at first.
    void leaveNothingRunning() {
        closeMenuIfOpen();
        sim().system().powerSources->setBattery(80, true);
        app().lowBattery().endOnLowBattery.set(false);
        leaveTheTriggersPlace();
        advance(1.0);
        if (active()) app().sessions().killSession();
        defaults().removeObject("Disable Triggers");
        app().triggers().enabled.set(true);
        advance(1.0);
    }

    // What each way does: from nothing running, in a session of one's own, and
    // in a Trigger session (with the questions it asks there).
    // The way acts on the session that runs: what it asks, and whether the session ends.
    std::string endedBy(const EndingWay& way) {
        const bool trigger = session().isTrigger();
        const size_t before = user().alertsShown().size();
        way.end();
        // Long enough for the trigger engine's next pass (on its own second,
        // whose phase the real-time answers before have moved) to have come.
        advance(1.5);
        std::string titles;
        const auto alerts = user().alertsShown();
        for (size_t i = before; i < alerts.size(); ++i) titles += " \"" + alerts[i]->messageText() + "\"";
        return way.name + (trigger ? " in a Trigger session" : " in a session of one's own") + ": asks" +
               (titles.empty() ? std::string(" nothing") : titles) + ", " + (active() ? "still running" : "ended");
    }
    std::map<std::string, std::string> whatTheWaysDo() {
        std::map<std::string, std::string> seen;
        for (const EndingWay& way : endingWays()) {
            leaveNothingRunning();
            if (way.start()) {
                advance(1.0);
                seen[way.name + " from nothing"] = active() ? "starts a session" : "starts nothing";
            }
            leaveNothingRunning();
            start(0);
            seen[way.name + " own"] = endedBy(way);
            leaveNothingRunning();
            startTriggerSession();
            seen[way.name + " trigger"] = endedBy(way);
        }
        leaveNothingRunning();
        return seen;
    }

    // --- The questions: how each is asked ------------------------------------------------
    platform::Ref<ui::MenuItem> menuItemTitled(const std::string& key) {
        const std::string title = sim().strings->localized(key);
        for (const auto& item : app().status().statusMenu->items()) {
            if (item->title() == title) return item;
        }
        return nullptr;
    }
    void chooseInMenu(const std::string& key) {
        ASSERT_TRUE(user().openMenu(app().status().statusMenu));
        const auto item = menuItemTitled(key);
        ASSERT_NE(item, nullptr) << key;
        ASSERT_TRUE(user().chooseItem(item));
    }
    void closeMenuIfOpen() {
        if (sim().application->menuTracking().isTracking()) user().closeMenu();
    }

    void askToSwitchTriggersOff() {
        startTriggerSession();
        endFromTheMenu();
        advance(1.0);
    }
    void pressEndKey() { user().pressHotkey(endKey_); }

    void askForTheTriggersScreenSaverDelay() {
        startTriggerSession();
        app().sessions().ct_AllowScrnSvr = false;
        app().sessions().ct_ScreenSaverDelay = UINT64_MAX;
        ASSERT_TRUE(user().openMenu(app().status().statusMenu));
        ASSERT_TRUE(user().click(*app().status().csMenu_AllowSS));
        closeMenuIfOpen();
        advance(1.0);
    }
    void pressScreenSaverKey() { user().pressHotkey(screenSaverKey_); }

    void askHowLongADownloadMayStandStill() {
        defaults().setBool(PrefKey::ShowDownloadTimeout, true);
        chooseInMenu("statbar_mi_download");
        advance(1.0);
    }
    void chooseDownloadAgain() { chooseInMenu("statbar_mi_download"); }

    void askToEndForLowBattery() {
        app().lowBattery().endOnLowBattery.set(true);
        app().lowBattery().askFirst.set(true);
        app().lowBattery().ignoreOnAdapter.set(false);
        app().lowBattery().threshold.set(20);
        start(0);
        sim().system().powerSources->setBattery(10, false);
        app().lowBattery().check();
        advance(1.0);
    }
    void batteryLowerStill() { sim().system().powerSources->setBattery(9, false); }

    // The running session's closed-display box unticked in the menu (ticked first where it is not).
    void untickClosedDisplaySleep() {
        auto& box = *app().status().csMenu_AllowClsdDispSleep;
        ASSERT_TRUE(user().openMenu(app().status().statusMenu));
        if (box.state() == ui::ControlState::Off) {
            ASSERT_TRUE(user().click(box));
        }
        ASSERT_TRUE(user().click(box));
        closeMenuIfOpen();
    }
    void warnAboutClosedDisplaySleep() {
        defaults().setBool(PrefKey::SuppressClosedDisplayWarning, false);
        start(0);
        untickClosedDisplaySleep();
        advance(3.0);
    }

    void clickDisplaySleepsQuickPreference() {
        ASSERT_TRUE(user().openMenu(app().status().statusMenu));
        ASSERT_TRUE(user().click(*app().status().qp_AllwDsplySlp));
        closeMenuIfOpen();
    }
    void warnThatATriggerSessionKeepsItsOwnChoice() {
        defaults().setBool(PrefKey::SuppressTriggerSessionPrefsChangeWarning, false);
        startTriggerSession();
        clickDisplaySleepsQuickPreference();
        advance(1.0);
    }

    // The button of the preferences window that sends the action, however deep.
    static ui::Button* buttonSending(const ui::View& view, std::string_view action) {
        for (const auto& subview : view.subviews()) {
            auto* button = dynamic_cast<ui::Button*>(subview.get());
            if (button != nullptr && button->action().name == action) return button;
            if (ui::Button* inner = buttonSending(*subview, action)) return inner;
        }
        return nullptr;
    }
    void sayTheWarningsWereReset() {
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
        advance(0.5);
        ui::Button* reset = buttonSending(*app().prefs().prefsGenView, "resetAllWarnings:");
        ASSERT_NE(reset, nullptr) << "no button of the General pane resets the warnings";
        ASSERT_TRUE(user().click(*reset));
        advance(1.0);
    }

    // A script's start whose options make no session.
    void runAScriptThatStartsNothing() {
        sim().scripting->perform({"start new session", {{{"duration", "0"}, {"displaySleepAllowed", "no"}}}});
        advance(1.0);
    }
    void runItAgain() {
        sim().scripting->perform({"start new session", {{{"duration", "0"}, {"displaySleepAllowed", "no"}}}});
    }

    // The application picker's Start pressed with no row chosen.
    void startAnApplicationsSessionWithNoneChosen() {
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowRunningApps));
        const auto start = layout::buttonSending(app().runningApps().runningAppView.get(), "selectRunningApp:");
        auto* button = dynamic_cast<ui::Button*>(start.get());
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(user().click(*button));
    }
    void askForAnApplicationsSessionAgain() { startAnApplicationsSessionWithNoneChosen(); }

    // --- Preferences and windows ------
    // The custom style chosen in the Appearance pane with no pictures stored,
    // and its sheet cancelled: the pictures are said to be missing.
    void cancelTheCustomPicturesWithNoneStored() {
        defaults().removeObject("CustomActiveImage");
        defaults().removeObject("CustomInactiveImage");
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
        advance(0.5);
        ASSERT_TRUE(user().chooseTag(*app().status().pAppr_IconStyle, kCustomIconStyleTag));
        ASSERT_EQ(app().prefs().prefsWindow->attachedSheet(), app().customImageSheet().sheet);
        ASSERT_TRUE(user().click(*app().customImageSheet().cancelButton));
        advance(1.0);
    }
    static constexpr int64_t kCustomIconStyleTag = 99;

    // --- Triggers ------
    // The Triggers pane of the preferences window, shown by its toolbar item.
    void showTheTriggersPane() {
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowPreferences));
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "2Triggers"));
        advance(0.5);
    }
    // The editor's sheet opened by the list's add button, saved with nothing filled in.
    void saveANewTriggerLeftEmpty() {
        showTheTriggersPane();
        ASSERT_TRUE(user().clickSegment(*app().triggers().triggerAddRemove, 0));
        advance(0.5);
        ASSERT_TRUE(user().click(*app().triggers().triggerEditor.triggerConfigSave));
        advance(1.0);
    }
    void saveTheNewTriggerAgain() { user().click(*app().triggers().triggerEditor.triggerConfigSave); }

    // A trigger kept for a USB stick no longer plugged in, opened in the
    // editor by a double click on its row.
    void editATriggerWhoseDeviceIsGone() {
        auto& list = *app().triggers().triggers_ArrayController;
        const bool kept = std::any_of(list.content().begin(), list.content().end(),
                                      [](const platform::Value& record) { return record["Name"].stringOr("") == "Stick"; });
        if (!kept) {
            list.addObject(platform::Value::dictionary({{"Name", "Stick"}, {"Enabled", false}, {"USBDevice", "Gone Stick"},
                                                        {"TypeIDs", platform::Value::array({"10"})}}));
        }
        showTheTriggersPane();
        doubleClickTheStickTrigger();
        advance(1.0);
    }
    void doubleClickTheStickTrigger() {
        auto& list = *app().triggers().triggers_ArrayController;
        for (size_t row = 0; row < list.content().size(); ++row) {
            if (list.content()[row]["Name"].stringOr("") == "Stick") {
                user().doubleClickRow(*app().triggers().triggerNamesTable, static_cast<int64_t>(row));
            }
        }
    }

    // The editor's IP address criterion, added from its menu, asked to fill
    // in the address of a machine that has none.
    void askForTheAddressOfAMachineWithNone() {
        sim().system().interfaceAddresses->setInterfaceAddresses(std::vector<platform::system::InterfaceAddressRecord>{});
        showTheTriggersPane();
        auto& e = app().triggers().triggerEditor;
        ASSERT_TRUE(user().clickSegment(*app().triggers().triggerAddRemove, 0));
        addTheCriterion(trigger::TriggerTypeIPAddress);
        ASSERT_TRUE(user().click(*e.triggerGetIP));
        advance(1.0);
    }
    void askForTheAddressAgain() { user().click(*app().triggers().triggerEditor.triggerGetIP); }

    // --- Drives, pointer, sounds and the lock ------
    // The lid closed with the lock on closing chosen, on a desktop that will
    // not lock: the program says why and switches the lock off. The lid is
    // opened again once answered, the desktop able to lock as at first.
    void closeTheLidOnADesktopThatWillNotLock() {
        app().closedDisplay().lockOnClose.set(true);
        sim().system().loginSession->setCanLock(false);
        sim().system().lidMessages->closeLid();
        advance(1.0);
        sim().system().lidMessages->openLid();
        advance(0.5);
        app().closedDisplay().endGracePeriod();
        sim().system().loginSession->setCanLock(true);
    }

    // A chooser shown while a drive or a sound is being added: the person
    // goes into the folder, or picks the file, and clicks the accepting button.
    std::optional<std::filesystem::path> pathToChoose_;
    bool chooseThePathAsked(GtkWidget* chooser) {
        if (!pathToChoose_) return false;
        if (std::filesystem::is_directory(*pathToChoose_)) {
            gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), pathToChoose_->c_str());
        } else {
            gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(chooser), pathToChoose_->c_str());
        }
        GtkDesktop::pumpUntil([] { return false; }, 0.5);
        GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
        if (accept == nullptr) return false;
        GtkDesktop::shared()->click(GtkDesktop::screenPoint(accept));
        return true;
    }
    // The Drives pane's add button, a folder chosen that the desktop says of
    // as it is set here; the drive's row is taken out again once answered.
    void addADrive(platform::sim::SimDriveFolders::Folder folder) {
        const auto chosen = std::filesystem::temp_directory_path() / "korv-tour-drive";
        std::filesystem::create_directories(chosen);
        pathToChoose_ = chosen;
        sim().system().driveFolders->addFolder(chosen.string() + "/", folder);
        app().rizorAvude().enabled.set(true);
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "3RizorAvude"));
        ASSERT_TRUE(user().clickSegment(*app().rizorAvude().addRemove, 0));
        advance(1.0);
        pathToChoose_.reset();
        auto& drives = *app().rizorAvude().drives;
        while (!drives.arrangedObjects().empty()) drives.removeObjectAtArrangedIndex(0);
        app().rizorAvude().enabled.set(false);
    }
    // A question shown as a sheet runs no modal run: the person answers it
    // the same way while it is up.
    ui::Alert* sheetAsking() const {
        const auto alerts = user().alertsShown();
        for (auto it = alerts.rbegin(); it != alerts.rend(); ++it) {
            if ((*it)->isUp()) return it->get();
        }
        return nullptr;
    }
    void answerTheSheetWhileUp() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (sheetAsking() != nullptr && std::chrono::steady_clock::now() < until) modalPass(*sim().runLoop);
    }
    // The menu's Move Cursor quick preference ticked where the desktop lets
    // nothing move the pointer.
    void tickMoveCursor() {
        ASSERT_TRUE(user().openMenu(app().status().statusMenu));
        ASSERT_TRUE(user().click(*app().cursorMover().controls.quickToggle));
        closeMenuIfOpen();
    }
    void moveTheCursorWhereNothingMayMoveIt() {
        sim().system().pointer->setCanMove(false);
        tickMoveCursor();
        advance(0.5);
        answerTheSheetWhileUp();
        sim().system().pointer->setCanMove(true);
    }

    // The menu's lock-after-inactivity quick preference ticked on a desktop
    // that locks once a settings page allows it, not yet allowed.
    void tickLockAfterInactivity() {
        ASSERT_TRUE(user().openMenu(app().status().statusMenu));
        ASSERT_TRUE(user().click(*app().screenLock().controls.quickPreference));
        closeMenuIfOpen();
    }
    void chooseToLockWhereTheDesktopWillNot() {
        sim().system().loginSession->setCanLock(false);
        sim().system().loginSession->setLockPermissionSettingsPage("screen-lock");
        tickLockAfterInactivity();
        advance(0.5);
        answerTheSheetWhileUp();
        sim().system().loginSession->setLockPermissionSettingsPage(std::nullopt);
        sim().system().loginSession->setCanLock(true);
    }

    void addADriveOnTheNetwork() { addADrive({.volume = "Shared", .local = false}); }
    void addADriveThatTakesNoWrites() { addADrive({.volume = "Locked", .writable = false}); }

    // The Notifications pane's add button, a sound picked whose name the
    // sounds folder already holds: the copy fails and the program says so.
    void addASoundAlreadyThere() {
        const auto picked = std::filesystem::temp_directory_path() / "korv-tour-sound" / "Chime.wav";
        const auto kept = app().platform().applicationSupportFolder / "Sounds" / "Chime.wav";
        for (const auto& file : {picked, kept}) {
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << "RIFF";
        }
        pathToChoose_ = picked;
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, 101));
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "5Notifications"));
        ASSERT_TRUE(user().clickSegment(*app().notifications().controls.soundAddRemove, 0));
        advance(1.0);
        pathToChoose_.reset();
    }

    // --- DNS criterion ------
    // A criterion added to the editor from its menu.
    void addTheCriterion(trigger::TriggerTypeID id) {
        auto& e = app().triggers().triggerEditor;
        ASSERT_TRUE(user().clickSegment(*e.triggerConfigAddRemove, 0));
        const auto type = std::find_if(trigger::kCriterionTypes.begin(), trigger::kCriterionTypes.end(),
                                       [&](const auto& t) { return t.id == id; });
        const auto item = e.triggerConfigMenu->itemWithTag(type->editorTag);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(user().chooseItem(item));
        advance(0.5);
    }
    // The DNS criterion's add button takes in the servers the machine uses;
    // pressed again, it finds none that is new and says so.
    void askForTheDnsServersTwice() {
        using platform::system::NetworkAddress;
        sim().system().networkConfiguration->setDnsServers(std::vector<NetworkAddress>{*NetworkAddress::parse("192.0.2.53")});
        showTheTriggersPane();
        ASSERT_TRUE(user().clickSegment(*app().triggers().triggerAddRemove, 0));
        addTheCriterion(trigger::TriggerTypeDNS);
        pressTheDnsServersAdd();
        advance(0.5);
        pressTheDnsServersAdd();
        advance(1.0);
    }
    void pressTheDnsServersAdd() { user().clickSegment(*app().triggers().triggerEditor.dnsAddRemove, 0); }

    // --- Help and durations ------
    // The General pane's help button beside the default duration.
    static ui::Button* helpButtonOf(const ui::View& view, int64_t topic) {
        for (const auto& subview : view.subviews()) {
            auto* button = dynamic_cast<ui::Button*>(subview.get());
            if (button != nullptr && button->action().name == "displayHelpMessage:" && button->tag() == topic) return button;
            if (ui::Button* inner = helpButtonOf(*subview, topic)) return inner;
        }
        return nullptr;
    }
    void askForHelpOnTheDefaultDuration() {
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowPreferences));
        advance(0.5);
        ui::Button* help = helpButtonOf(*app().prefs().prefsGenView, kDefaultDurationTopic);
        ASSERT_NE(help, nullptr) << "no help button of the General pane tells of the default duration";
        ASSERT_TRUE(user().click(*help));
        advance(1.0);
    }
    // Clicked again on screen while its help is up, as a person does: the
    // help holds the program, so the click asks nothing more.
    void clickTheDefaultDurationHelpOnScreen() {
        ui::Button* help = helpButtonOf(*app().prefs().prefsGenView, kDefaultDurationTopic);
        ASSERT_NE(help, nullptr);
        GtkWidget* widget = presenters_->widgetOf(*help);
        ASSERT_NE(widget, nullptr) << "the help button is not on screen";
        GtkDesktop::shared()->click(GtkDesktop::screenPoint(widget));
    }
    static constexpr int64_t kDefaultDurationTopic = 4;

    // A custom default duration of no time at all, saved on its sheet.
    void saveADefaultDurationOfNoTime() {
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowPreferences));
        advance(0.5);
        ASSERT_TRUE(user().chooseTag(*app().general().controls.defaultDuration, kCustomDurationTag));
        auto& sheet = app().durationSheet();
        ASSERT_EQ(sheet.sheet->sheetParent(), app().prefs().prefsWindow.get());
        ASSERT_TRUE(user().type(*sheet.hours, "0"));
        ASSERT_TRUE(user().type(*sheet.minutes, "0"));
        ASSERT_TRUE(user().click(*sheet.okButton));
        advance(1.0);
    }
    static constexpr int64_t kCustomDurationTag = -2;

    // --- Endings and permissions ------
    // What is wrong with how the last answer ended the program, or did not:
    // an answer of the row's endings ends it, started again or not as it
    // should, exited without an error, no question asked after it and the
    // store on disk as the answer means; any other answer leaves it running.
    std::string howTheProgramEnded(const Question& question) const {
        const auto alerts = user().alertsShown();
        const auto last = std::find_if(alerts.rbegin(), alerts.rend(),
                                       [](const auto& alert) { return alert->lastResponse().has_value(); });
        std::string answer;
        if (last != alerts.rend()) {
            const auto button = static_cast<size_t>(*(*last)->lastResponse() - ui::AlertResponse::FirstButton);
            if (button < (*last)->buttons().size()) answer = (*last)->buttons()[button]->title();
        }
        const auto ending = std::find_if(question.endings.begin(), question.endings.end(), [&](const Ending& e) {
            return sim().strings->localized(e.buttonKey) == answer;
        });
        const bool ended = sim().application->isTerminated();
        if (ending == question.endings.end()) return ended ? "the program ended on \"" + answer + "\"" : "";
        if (!ended) return "the program still runs after \"" + answer + "\"";
        std::string wrong;
        const auto calls = processes().calls();
        const auto startedAgain = std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
            return call.detached && call.argv.back() == sim().application->identity().bundlePath;
        });
        if (startedAgain != (ending->startsAgain ? 1 : 0)) wrong += "started again " + std::to_string(startedAgain) + " times; ";
        if (sim().application->exitStatus() != 0) wrong += "exited in error; ";
        if (last != alerts.rbegin()) wrong += "\"" + alerts.back()->messageText() + "\" asked after it; ";
        return wrong + (this->*ending->storeLeft)();
    }
    // The program's windows go with it, and what the person saw of them.
    void forgetTheProgramOnScreen() {
        presenters_.reset();
        passesShown_.clear();
        clicks_.clear();
    }
    // The program that ended, started again as the tour first started it.
    void startAgain() {
        forgetTheProgramOnScreen();
        SetUp();
    }

    // The store as the program left it on disk.
    platform::UserDefaults storeOnDisk() const { return platform::UserDefaults(defaults().path(), *sim().log); }
    // Emptied: only what the quit sequence writes back (the two lists, the closed-display mode's state).
    std::string storeEmptied() const {
        std::string kept;
        for (const auto& key : storeOnDisk().persistentKeys()) {
            if (key != "Trigger Data" && key != "Rizor Avude Data" && key != "cdmEnabled") kept += " " + key;
        }
        return kept.empty() ? "" : "the emptied store still holds" + kept;
    }
    static constexpr const char* kPreviousVersionMarker = "Enable Verbose Logging";
    std::string storeConverted() const {
        const auto stored = storeOnDisk();
        if (stored.contains(kPreviousVersionMarker)) return "the converted store keeps the previous version's marker";
        if (stored.object("Status Item Click") != platform::Value(0)) return "the status item's click was not converted";
        return "";
    }
    std::string storeAsBefore() const {
        const auto stored = storeOnDisk();
        if (!stored.contains(kPreviousVersionMarker) || stored.object("Status Item Click") != platform::Value(1)) {
            return "the previous version's preferences were changed";
        }
        return "";
    }
    std::string storeAsBeforeAndBackedUp() const {
        const platform::UserDefaults backup(backupFolder() / "Korvane3Preferences.plist", *sim().log);
        if (!backup.contains(kPreviousVersionMarker)) return "the backup does not hold the previous version's preferences";
        return storeAsBefore();
    }
    static std::filesystem::path backupFolder() { return std::filesystem::temp_directory_path() / "korv-tour-backup"; }

    // The program started after an upgrade, the previous version's
    // preferences in its store: its launch asks what to do with them. The
    // person gives that question firstAnswer_ when set, then answers as the
    // tour does.
    std::optional<size_t> firstAnswer_;
    void startAfterAnUpgrade() {
        forgetTheProgramOnScreen();
        makePlatform();
        store(kPreviousVersionMarker, 0);
        store("Status Item Click", 1);
        ASSERT_TRUE(defaults().synchronize());
        present();
        sim().runLoop->setModalDriver([this](platform::RunLoop& loop) {
            const auto* session = sim().application->currentModalSession();
            auto* alert = session != nullptr ? dynamic_cast<ui::Alert*>(session->owner) : nullptr;
            if (!firstAnswer_ || alert == nullptr) return modalPass(loop);
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            GtkWindow* dialog = presenters_->dialogOf(*alert);
            if (dialog != nullptr && gtk_widget_get_mapped(GTK_WIDGET(dialog)) && ++passesShown_[alert] >= 3) {
                clickButton(*alert, dialog, *std::exchange(firstAnswer_, std::nullopt));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            loop.advanceBy(0.005);
        });
        launch();
    }
    // The offer answered with Back Up, its panel with a folder: the backup is
    // confirmed, then the offer comes back (and the person quits it).
    void backUpThePreviousVersionsPreferences() {
        std::filesystem::remove_all(backupFolder());
        std::filesystem::create_directories(backupFolder());
        pathToChoose_ = backupFolder();
        firstAnswer_ = 2;  // Back Up
        startAfterAnUpgrade();
        pathToChoose_.reset();
    }

    // The General pane's Reset All Preferences, asked on a sheet.
    void clickResetAllPreferences() {
        if (ui::Button* reset = buttonSending(*app().prefs().prefsGenView, "askToResetAllPrefs:")) user().click(*reset);
    }
    void askToResetAllPreferences() {
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowPreferences));
        advance(0.5);
        ASSERT_NE(buttonSending(*app().prefs().prefsGenView, "askToResetAllPrefs:"), nullptr);
        clickResetAllPreferences();
        advance(0.5);
        answerTheSheetWhileUp();
    }

    // The mover ticked where the desktop asks the person before the pointer
    // may move: the program says why first. Unticked and ticked again while
    // that is up, it asks once more.
    void tickMoveCursorWhereTheDesktopAsks() {
        auto& pointer = *sim().system().pointer;
        pointer.setAsksThePerson(platform::sim::SimPointer::Asks::EachLaunch);
        if (app().cursorMover().moves.get()) tickMoveCursor();
        tickMoveCursor();
        advance(0.5);
        answerTheSheetWhileUp();
        pointer.setAsksThePerson(std::nullopt);
    }
    void untickAndTickMoveCursor() {
        tickMoveCursor();
        tickMoveCursor();
    }

    // --- Sheets ------
    // A sheet is a window begun over another: it asks what it shows (its
    // title, its labels). The person answers it with its push buttons on
    // screen, Escape, or its window's close where GTK offers one.
    static void collectTexts(const ui::View& view, std::vector<std::string>& texts) {
        for (const auto& subview : view.subviews()) {
            const auto* field = dynamic_cast<const ui::TextField*>(subview.get());
            if (field != nullptr && !field->isHiddenOrHasHiddenAncestor()) texts.push_back(field->stringValue());
            collectTexts(*subview, texts);
        }
    }
    std::vector<ui::Window*> sheetsUpShowingAll(const std::string& title) const {
        std::vector<ui::Window*> up;
        for (ui::Window* window : sim().application->windows()) {
            if (!window->isSheet() || !window->isVisible() || !window->contentView()) continue;
            std::vector<std::string> texts{window->title()};
            collectTexts(*window->contentView(), texts);
            if (std::any_of(texts.begin(), texts.end(), [&](const std::string& text) { return asks(text, title); })) {
                up.push_back(window);
            }
        }
        return up;
    }
    size_t sheetsUpShowing(const std::string& title) const { return sheetsUpShowingAll(title).size(); }
    // On screen a sheet is a window modal over the one it was begun on.
    static bool shownAsSheet(GtkWindow* window) {
        return !GTK_IS_DIALOG(window) && gtk_window_get_modal(window) && gtk_window_get_transient_for(window) != nullptr;
    }
    static std::vector<std::string> textsShownBy(GtkWindow* window) {
        auto texts = shown::labels(GTK_WIDGET(window));
        const char* title = gtk_window_get_title(window);
        if (shownAsSheet(window) && title != nullptr) texts.emplace_back(title);
        return texts;
    }
    // The push buttons that answer it: usable, on screen, and none that asks
    // for more (a title ending in an ellipsis, a help topic's "?").
    void answeringButtons(const ui::View& view, std::vector<ui::Button*>& buttons) const {
        for (const auto& subview : view.subviews()) {
            auto* button = dynamic_cast<ui::Button*>(subview.get());
            const std::string ellipsis = "\u2026";
            if (button != nullptr && button->buttonType() == ui::ButtonType::MomentaryPushIn && button->isEnabled() &&
                !button->isHiddenOrHasHiddenAncestor() && !button->title().ends_with(ellipsis) && button->title() != "?") {
                GtkWidget* shownButton = buttonOnScreen(*button);
                if (shownButton != nullptr && gtk_widget_get_mapped(shownButton)) buttons.push_back(button);
            }
            answeringButtons(*subview, buttons);
        }
    }
    GtkWidget* buttonOnScreen(const ui::Button& button) const {
        return shown::findWidget(presenters_->widgetOf(button), GTK_TYPE_BUTTON);
    }
    // Its cancelling button (Escape's), else its last.
    static ui::Button* leavingButton(const std::vector<ui::Button*>& buttons) {
        const auto cancel =
            std::find_if(buttons.begin(), buttons.end(), [](ui::Button* b) { return b->keyEquivalent() == "\x1b"; });
        return cancel != buttons.end() ? *cancel : buttons.back();
    }
    void clickSheetButton(const ui::Window& sheet, ui::Button& button) {
        GtkWidget* shownButton = buttonOnScreen(button);
        passesShown_[&sheet] = -40;
        if (++clicks_[&sheet] > 4) {
            unreachable_.push_back("\"" + button.title() + "\" of the sheet showing \"" + asked_->title + "\"");
            gtk_button_clicked(GTK_BUTTON(shownButton));
            return;
        }
        GtkDesktop::shared()->click(GtkDesktop::screenPoint(shownButton));
    }

    // What the question up offers (its buttons, Escape, its close), how many
    // of it are up and on screen; asked again, once: true then.
    bool lookAndAskAgain(Asked& asked, size_t buttons) {
        asked.ways = buttons + 2;
        asked.mostUp = std::max(asked.mostUp, upTitled(asked.title));
        asked.mostOnScreen = std::max(asked.mostOnScreen, dialogsShownTitled(asked.title));
        if (!asked.askAgain || asked.askedAgain) return false;
        asked.askedAgain = true;
        asked.askAgain();
        return true;
    }
    // Acts on the sheet that shows the question asked, as act() on an alert:
    // asked again once, answered the way, and left by its cancelling button
    // when the way leaves it up (its button having said nothing about why).
    void answerTheSheetAsked(std::chrono::steady_clock::time_point now) {
        if (!asked_) return;
        const auto up = sheetsUpShowingAll(asked_->title);
        if (up.empty()) return;
        ui::Window& sheet = *up.front();
        GtkWindow* shownSheet = presenters_->gtkWindowOf(sheet);
        if (shownSheet == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(shownSheet)) || ++passesShown_[&sheet] < 3) return;
        runSince_ = now;
        closeMenuIfOpen();
        Asked& asked = *asked_;
        std::vector<ui::Button*> buttons;
        answeringButtons(*sheet.contentView(), buttons);
        if (buttons.empty()) {
            asked.trouble.push_back("a sheet with no button on screen");
            sheet.sheetParent()->endSheet(&sheet, 0);
            return;
        }
        if (lookAndAskAgain(asked, buttons.size())) return;
        if (asked.first == nullptr) asked.first = sheetAnswered_ = &sheet;
        const auto named = [](const ui::Button& button) { return "\"" + button.title() + "\""; };
        if (!asked.answered) {
            asked.answered = true;
            asked.answeredAt = now;
            alertsBeforeTheAnswer_ = user().alertsShown().size();
            if (GtkWindow* parent = gtk_window_get_transient_for(shownSheet)) beganOver_ = parent;
            switch (asked.way.kind) {
                case Way::Button:
                    if (asked.way.button >= buttons.size()) {
                        asked.trouble.push_back("fewer buttons than when first asked");
                        clickSheetButton(sheet, *buttons.back());
                        return;
                    }
                    asked.wayName = named(*buttons[asked.way.button]);
                    clickSheetButton(sheet, *buttons[asked.way.button]);
                    break;
                case Way::Escape:
                    asked.wayName = "Escape";
                    GtkDesktop::shared()->pressKey(GDK_KEY_Escape, GtkDesktop::screenPoint(GTK_WIDGET(shownSheet)));
                    break;
                case Way::Close:
                    // No close is offered on its frame: the person ends it with its own button.
                    if (!gtk_window_get_deletable(shownSheet)) {
                        asked.wayName = "no close on its frame, " + named(*leavingButton(buttons));
                        clickSheetButton(sheet, *leavingButton(buttons));
                        return;
                    }
                    asked.wayName = "its window closed";
                    gtk_window_close(shownSheet);
                    break;
            }
            return;
        }
        if (&sheet != asked.first) {
            asked.trouble.push_back("another of it still asking once it was answered");
        } else {
            const auto waited = std::chrono::milliseconds(asked.way.kind == Way::Button ? 3000 : 1000);
            if (now - asked.answeredAt < waited) return;
            const bool saidWhy = user().alertsShown().size() > alertsBeforeTheAnswer_;
            if (!saidWhy && asked.trouble.empty()) asked.trouble.push_back("still up after " + asked.wayName.value_or("?"));
        }
        clickSheetButton(sheet, *leavingButton(buttons));
    }
    // The person answers the sheet on screen while it is up; once it has
    // ended, the window it was begun over takes the person's input again.
    void answerWhileTheSheetAsks() {
        passesShown_.clear();
        clicks_.clear();
        beganOver_ = nullptr;
        sheetAnswered_ = nullptr;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto asking = [&] { return sheetsUpShowing(asked_->title) != 0 || sheetAsking() != nullptr; };
        while (asking() && std::chrono::steady_clock::now() < until) {
            modalPass(*sim().runLoop);
        }
        pumpUntil([&] { return dialogsShownTitled(asked_->title) == 0; }, 5.0);
        if (gtk_grab_get_current() != nullptr) {
            asked_->trouble.push_back("a window still holds the input once the sheet ended");
        }
        if (beganOver_ != nullptr && !gtk_widget_is_sensitive(GTK_WIDGET(beganOver_))) {
            asked_->trouble.push_back("the window it was begun over is left insensitive");
        }
        if (sheetAnswered_ != nullptr && sheetAnswered_->isSheet()) {
            asked_->trouble.push_back("gone but still attached to its window, which will not begin it again");
        }
    }
    size_t alertsBeforeTheAnswer_ = 0;
    GtkWindow* beganOver_ = nullptr;
    const ui::Window* sheetAnswered_ = nullptr;

    // The custom style chosen in the Appearance pane, no pictures stored: the
    // pictures' sheet.
    void chooseTheCustomPictures() {
        defaults().removeObject("CustomActiveImage");
        defaults().removeObject("CustomInactiveImage");
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowPreferences));
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "6Appearance"));
        advance(0.5);
        ASSERT_TRUE(user().chooseTag(*app().status().pAppr_IconStyle, kCustomIconStyleTag));
        answerWhileTheSheetAsks();
    }
    void chooseTheCustomStyleAgain() { user().chooseTag(*app().status().pAppr_IconStyle, kCustomIconStyleTag); }

    // The General pane's default duration set to the custom one, none stored:
    // its sheet. The default duration is put back once answered.
    void chooseACustomDefaultDuration() {
        defaults().removeObject(PrefKey::CustomDefaultHours);
        defaults().removeObject(PrefKey::CustomDefaultMinutes);
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowPreferences));
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, "0General"));
        advance(0.5);
        auto& popUp = *app().general().controls.defaultDuration;
        const int64_t before = popUp.selectedTag();
        ASSERT_TRUE(user().chooseTag(popUp, SessionStartCustomDefault));
        answerWhileTheSheetAsks();
        ASSERT_TRUE(user().chooseTag(popUp, before));
    }
    void clickEditDuration() { user().click(*app().general().controls.editDefaultDuration); }

    // The About window's Credits button.
    void showTheCredits() {
        ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, ShowWindowAbout));
        advance(0.5);
        ASSERT_TRUE(user().click(*app().about().creditsButton));
        answerWhileTheSheetAsks();
    }
    void clickCreditsAgain() { user().click(*app().about().creditsButton); }

    // The Triggers pane's add button: the editor's sheet for a new trigger.
    void addATrigger() {
        showTheTriggersPane();
        ASSERT_TRUE(user().clickSegment(*app().triggers().triggerAddRemove, 0));
        answerWhileTheSheetAsks();
    }
    void clickAddTriggerAgain() { user().clickSegment(*app().triggers().triggerAddRemove, 0); }

    // Asks the question, answered the way, asked again while up; what went wrong, said.
    Asked askAndAnswer(const Question& question, Way way) {
        asked_.emplace();
        asked_->title = titleOf(question);
        asked_->way = way;
        asked_->comesBack = question.comesBack;
        if (question.askAgain != nullptr) asked_->askAgain = [this, again = question.askAgain] { (this->*again)(); };
        (this->*question.ask)();
        advance(1.0);
        // Nothing asks any more once answered, and nothing of it stays on screen.
        pumpUntil([&] { return !sim().application->isModal() && dialogsShownTitled(asked_->title) == 0; }, 10.0);
        if (sim().application->isModal()) asked_->trouble.push_back("a modal run stays after the answer");
        if (upTitled(asked_->title) != 0) asked_->trouble.push_back("the question is still up after its answer");
        if (dialogsShownTitled(asked_->title) != 0) asked_->trouble.push_back("its dialog stays on screen");
        Asked done = std::move(*asked_);
        asked_.reset();
        return done;
    }

    const ui::Shortcut startEndKey_ = ui::Shortcut::forKey("k", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    const ui::Shortcut endKey_ = ui::Shortcut::forKey("e", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    const ui::Shortcut screenSaverKey_ = ui::Shortcut::forKey("s", ui::ModifierFlag::Control | ui::ModifierFlag::Option);
    std::optional<Asked> asked_;
    std::map<const void*, int> passesShown_;  // by alert or chooser
    std::map<const void*, int> clicks_;
    std::vector<std::string> unreachable_;  // buttons a person's clicks did not reach
    size_t lastButtons_ = 0;
    std::chrono::steady_clock::time_point lastPass_{};
    std::chrono::steady_clock::time_point runSince_{};
};

std::vector<Question> tourQuestions() {
    using T = QuestionsTour;
    return {
        {"alert_disable_trig_title", {{"app/triggers/TriggerDisabling.cpp", "askToDisableTriggers"}},
         &T::askToSwitchTriggersOff, &T::pressEndKey},
        {"alert_trig_scn_svr_title",
         {{"interface/status/CurrentSessionToggles.cpp", "askForScreenSaverDelay"},
          {"interface/alerts/KorvAlert.cpp", "askForScreenSaverDelay"}},
         &T::askForTheTriggersScreenSaverDelay, &T::pressScreenSaverKey},
        {"file_dwnld_title",
         {{"app/DownloadLink.cpp", "ask"}, {"features/downloads/DownloadSession.cpp", "chooseFile"}},
         &T::askHowLongADownloadMayStandStill, &T::chooseDownloadAgain},
        {"pref_sess_batt_is_below", {{"app/LowBatteryLink.cpp", "askToEndSession"}}, &T::askToEndForLowBattery,
         &T::batteryLowerStill},
        {"cdm_warning_title", {{"app/windows/Warnings.cpp", "warnAboutClosedDisplaySleep"}},
         &T::warnAboutClosedDisplaySleep, &T::untickClosedDisplaySleep},
        {"sess_is_trigger_title",
         {{"interface/status/QuickPreferences.cpp", "handleTriggerSessionPropertyChangeFromPrefs"}},
         &T::warnThatATriggerSessionKeepsItsOwnChoice, &T::clickDisplaySleepsQuickPreference},
        {"warn_diag_reset_conf_title", {{"app/windows/Warnings.cpp", "resetAllWarnings"}}, &T::sayTheWarningsWereReset},
        {"alert_applescript_fail_title", {{"features/scripting/ScriptOperations.cpp", "showFailureAlertLater"}},
         &T::runAScriptThatStartsNothing, &T::runItAgain},
        {"alert_app_select_title", {{"features/running_apps/AppBasedSessions.cpp", "selectRunningApp"}},
         &T::startAnApplicationsSessionWithNoneChosen, &T::askForAnApplicationsSessionAgain},
        {"cust_img_not_found_title", {{"app/windows/WindowLinks.cpp", "saveCustomStatusIcons"}},
         &T::cancelTheCustomPicturesWithNoneStored},
        {"trig_err_title", {{"interface/triggers/TriggerValidation.cpp", "errorCheckTriggerConfig"}},
         &T::saveANewTriggerLeftEmpty, &T::saveTheNewTriggerAgain},
        {"trig_err_cant_edit", {{"interface/triggers/TriggerList.cpp", "editTrigger"}}, &T::editATriggerWhoseDeviceIsGone,
         &T::doubleClickTheStickTrigger},
        {"alert_no_ip_address_title", {{"interface/triggers/ValuePickers.cpp", "getCurrentIPForNewTrigger"}},
         &T::askForTheAddressOfAMachineWithNone, &T::askForTheAddressAgain},
        {"alert_lck_scrn_fail_title", {{"features/screen_lock/ScreenLock.cpp", "lockOrSayWhyNot"}},
         &T::closeTheLidOnADesktopThatWillNotLock},
        {"alert_rizoravude_net_vol_title",
         {{"features/drive_keepalive/KorvBookmark.cpp", "scopeABookmark"},
          {"features/drive_keepalive/KorvBookmark.cpp", "createBookmark"},
          {"features/drive_keepalive/KorvBookmark.cpp", "showPlainAlert"}},
         &T::addADriveOnTheNetwork},
        {"drive_alive_write_err_title", {{"features/drive_keepalive/RizorAvude.cpp", "addDrive"}},
         &T::addADriveThatTakesNoWrites},
        {"error_generic_went_wrong_title", {{"features/notifications/UserSounds.cpp", "addNewSound"}},
         &T::addASoundAlreadyThere},
        {"move_cursor_request_title", {{"features/idle/CursorMover.cpp", "askPermission"}},
         &T::moveTheCursorWhereNothingMayMoveIt, &T::tickMoveCursor},
        {"lck_scrn_request_title", {{"features/screen_lock/ScreenLock.cpp", "askPermissionOrSave"}},
         &T::chooseToLockWhereTheDesktopWillNot, &T::tickLockAfterInactivity},
        {"dns_no_new_serv_title", {{"interface/triggers/ValuePickers.cpp", "updateTriggerDnsTable"}},
         &T::askForTheDnsServersTwice, &T::pressTheDnsServersAdd},
        {"help_message_default_duration_title", {{"interface/help/HelpActions.cpp", "displayHelpMessage"}},
         &T::askForHelpOnTheDefaultDuration, &T::clickTheDefaultDurationHelpOnScreen},
        {"alert_dd_less_one_min_title", {{"interface/durations/DurationSheet.cpp", "store"}},
         &T::saveADefaultDurationOfNoTime},
        {"ww1_lbl_welcome",
         {{"app/MigrationOffer.cpp", "askToConvertKorv3Prefs"}},
         &T::startAfterAnUpgrade,
         nullptr,
         {{"korv3_prefs_cnvrt_bttn_migrate", true, &T::storeConverted},
          {"korv3_prefs_cnvrt_bttn_reset", true, &T::storeEmptied},
          {"korv3_prefs_cnvrt_bttn_quit", false, &T::storeAsBefore}},
         true},
        {"korv3_prefs_cnvrt_backedup", {{"app/MigrationOffer.cpp", "prefsBackupPanelCompletion"}},
         &T::backUpThePreviousVersionsPreferences, nullptr,
         {{"korv3_prefs_cnvrt_bttn_quit", false, &T::storeAsBeforeAndBackedUp}}},
        {"prefs_reset_conf_body", {{"app/PreferencesReset.cpp", "askToResetAllPrefs"}}, &T::askToResetAllPreferences,
         &T::clickResetAllPreferences, {{"gen_use_continue", true, &T::storeEmptied}}},
        {"move_cursor_ask_title", {{"features/idle/CursorMover.cpp", "explainAsking"}},
         &T::tickMoveCursorWhereTheDesktopAsks, &T::untickAndTickMoveCursor},
        {"cust_img_active_caption", {{"app/windows/WindowLinks.cpp", "beginCustomImageSheet"}}, &T::chooseTheCustomPictures,
         &T::chooseTheCustomStyleAgain},
        {"other_time_hours_caption", {{"app/windows/WindowLinks.cpp", "editDefaultDuration"}},
         &T::chooseACustomDefaultDuration, &T::clickEditDuration},
        {"about_credits_text", {{"interface/AboutWindow.cpp", "showCredits"}}, &T::showTheCredits, &T::clickCreditsAgain},
        {"trig_config_lbl_criteria", {{"interface/triggers/TriggerList.cpp", "addNewTrigger"}}, &T::addATrigger,
         &T::clickAddTriggerAgain},
    };
}

// Every place that asks is a question the tour asks, and every place the
// tour names still asks.
TEST(QuestionsTourList, EveryQuestionTheCodeAsksIsToured) {
    std::set<AskingPlace> toured;
    for (const auto& question : tourQuestions()) {
        toured.insert(question.places.begin(), question.places.end());
    }
    const auto found = placesThatAsk();
    const std::set<AskingPlace> asking(found.begin(), found.end());
    for (const AskingPlace& place : asking) {
        EXPECT_TRUE(toured.count(place) != 0) << named(place) << " asks a question the tour does not ask";
    }
    for (const AskingPlace& place : toured) EXPECT_TRUE(asking.count(place) != 0) << named(place) << " asks nothing now";
}

// The checks of each question.
constexpr std::string_view kAskedTwice = "asked twice while up, one question shows and it answers";
constexpr std::string_view kWaysAfterwards = "every way of ending a session does what it did before";
constexpr std::string_view kClickable = "a person's click reaches every question on screen";
constexpr std::string_view kEndsAsMeant = "the program ends on the answers that end it, as they mean, and on no other";

class EachQuestion : public QuestionsTour, public ::testing::WithParamInterface<Question> {};

TEST_P(EachQuestion, AnsweredEachWayItLeavesEveryWayOfEndingASessionWorking) {
    const Question& question = GetParam();
    const std::string title = titleOf(question);
    const auto before = whatTheWaysDo();
    std::map<std::string_view, std::vector<std::string>> failed;
    const auto check = [&](std::string_view name, bool holds, const std::string& what) {
        if (!holds) failed[name].push_back(what);
    };
    size_t buttons = 1;  // known once it was asked
    for (size_t w = 0; w < buttons + 2; ++w) {
        const Way way = w < buttons ? Way{Way::Button, w} : Way{w == buttons ? Way::Escape : Way::Close};
        std::string answered;
        // The session the question leaves running is ended each way in
        // turn, the question asked and answered again before each.
        for (const EndingWay& ending : endingWays()) {
            leaveNothingRunning();
            Asked asked = askAndAnswer(question, way);
            ASSERT_TRUE(asked.answered) << "\"" << title << "\" was never shown";
            answered = "answered with " + asked.wayName.value_or("?");
            buttons = asked.ways - 2;
            check(kAskedTwice, asked.mostUp <= 1 && asked.mostOnScreen <= 1 && asked.trouble.empty(),
                  answered + ": " + std::to_string(asked.mostUp) + " up at once, " +
                      std::to_string(asked.mostOnScreen) + " on screen, " + ::testing::PrintToString(asked.trouble));
            const std::string howEnded = howTheProgramEnded(question);
            check(kEndsAsMeant, howEnded.empty(), answered + ": " + howEnded);
            if (sim().application->isTerminated()) {
                startAgain();
                break;
            }
            if (!active()) break;
            const std::string kind = ending.name + (session().isTrigger() ? " trigger" : " own");
            const std::string did = endedBy(ending);
            check(kWaysAfterwards, did == before.at(kind), answered + ", the session it left: " + did);
        }
        const auto after = whatTheWaysDo();
        for (const auto& [kind, did] : before) {
            check(kWaysAfterwards, after.at(kind) == did, answered + ", then " + after.at(kind));
        }
    }
    if (!unreachable_.empty()) failed[kClickable] = unreachable_;
    for (const auto& [name, what] : failed) {
        ADD_FAILURE() << "\"" << title << "\": " << name << ": " << ::testing::PrintToString(what);
    }
}

INSTANTIATE_TEST_SUITE_P(Questions, EachQuestion, ::testing::ValuesIn(tourQuestions()),
                         [](const ::testing::TestParamInfo<Question>& info) {
                             std::string name;
                             for (const char c : info.param.titleKey) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

}  // namespace
