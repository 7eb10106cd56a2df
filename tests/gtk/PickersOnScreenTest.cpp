// The pickers and lists a person reads and edits, read from what GTK draws:
// the running-apps picker's rows (each application's icon before its name)
// and the session a double click on one starts, the screen-saver exception lists shown, added to and removed from,
// the custom-duration popover's typed end time, the default-duration pop-up
// showing a saved custom duration whole, the App criterion editor's
// hide-helper box filtering its list.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "core/SessionStartCode.h"
#include "features/running_apps/RunningApps.h"
#include "features/screen_saver/ScreenSaver.h"
#include "features/screen_saver/ScreenSaverExceptionLists.h"
#include "interface/triggers/TriggerEditorControls.h"
#include "interface/triggers/TriggersPane.h"
#include "platform/foundation/DataFolders.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Popover.h"
#include "platform/ui/RunningApplication.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Workspace.h"
#include "tests/gtk/LayoutOnScreen.h"
#include "tests/gtk/ShownByGtk.h"
#include "app/ControllerParts.h"
#include "app/SessionControl.h"
#include "app/windows/WindowControl.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/durations/DurationSheet.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace ui = platform::ui;
using platform::Ref;
using platform::Value;

namespace {

class PickersOnScreen : public LayoutOnScreen {
protected:
    // Reports a launched program to the simulated workspace with only its process id and name set,
    // so every other field of the info keeps its default. A test that needs a program without a
    // window builds its info by hand instead, as the hide-helper test does.
    void runApp(int pid, const char* name) const {
        ui::RunningApplication::Info info;
        info.processIdentifier = pid;
        info.localizedName = name;
        sim().workspace->applicationLaunched(info);
    }

    // The texts of the table's first shown column as GTK draws them.
    std::vector<std::string> drawnNames(const ui::TableView& table) const {
        // shown::table finds nothing while GTK has no table widget for the view, and the result is
        // then an empty list. A poll such as drawsNames therefore keeps waiting rather than
        // dereferencing an empty optional.
        const auto drawn = shown::table(presenters().widgetOf(table));
        return drawn ? drawn->column(0) : std::vector<std::string>{};
    }
    // The match is exact, order included, so {"Editor", "Browser"} does not satisfy {"Browser",
    // "Editor"}. The result is false if the drawn texts never match before pumpUntil gives up.
    bool drawsNames(const ui::TableView& table, const std::vector<std::string>& names) const {
        return pumpUntil([&] { return drawnNames(table) == names; });
    }

    // A person's click on a row of the table, where GTK draws it.
    bool clickRow(const ui::TableView& table, const std::string& name, bool twice = false) const {
        // The row index comes from the drawn order, not the model's. With {"Browser", "Editor"}
        // drawn, "Editor" is row 1. If two rows draw the same text, the first one is clicked.
        const auto names = drawnNames(table);
        const auto at = std::find(names.begin(), names.end(), name);
        // A name not drawn yet returns false without any click, so the caller's ASSERT fails here
        // instead of clicking a wrong row.
        if (at == names.end()) {
            return false;
        }
        settle();
        // Without a screen point for the row, nothing is clicked and the caller sees false.
        const auto point = shown::rowOnScreen(presenters().widgetOf(table), static_cast<int>(at - names.begin()));
        if (!point) {
            return false;
        }
        GtkDesktop::shared()->click(*point);
        // The second click lands at the same point as the first. The double-click case of
        // RunningAppsOnScreen counts on this.
        if (twice) {
            GtkDesktop::shared()->click(*point);
        }
        settle();
        return true;
    }

    // Segment n is taken as the container's n-th child widget. The tests below use segment 0 as
    // "+" and segment 1 as "-".
    bool clickSegment(const ui::SegmentedControl& control, size_t segment) const {
        GtkWidget* shownControl = shownWidget(control);
        if (shownControl == nullptr) {
            return false;
        }
        GList* buttons = gtk_container_get_children(GTK_CONTAINER(shownControl));
        auto* button = GTK_WIDGET(g_list_nth_data(buttons, static_cast<guint>(segment)));
        // This frees only the list that gtk_container_get_children returned. The buttons stay
        // owned by their container, so the button is still valid for the click below.
        g_list_free(buttons);
        settle();
        GtkDesktop::shared()->click(GtkDesktop::screenPoint(button));
        settle();
        return true;
    }

