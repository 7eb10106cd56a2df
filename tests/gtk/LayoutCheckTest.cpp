// Every window, pane (and each segment of the Sessions pane), sheet, popover,
// criterion editor and picker of the built interface, opened the way a person
// opens it, passes the layout check in each of the desktop's looks below and
// is pictured in the build tree's screenshots/. One row per thing shown: a
// name and how to bring it on screen. The look changes while it is shown, as
// a person changes the desktop's font: it is laid out again.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "features/hotkeys/Hotkeys.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/sim/SimInterfaceAddresses.h"
#include "platform/sim/SimShortcutSource.h"
#include "platform/ui/Application.h"
#include "platform/ui/Popover.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ViewController.h"
#include "tests/gtk/LayoutOnScreen.h"
#include "triggers/record/TriggerRecord.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/CustomImageSheet.h"
#include "interface/WelcomeWindow.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/durations/DurationSheet.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {

// What a row brings on screen: the root it shows in and the content view.
struct Shown {
    GtkWidget* root = nullptr;
    const ui::View* content = nullptr;
};

struct Row;

// The desktop's interface font and text scale.
struct Look {
    const char* name;
    const char* font;
    double scale;
};
constexpr Look kLooks[] = {
    {"dejavu-9", "DejaVu Sans 9", 1.0},
    {"cantarell-11", "Cantarell 11", 1.0},
    {"dejavu-13", "DejaVu Sans 13", 1.0},
    {"scaled-1.5", "Cantarell 11", 1.5},
};

class LayoutCheck : public LayoutOnScreen, public ::testing::WithParamInterface<Row> {
public:
    void SetUp() override {
        if (GtkDesktop::shared() != nullptr) {
            g_object_get(gtk_settings_get_default(), "gtk-font-name", &savedFont_, "gtk-xft-dpi", &savedDpi_, nullptr);
            useLook(kLooks[0]);
        }
        LayoutOnScreen::SetUp();
    }
    void TearDown() override {
        LayoutOnScreen::TearDown();
        if (savedFont_ != nullptr) {
            g_object_set(gtk_settings_get_default(), "gtk-font-name", savedFont_, "gtk-xft-dpi", savedDpi_, nullptr);
            g_free(savedFont_);
        }
    }

    // The desktop takes the look, as its settings daemon hands it to GTK.
    static void useLook(const Look& look) {
        g_object_set(gtk_settings_get_default(), "gtk-font-name", look.font, "gtk-xft-dpi",
                     static_cast<int>(96 * 1024 * look.scale), nullptr);
    }

    // For the rows' steps.
    using LayoutOnScreen::app;
    using LayoutOnScreen::clickOn;
    using LayoutOnScreen::sim;
    using LayoutOnScreen::user;
    // The preferences window on the pane of the toolbar item, clicked.
    Shown pane(const std::string& identifier) {
        app().windows().showPreferencesWindow();
        GtkWindow* window = shownWindow(*app().prefs().prefsWindow);
        GtkWidget* button = presenters().toolbarButtonOf(*app().prefs().prefsWindow, identifier);
        if (window == nullptr || button == nullptr) {
            return {};
        }
        GtkDesktop::shared()->clickWidget(button);
        pumpUntil([&] { return app().prefs().prefsToolbar->selectedItemIdentifier() == identifier; });
        settle();
        return windowContent(*app().prefs().prefsWindow);
    }

    Shown sessionsSegment(size_t segment) {
        Shown shown = pane("1Sessions");
        GtkWidget* picker = shownWidget(*app().prefs().pSess_PrefsPicker);
        if (picker == nullptr) {
            return {};
        }
        GList* buttons = gtk_container_get_children(GTK_CONTAINER(picker));
        auto* button = GTK_WIDGET(g_list_nth_data(buttons, static_cast<guint>(segment)));
        g_list_free(buttons);
        GtkDesktop::shared()->clickWidget(button);
        pumpUntil([&] { return app().prefs().pSess_PrefsPicker->selectedSegment() == static_cast<int64_t>(segment); });
        settle();
        return shown;
    }

    Shown windowContent(const ui::Window& window) {
        GtkWindow* shown = shownWindow(window);
        return {shown ? GTK_WIDGET(shown) : nullptr, window.contentView().get()};
    }