    // A popover a person looks at stays while the virtual display moves the focus.
    void keepOpen(const Ref<ui::Popover>& popover) const { popover->setBehavior(ui::PopoverBehavior::ApplicationDefined); }

    // Opens a preferences pane by its toolbar identifier, such as "0General" or "2Triggers". The
    // click's result is not checked, so a wrong identifier shows up only in the test's later
    // assertions.
    void openPane(const std::string& identifier) {
        app().windows().showPreferencesWindow();
        shownWindow(*app().prefs().prefsWindow);
        user().clickToolbarItem(*app().prefs().prefsToolbar, identifier);
        settle();
    }

    // Searches depth first and checks each view before its subviews, returning the first button
    // whose action name equals the action. A button whose action differs still has its subviews
    // searched. The result is null when no button in the tree sends the action.
    static Ref<ui::Button> buttonSending(const ui::View& container, std::string_view action) {
        for (const auto& view : container.subviews()) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->action().name == action) {
                return button;
            }
            if (auto inner = buttonSending(*view, action)) {
                return inner;
            }
        }
        return nullptr;
    }
};

// A double click on the row, or a click on it and then on Start.
class RunningAppsOnScreen : public PickersOnScreen, public ::testing::WithParamInterface<bool> {};

// With GetParam() true, the row gets two clicks. With false, the row gets one click and the start
// button is then clicked.
TEST_P(RunningAppsOnScreen, ThePickerDrawsItsRowsAndAPickedRowStartsTheSession) {
    const bool doubleClick = GetParam();
    // The programs are launched as Editor then Browser, but the picker is expected to draw Browser
    // first.
    runApp(700, "Editor");
    runApp(701, "Browser");
    // The popover is kept open before the menu choice opens it. Without this, focus moving on the
    // virtual display could close it before its rows are read.
    keepOpen(app().runningApps().runningAppsPopover);
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, -3));
    ASSERT_TRUE(pumpUntil([&] { return app().runningApps().runningAppsPopover->isShown(); }));
    ASSERT_NE(shownWidget(*app().runningApps().runningAppTable), nullptr);
    EXPECT_TRUE(drawsNames(*app().runningApps().runningAppTable, {"Browser", "Editor"}))
        << "drawn: " << ::testing::PrintToString(drawnNames(*app().runningApps().runningAppTable));

    ASSERT_TRUE(clickRow(*app().runningApps().runningAppTable, "Editor", doubleClick));
    if (!doubleClick) {
        const auto start = buttonSending(*app().runningApps().runningAppView, "selectRunningApp:");
        ASSERT_TRUE(start);
        ASSERT_TRUE(clickOn(*start));
    }
    // Clicking does not start the session at once, so the test waits for the session to become
    // active. value_or("") turns a session without an app into a failed comparison rather than an
    // exception.
    ASSERT_TRUE(pumpUntil([&] { return app().korvSession->isActive(); }));
    EXPECT_TRUE(app().korvSession->isAppBased());
    EXPECT_EQ(app().korvSession->sessionApp().value_or(""), "Editor");
}

// The instances are named ByADoubleClick for true and ThenStart for false.
INSTANTIATE_TEST_SUITE_P(Picked, RunningAppsOnScreen, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ByADoubleClick" : "ThenStart");
                         });