    // A desktop that refuses every hotkey's keys, each reason for two of them.
    void refuseEveryHotkey() {
        auto owned = std::make_unique<platform::sim::SimShortcutSource>(*sim().hotkeys);
        auto& desktop = *owned;
        sim().hotkeys->setSource(std::move(owned));
        const ui::ShortcutRefusal reasons[] = {ui::ShortcutRefusal::HeldElsewhere, ui::ShortcutRefusal::NoKey,
                                               ui::ShortcutRefusal::NotAccepted};
        const auto recorders = app().hotkeys().recorders();
        for (size_t i = 0; i < recorders.size(); ++i) {
            const auto keys = ui::Shortcut::forKey(std::string(1, static_cast<char>('a' + i)),
                                                   ui::ModifierFlag::Control | ui::ModifierFlag::Option);
            desktop.refuse(keys, reasons[i % 3]);
            user().recordShortcut(**recorders[i], keys);
        }
    }

    // A desktop where no panel shows the status item.
    void withoutPanel() {
        sim().application->statusBar().setShown(false);
        settle();
    }

    // The welcome window at launch, Next clicked until the page shows.
    Shown welcomePage(int page) {
        store("Show Welcome Window", 1);
        app().windows().showWelcomeWindowAtLaunch();
        for (int turn = 1; turn < page; ++turn) {
            clickOn(*app().welcome().next);
        }
        return windowContent(*app().welcome().window);
    }

    // A popover of the panel's icon closes as soon as the virtual display moves
    // the focus; kept open here, as a person looking at it keeps it.
    Shown popoverByTag(int64_t tag, const Ref<ui::Popover>& popover) {
        popover->setBehavior(ui::PopoverBehavior::ApplicationDefined);
        byTag(tag);
        return this->popover(popover);
    }

    // The Triggers pane's + opens the sheet of a new trigger.
    Shown triggerSheet() {
        pane("2Triggers");
        if (app().triggers().enableBox->state() != ui::ControlState::On) clickOn(*app().triggers().enableBox);
        user().clickSegment(*app().triggers().triggerAddRemove, 0);
        return windowContent(*app().triggers().triggerEditor.triggerConfigWindow);
    }

    // The sheet's criteria +, then the criterion's item in the menu.
    Shown criterionEditor(const trigger::CriterionType& type) {
        triggerSheet();
        user().clickSegment(*app().triggers().triggerEditor.triggerConfigAddRemove, 0);
        user().chooseItemWithTag(type.editorTag);
        return popover(app().triggers().triggerConfigPopver);
    }

    Shown byTag(int64_t tag) {
        auto sender = ui::Button::push("");
        sender->setTag(tag);
        app().windows().showAnyWindow(sender.get());
        return {};
    }

    // A popover next to a control on screen shows in that control's window;
    // one next to the panel's icon in a window of its own.
    Shown popover(const Ref<ui::Popover>& popover) {
        pumpUntil([&] { return popover->isShown(); });
        const ui::View* content = popover->contentViewController()->view().get();
        if (GtkWindow* own = popover->window() ? shownWindow(*popover->window()) : nullptr) {
            return {GTK_WIDGET(own), content};
        }
        GtkWidget* shown = content != nullptr ? shownWidget(*content) : nullptr;
        return {shown != nullptr ? gtk_widget_get_toplevel(shown) : nullptr, content};
    }

private:
    gchar* savedFont_ = nullptr;
    int savedDpi_ = -1;
};

struct Row {
    std::string name;
    std::function<Shown(LayoutCheck&)> show;
};