// An application installed with an icon shows it before its name; one whose
// icon is not known shows its name alone.
TEST_F(PickersOnScreen, ThePickerDrawsAnInstalledApplicationsIconBeforeItsName) {
    // Only the icon's presence matters to the test, not what is drawn in it. The drawing function
    // returns true after filling the whole 32 by 32 square.
    const auto icon = platform::graphics::Image::make({32, 32}, [](platform::graphics::Context& context) {
        context.fillRect({0, 0, 32, 32});
        return true;
    });
    // The entry lies in the "applications" folder of the first data folder, so front() requires
    // the process environment to yield at least one data folder.
    const auto entry = platform::files::dataFolders(platform::files::processEnvironment()).front() / "applications" / "editor.desktop";
    sim().workspace->registerInstalledApplication({"org.example.editor", entry.string(), "Editor", icon});
    runApp(700, "Editor");
    runApp(701, "Browser");
    keepOpen(app().runningApps().runningAppsPopover);
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, -3));
    ASSERT_TRUE(pumpUntil([&] { return app().runningApps().runningAppsPopover->isShown(); }));
    const auto& table = *app().runningApps().runningAppTable;
    // "[picture]Editor" is the drawn row for the registered program, with a picture before its
    // text. Browser, which was never registered, is drawn as its name alone.
    EXPECT_TRUE(drawsNames(table, {"Browser", "[picture]Editor"}))
        << "drawn: " << ::testing::PrintToString(drawnNames(table));
}

// The App criterion editor's hide-helper box, clicked where GTK draws it,
// narrows and widens the list beside it while the editor is open: a program
// without a window is found there only with the box unticked.
class AppEditorOnScreen : public PickersOnScreen {
protected:
    // The value is stored before the app launches, so the triggers pane opens with triggers
    // already enabled.
    void beforeLaunch() override { store("Enable Triggers", 1); }
};

TEST_F(AppEditorOnScreen, ItsHideHelperBoxFiltersTheListWhileItIsOpen) {
    runApp(700, "Editor");
    ui::RunningApplication::Info backup;
    backup.processIdentifier = 701;
    backup.localizedName = "backup-script";
    // The prohibited activation policy makes backup-script the program without a window that the
    // hide-helper box filters out.
    backup.activationPolicy = ui::ActivationPolicy::Prohibited;
    sim().workspace->applicationLaunched(backup);
    openPane("2Triggers");
    auto& e = app().triggers().triggerEditor;
    // Segment 0 of the trigger list's control adds a trigger, and the test waits for the editor
    // window that this opens.
    ASSERT_TRUE(clickSegment(*app().triggers().triggerAddRemove, 0));
    ASSERT_TRUE(pumpUntil([&] { return e.triggerConfigWindow->isVisible(); }));
    // The criterion popover is kept open before the criterion's add button is clicked and the item
    // tagged 4 is chosen, which shows the popover.
    keepOpen(app().triggers().triggerConfigPopver);
    ASSERT_TRUE(clickSegment(*e.triggerConfigAddRemove, 0));
    ASSERT_TRUE(user().chooseItemWithTag(4));
    ASSERT_TRUE(pumpUntil([&] { return app().triggers().triggerConfigPopver->isShown(); }));
    const auto& list = *e.triggerAppTable;
    const auto& box = *app().triggers().triggerAppNoShowProc;
    // With the box unticked, both programs are listed.
    ASSERT_TRUE(drawsNames(list, {"backup-script", "Editor"})) << "drawn: " << ::testing::PrintToString(drawnNames(list));

    // Each click toggles the box, so the order of the loop matters. The first pass ticks it and
    // expects only Editor. The second pass unticks it and expects backup-script back.
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "unticked");
        ASSERT_TRUE(clickOn(box));
        // The test waits for the model's state to match before reading the list, so a list read
        // too early does not count.
        ASSERT_TRUE(pumpUntil([&] { return (box.state() == ui::ControlState::On) == ticked; }));
        const std::vector<std::string> expected = ticked ? std::vector<std::string>{"Editor"}
                                                         : std::vector<std::string>{"backup-script", "Editor"};
        EXPECT_TRUE(drawsNames(list, expected)) << "drawn: " << ::testing::PrintToString(drawnNames(list));
    }
}

// Each exception list: how a person opens it, and the table and +/- it shows.
struct ExceptionList {
    // This is the parameter's display name, and it is also used as the instance name.
    std::string name;
    // Called on the test object, this lambda leaves the list's popover on its way to being shown.
    std::function<void(PickersOnScreen&)> open;
    // This holds the entries the table draws when it opens. It is not the stored preference, which
    // is the same for both lists.
    std::vector<std::string> stored;  // shown when it opens
};

// The using-declarations make these protected helpers public. That lets the lambdas in
// exceptionLists, a free function, call them after casting the PickersOnScreen reference they
// receive. The cast holds only because this test is the only caller of open.
class ExceptionListsOnScreen : public PickersOnScreen, public ::testing::WithParamInterface<ExceptionList> {
public:
    using LayoutOnScreen::app;
    using LayoutOnScreen::clickOn;
    using LayoutOnScreen::pumpUntil;
    using LayoutOnScreen::user;
    using PickersOnScreen::keepOpen;
    using PickersOnScreen::openPane;
};

// Both lists open with "Media Player" stored under "Screen Saver Exceptions". The General list
// draws it, and the Trigger list opens empty.
std::vector<ExceptionList> exceptionLists() {
    return {
        {"General",
         [](PickersOnScreen& test) {
             auto& c = static_cast<ExceptionListsOnScreen&>(test);
             c.keepOpen(c.app().screenSaverExceptions().screenSaverExcPopover);
             c.openPane("0General");
             // The box is clicked only when it is not already on. A click toggles it, so clicking
             // it unconditionally could turn the screen saver off.
             if (c.app().screenSaver().allowBox->state() != ui::ControlState::On) c.user().click(*c.app().screenSaver().allowBox);
             c.clickOn(*c.app().screenSaver().exceptionsButton);
         },
         {"Media Player"}},
        {"Trigger",
         [](PickersOnScreen& test) {
             auto& c = static_cast<ExceptionListsOnScreen&>(test);
             c.keepOpen(c.app().screenSaverExceptions().trigger_screenSaverExcPopover);
             c.openPane("2Triggers");
             if (c.app().triggers().enableBox->state() != ui::ControlState::On) c.user().click(*c.app().triggers().enableBox);
             // A new trigger is added through segment 0. Its editor is then given Allow screen
             // saver before the exceptions button is clicked, because the list appears only after
             // the trigger allows the screen saver.
             c.user().clickSegment(*c.app().triggers().triggerAddRemove, 0);
             // The trigger's own list is there once it allows the screen saver.
             c.clickOn(*c.app().triggers().triggerEditor.trigger_AllowSS);
             c.clickOn(*c.app().triggers().triggerEditor.triggerSSExceptions);
         },
         {}},
    };
}

TEST_P(ExceptionListsOnScreen, ShowAddAndRemoveTheirEntriesUnderACaptionThatSaysWhatAnEntryDoes) {
    const ExceptionList& list = GetParam();
    const bool forTrigger = list.name == "Trigger";
    // Each of the popover, table and "+"/"-" control has a General and a trigger copy, and the
    // parameter's name picks which set the test uses.
    const auto& popover = forTrigger ? app().screenSaverExceptions().trigger_screenSaverExcPopover : app().screenSaverExceptions().screenSaverExcPopover;
    const auto& table = forTrigger ? app().screenSaverExceptions().trigger_screenSaverExceptionAppsTable : app().screenSaverExceptions().screenSaverExceptionAppsTable;
    const auto& addRemove = forTrigger ? app().screenSaverExceptions().trigger_ssExcAddRemove : app().screenSaverExceptions().ssExcAddRemove;
    store("Screen Saver Exceptions", Value::array({Value::dictionary({{"name", "Media Player"}})}));
    // Music Box is running but not stored, so it is the program "+" offers and the one added and
    // removed below.
    runApp(700, "Music Box");

    list.open(*this);
    ASSERT_TRUE(pumpUntil([&] { return popover->isShown(); }));
    GtkWidget* shownTable = shownWidget(*table);
    ASSERT_NE(shownTable, nullptr);
    EXPECT_TRUE(drawsNames(*table, list.stored)) << "drawn: " << ::testing::PrintToString(drawnNames(*table));
    const auto captions = shown::labels(presenters().widgetOf(*popover->contentViewController()->view()));
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Applications that keep the screen saver from starting:"),
              captions.end())
        << ::testing::PrintToString(captions);
    // The list spans the popover under its caption, to the right edge of the "?".
    const ui::Button* help = paneHelpButton(*popover->contentViewController()->view());
    ASSERT_NE(help, nullptr);
    const GdkRectangle listAt = shown::allocation(shownTable);
    const GdkRectangle helpAt = shown::allocation(shownWidget(*help));
    // The table's right edge must equal the help button's right edge, for example x 12 with width
    // 396 against x 384 with width 24, both ending at 408.
    EXPECT_EQ(listAt.x + listAt.width, helpAt.x + helpAt.width)
        << "the list is " << listAt.width << " wide from " << listAt.x;

    // "+" pops up the running programs; a click on one adds it.
    ASSERT_TRUE(clickSegment(*addRemove, 0));
    GtkWidget* item = nullptr;
    // The menu item is polled until it is both found and mapped, because a click on an unmapped
    // item would not reach it.
    ASSERT_TRUE(pumpUntil([&] { return (item = shown::shownMenuItem("Music Box")) != nullptr && gtk_widget_get_mapped(item); }));
    settle();
    GtkDesktop::shared()->click(GtkDesktop::screenPoint(item));
    // An added entry is expected after the stored ones, at the end of the list.
    std::vector<std::string> withAdded = list.stored;
    withAdded.push_back("Music Box");
    EXPECT_TRUE(drawsNames(*table, withAdded)) << "drawn: " << ::testing::PrintToString(drawnNames(*table));

    // A row picked, then "-".
    ASSERT_TRUE(clickRow(*table, "Music Box"));
    // The click on the row must select Music Box before "-" is clicked, so that "-" removes that
    // entry and the table returns to what it showed when it opened.
    ASSERT_TRUE(clickSegment(*addRemove, 1));
    EXPECT_TRUE(drawsNames(*table, list.stored)) << "drawn: " << ::testing::PrintToString(drawnNames(*table));
}