std::vector<Row> rows() {
    std::vector<Row> rows;
    for (const char* pane : {"0General", "2Triggers", "3RizorAvude", "4Hotkeys", "5Notifications", "6Appearance",
                             "7Statistics"}) {
        rows.push_back({std::string("preferences-") + pane, [pane](LayoutCheck& c) { return c.pane(pane); }});
    }
    for (size_t segment : {0U, 1U}) {
        rows.push_back({"preferences-1Sessions-" + std::to_string(segment),
                        [segment](LayoutCheck& c) { return c.sessionsSegment(segment); }});
    }
    for (int page = 1; page <= 5; ++page) {
        rows.push_back({"welcome-" + std::to_string(page), [page](LayoutCheck& c) { return c.welcomePage(page); }});
    }
    rows.push_back({"preferences-4Hotkeys-refused", [](LayoutCheck& c) {
                        c.refuseEveryHotkey();
                        return c.pane("4Hotkeys");
                    }});
    rows.push_back({"preferences-0General-without-panel", [](LayoutCheck& c) {
                        c.withoutPanel();
                        return c.pane("0General");
                    }});
    for (int page : {1, 5}) {
        rows.push_back({"welcome-" + std::to_string(page) + "-without-panel", [page](LayoutCheck& c) {
                            c.withoutPanel();
                            return c.welcomePage(page);
                        }});
    }
    rows.push_back({"about", [](LayoutCheck& c) {
                        c.byTag(-20);
                        return c.windowContent(*c.app().about().window);
                    }});
    rows.push_back({"about-credits", [](LayoutCheck& c) {
                        c.byTag(-20);
                        c.clickOn(*c.app().about().creditsButton);
                        return c.windowContent(*c.app().about().credits);
                    }});
    rows.push_back({"duration-sheet", [](LayoutCheck& c) {
                        c.pane("0General");
                        // The edit button shows with the custom duration chosen.
                        c.user().chooseTag(*c.app().general().controls.defaultDuration, -2);
                        c.clickOn(*c.app().general().controls.editDefaultDuration);
                        return c.windowContent(*c.app().durationSheet().sheet);
                    }});
    rows.push_back({"custom-images-sheet", [](LayoutCheck& c) {
                        c.pane("6Appearance");
                        c.app().windows().beginCustomImageSheet();
                        return c.windowContent(*c.app().customImageSheet().sheet);
                    }});
    rows.push_back({"other-time-popover", [](LayoutCheck& c) {
                        return c.popoverByTag(-2, c.app().customDuration().popover);
                    }});
    rows.push_back({"running-apps-popover", [](LayoutCheck& c) {
                        return c.popoverByTag(-3, c.app().runningApps().runningAppsPopover);
                    }});
    rows.push_back({"screen-saver-exceptions-popover", [](LayoutCheck& c) {
                        c.pane("0General");
                        c.clickOn(*c.app().screenSaver().exceptionsButton);
                        return c.popover(c.app().screenSaverExceptions().screenSaverExcPopover);
                    }});
    rows.push_back({"trigger-sheet", [](LayoutCheck& c) { return c.triggerSheet(); }});
    for (const auto& type : trigger::kCriterionTypes) {
        rows.push_back({"trigger-editor-" + std::string(type.markerKey),
                        [type](LayoutCheck& c) { return c.criterionEditor(type); }});
    }
    rows.push_back({"trigger-ip-picker", [](LayoutCheck& c) {
                        using platform::system::NetworkAddress;
                        c.sim().system().interfaceAddresses->setInterfaceAddresses(
                            std::vector<platform::system::InterfaceAddressRecord>{
                                {"wlan0", true, NetworkAddress::parse("10.0.0.7")},
                                {"eth0", true, NetworkAddress::parse("192.168.1.5")}});
                        c.criterionEditor(trigger::kCriterionTypes[trigger::TriggerTypeIPAddress - 1]);
                        c.clickOn(*c.app().triggers().triggerEditor.triggerGetIP);
                        return c.windowContent(*c.app().triggers().triggerEditor.ipAddressPickerWindow);
                    }});
    return rows;
}

TEST_P(LayoutCheck, IsLaidOutForAPersonInEveryLook) {
    const Shown shown = GetParam().show(*this);
    ASSERT_NE(shown.content, nullptr);
    for (const Look& look : kLooks) {
        if (&look != &kLooks[0]) {
            // Laid out again on the loop pass after GTK took the change in; checkLayout waits for the redraw.
            useLook(look);
            settle();
        }
        checkLayout(GetParam().name + "-" + look.name, shown.root, *shown.content);
    }
}

INSTANTIATE_TEST_SUITE_P(Interface, LayoutCheck, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