// The instance names are the parameters' names, General and Trigger.
INSTANTIATE_TEST_SUITE_P(Lists, ExceptionListsOnScreen, ::testing::ValuesIn(exceptionLists()),
                         [](const ::testing::TestParamInfo<ExceptionList>& info) { return info.param.name; });

// A list whose columns have no titles draws no header row above its rows (a
// blank bar would read as an empty first row); a titled one draws its titles.
TEST_F(PickersOnScreen, OnlyTitledListsDrawAHeaderRow) {
    struct Case {
        const char* name;
        std::function<Ref<ui::TableView>()> open;
        std::vector<std::string> titles;
    };
    runApp(700, "Editor");
    // All cases run in one app, one after another. Each case opens its table from whatever the
    // previous case left on screen.
    const std::vector<Case> cases{
        {"running apps",
         [&] {
             keepOpen(app().runningApps().runningAppsPopover);
             user().chooseFromMenu(app().status().statusMenu, -3);
             return app().runningApps().runningAppTable;
         },
         {}},
        {"screen-saver exceptions",
         [&] {
             keepOpen(app().screenSaverExceptions().screenSaverExcPopover);
             openPane("0General");
             if (app().screenSaver().allowBox->state() != ui::ControlState::On) user().click(*app().screenSaver().allowBox);
             clickOn(*app().screenSaver().exceptionsButton);
             return app().screenSaverExceptions().screenSaverExceptionAppsTable;
         },
         {}},
        {"triggers",
         [&] {
             openPane("2Triggers");
             if (app().triggers().enableBox->state() != ui::ControlState::On) user().click(*app().triggers().enableBox);
             return app().triggers().triggerNamesTable;
         },
         {"Name", "Enabled", "Criteria"}},
    };
    // SCOPED_TRACE tags any failure with the case's name. An ASSERT failure stops the whole loop,
    // not just the current case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = c.open();
        GtkWidget* shownTable = shownWidget(*table);
        ASSERT_NE(shownTable, nullptr);
        settle();
        const auto drawn = shown::table(shownTable);
        ASSERT_TRUE(drawn);
        // An untitled table must draw a header of height zero. A titled table must draw a header
        // of some height, and its column titles must match exactly and in order.
        if (c.titles.empty()) {
            EXPECT_EQ(drawn->headerHeight, 0) << "a header row with no title in it";
        } else {
            EXPECT_GT(drawn->headerHeight, 0);
            EXPECT_EQ(drawn->columns, c.titles);
        }
    }
}

// "Until": the end time typed in "End at:", the one field the view has (the
// clock beside it shows the time typed), clicked first or typed at once as the
// view opens, then Tab and Start or Start at once.
struct UntilTyping {
    const char* name;
    // When true, the field is clicked and its old text is cleared before typing. When false, the
    // text is typed straight into the field the keyboard already waits in.
    bool clickFirst;
    // Tab is pressed after typing and before Start, moving the focus out of the field.
    bool tabFirst;
};

class UntilOnScreen : public PickersOnScreen, public ::testing::WithParamInterface<UntilTyping> {};

TEST_P(UntilOnScreen, ATypedEndTimeIsTakenByTheStartWhateverFollowsTheTyping) {
    const UntilTyping how = GetParam();
    keepOpen(app().customDuration().popover);
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, -2));
    ASSERT_TRUE(pumpUntil([&] { return app().customDuration().popover->isShown(); }));
    // Segment 1 is the one whose view holds the End at field that the test types into.
    ASSERT_TRUE(clickSegment(*app().customDuration().typeSelector, 1));
    GtkWidget* endAt = shownWidget(*app().customDuration().timePicker);
    GtkWidget* clock = shownWidget(*app().customDuration().clock);
    ASSERT_NE(endAt, nullptr);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(shown::findWidget(clock, GTK_TYPE_ENTRY), nullptr) << "the clock takes no typing";

    // Three minutes after the time the pickers open with, as the entry shows times.
    const double wanted = app().customDuration().timePicker->dateValue().seconds + 180;
    // The local time zone is used because the entry shows local times. The GDateTime and the
    // string are freed once the text has been copied into typed.
    GDateTime* local = g_date_time_new_from_unix_local(static_cast<gint64>(wanted));
    gchar* text = g_date_time_format(local, "%H:%M");
    const std::string typed = text;
    g_free(text);
    g_date_time_unref(local);

    const GdkPoint at = GtkDesktop::screenPoint(endAt);
    if (how.clickFirst) {
        GtkDesktop::shared()->click(at);
        settle();
        // End and then twelve BackSpaces clear the field's old text, as long as that text is at
        // most twelve characters.
        GtkDesktop::shared()->pressKey(GDK_KEY_End, at);
        for (int i = 0; i < 12; ++i) GtkDesktop::shared()->pressKey(GDK_KEY_BackSpace, at);
    } else {
        // With no click, typing works only if the field already holds the keyboard focus as the
        // view opens.
        ASSERT_TRUE(pumpUntil([&] { return gtk_widget_is_focus(endAt); })) << "the keyboard waits in the field";
    }
    GtkDesktop::shared()->typeText(typed, at);
    settle();
    EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(endAt))), typed);
    EXPECT_TRUE(pumpUntil([&] {
        // The clock is read through its accessible name, because it takes no typing and has no
        // entry to read.
        const char* name = atk_object_get_name(gtk_widget_get_accessible(clock));
        return name != nullptr && name == typed;
    })) << "the clock shows the time typed";
    if (how.tabFirst) {
        GtkDesktop::shared()->pressKey(GDK_KEY_Tab, at);
        settle();
    }
    const auto start = buttonSending(*app().customDuration().view, "startOtherTimedSession:");
    ASSERT_TRUE(start);
    ASSERT_TRUE(clickOn(*start));
    ASSERT_TRUE(pumpUntil([&] { return app().korvSession->isActive(); }));
    const auto end = app().sessions().clockSessionEnd();
    ASSERT_TRUE(end.has_value());
    // The session's end must lie about 180 seconds after the simulated clock's now, within 60
    // seconds either way, whichever way the typing was finished.
    EXPECT_NEAR(end->seconds - sim().clock->now().seconds, 180.0, 60.0) << "typed " << typed;
}

INSTANTIATE_TEST_SUITE_P(Typed, UntilOnScreen,
                         ::testing::Values(UntilTyping{"ClickedThenStart", true, false},
                                           UntilTyping{"ClickedThenTabThenStart", true, true},
                                           UntilTyping{"AtOnceThenStart", false, false}),
                         [](const ::testing::TestParamInfo<UntilTyping>& info) { return std::string(info.param.name); });

// Start with the For fields emptied: nothing to count, so the running
// session goes on, the popover stays for the person and the refusal beeps.
TEST_F(PickersOnScreen, StartWithEmptyForFieldsKeepsTheRunningSessionAndBeeps) {
    // An indefinite session is started first, so a running session is there to be kept when Start
    // is refused.
    app().sessions().startSessionWithDuration(&app(), SessionStartIndefinite);
    keepOpen(app().customDuration().popover);
    ASSERT_TRUE(user().chooseFromMenu(app().status().statusMenu, -2));
    ASSERT_TRUE(pumpUntil([&] { return app().customDuration().popover->isShown(); }));
    // Each field is clicked and emptied with End and six BackSpaces. The test then waits until the
    // entry's text is empty before moving on.
    for (const auto& field : {app().customDuration().hours, app().customDuration().minutes}) {
        GtkWidget* shownField = shownWidget(*field);
        ASSERT_NE(shownField, nullptr);
        const GdkPoint at = GtkDesktop::screenPoint(shownField);
        GtkDesktop::shared()->click(at);
        settle();
        GtkDesktop::shared()->pressKey(GDK_KEY_End, at);
        for (int i = 0; i < 6; ++i) GtkDesktop::shared()->pressKey(GDK_KEY_BackSpace, at);
        EXPECT_TRUE(pumpUntil([&] { return std::string(gtk_entry_get_text(GTK_ENTRY(shownField))).empty(); }));
    }
    // The beep count is read before Start, so exactly one more beep is the refusal.
    const size_t beeps = sim().application->beepCount();
    const auto start = buttonSending(*app().customDuration().view, "startOtherTimedSession:");
    ASSERT_TRUE(start);
    ASSERT_TRUE(clickOn(*start));
    EXPECT_TRUE(pumpUntil([&] { return sim().application->beepCount() == beeps + 1; }));
    // The test waits for GTK and the model to settle before checking that the session still runs
    // and the popover still shows.
    settle();
    EXPECT_TRUE(app().korvSession->isActive());
    EXPECT_TRUE(app().customDuration().popover->isShown());
}

TEST_F(PickersOnScreen, TheDefaultDurationPopUpShowsASavedCustomDurationWhole) {
    app().windows().showPreferencesWindow();
    shownWindow(*app().prefs().prefsWindow);
    user().clickToolbarItem(*app().prefs().prefsToolbar, "0General");
    // Choosing the tag -2 opens the duration sheet, and the test waits for the sheet to be visible
    // before typing.
    ASSERT_TRUE(user().chooseTag(*app().general().controls.defaultDuration, -2));
    ASSERT_TRUE(pumpUntil([&] { return app().durationSheet().sheet->isVisible(); }));
    user().type(*app().durationSheet().hours, "12");
    user().type(*app().durationSheet().minutes, "30");
    // The OK button is found in the sheet's content by its action, not by its title.
    const auto ok = buttonSending(*app().durationSheet().sheet->contentView(), "saveDefaultDuration:");
    ASSERT_TRUE(ok);
    ASSERT_TRUE(clickOn(*ok));
    GtkWidget* popUp = shownWidget(*app().general().controls.defaultDuration);
    ASSERT_NE(popUp, nullptr);
    std::optional<shown::Label> shownChoice;
    EXPECT_TRUE(pumpUntil([&] {
        // The chosen text is polled until it reads "Other time: 12h 30m", which is 12 hours and 30
        // minutes as typed.
        shownChoice = shown::chosen(popUp);
        return shownChoice && shownChoice->text == "Other time: 12h 30m";
    })) << (shownChoice ? shownChoice->text : "nothing chosen");
    ASSERT_TRUE(shownChoice);
    // An ellipsized label means the pop-up is too narrow to show the duration whole, and the
    // message reports its width.
    EXPECT_FALSE(shownChoice->ellipsized) << "the pop-up is " << gtk_widget_get_allocated_width(popUp) << " wide";
}

}  // namespace
