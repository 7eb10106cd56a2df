// The debug console: debug mode and its window, the rows the controller's
// operations write while it is on, and their dates.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "interface/debug/DebugScope.h"
#include "core/SessionStartCode.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/DebugTrace.h"
#include "app/SessionControl.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace {

// The helpers read the console's rows and drive its controls the way the person would.
class DebugConsole : public AppFixture {
protected:
    // Only the Message column is read. A row without one reads as "?", which no expected list
    // contains.
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const platform::Value& row : app().debugConsole().rows->content()) {
            result.push_back(row["Message"].stringOr("?"));
        }
        return result;
    }
    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
    // even after a failed click.
    void switchDebug() { ASSERT_TRUE(user().click(*app().debugConsole().toggle)); }

    // The instrumented forms, as an operation of the controller writes them.
    void operationWithEnd() { DebugScope scope(app().debugConsole(), "killSession"); }
    // The first form ends with the default exit row "killSession end". EndPrefix instead gives
    // "END: updateStatusIcon".
    void operationWithEND() { DebugScope scope(app().debugConsole(), "updateStatusIcon", DebugExit::EndPrefix); }
};

// Whether `expected` appears in `rows` in this order (other rows between).
bool inOrder(const std::vector<std::string>& rows, const std::vector<std::string>& expected) {
    // next counts the expected rows matched so far, and each row moves it on by at most one. For
    // rows {A, X, B} and expected {A, B}: A makes it 1, X is skipped, B makes it 2, so the result
    // is true. An empty expected list is always true.
    size_t next = 0;
    for (const std::string& row : rows) {
        if (next < expected.size() && row == expected[next]) {
            ++next;
        }
    }
    return next == expected.size();
}

TEST_F(DebugConsole, AtLaunchTheConsoleIsEmptyAndDebugModeOff) {
    // Reset first, so the check is of the state after a reset and not of anything launch wrote.
    app().trace().resetConsole();
    EXPECT_FALSE(app().trace().debug());
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(app().debugConsole().window->isVisible());
    EXPECT_EQ(app().debugConsole().toggle->state(), 0);
}

TEST_F(DebugConsole, TheToggleShowsTheFloatingWindowAndHidesItKeepingTheRows) {
    switchDebug();
    EXPECT_TRUE(app().trace().debug());
    EXPECT_TRUE(logged("Debug mode enabled"));
    EXPECT_TRUE(app().debugConsole().window->isVisible());
    EXPECT_TRUE(app().debugConsole().window->isKeyWindow());
    EXPECT_EQ(app().debugConsole().window->level(), platform::ui::WindowLevel::Floating);
    // Written while debug is on, so both the START row and the end row are kept.
    operationWithEnd();

    switchDebug();
    EXPECT_FALSE(app().trace().debug());
    EXPECT_TRUE(logged("Debug mode disabled"));
    EXPECT_FALSE(app().debugConsole().window->isVisible());
    operationWithEnd();  // off: no rows
    EXPECT_EQ(messages(), (std::vector<std::string>{"START: killSession", "killSession end"}));

    switchDebug();
    EXPECT_TRUE(app().debugConsole().window->isVisible());
    // Turning debug back on keeps the two earlier rows, because hiding the window deleted nothing.
    EXPECT_EQ(messages().size(), 2u);

    // The button is found by identifier among the window's content subviews. A matching view that
    // is not a Button leaves clear null, and the ASSERT then fails.
    platform::Ref<platform::ui::Button> clear;
    for (const auto& view : app().debugConsole().window->contentView()->subviews()) {
        if (view->identifier == "clearConsole") {
            clear = std::dynamic_pointer_cast<platform::ui::Button>(view);
        }
    }
    ASSERT_TRUE(clear && user().click(*clear));
    EXPECT_TRUE(messages().empty());
}

TEST_F(DebugConsole, RowForms) {
    // Debug mode is switched on directly, with the controller as sender, and not through the
    // toggle.
    app().trace().enableDisableDebugMode(&app());
    ASSERT_TRUE(app().trace().debug());
    operationWithEnd();
    operationWithEND();
    // debugCalled writes a single "CALLED:" row, while debugRow below writes its text unchanged.
    app().trace().debugCalled("buildSessionDetailsString");
    {
        // DebugExit::None writes the START row and no exit row.
        DebugScope scope(app().debugConsole(), "enableDisableRizorAvudeFromScript", DebugExit::None);
    }
    {
        DebugScope scope(app().debugConsole(), "checkSessionTime");
        // dismiss() drops the exit row, so only "START: checkSessionTime" appears.
        scope.dismiss();
    }
    app().trace().debugRow("Screen locked (screenLocked)");
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "START: killSession",
                              "killSession end",
                              "START: updateStatusIcon",
                              "END: updateStatusIcon",
                              "CALLED: buildSessionDetailsString",
                              "START: enableDisableRizorAvudeFromScript",
                              "START: checkSessionTime",
                              "Screen locked (screenLocked)",
                          }));
    // Every row form carries "App" as its Source.
    for (const platform::Value& row : app().debugConsole().rows->content()) {
        EXPECT_EQ(row["Source"].stringOr(""), "App");
    }
}

// Debug mode is checked as each row is written. savePreferences loses its START row (off) but
// keeps its end row (on). loadPrefsFromDefaults keeps START and loses its end. The two calls after
// that find debug off again.
TEST_F(DebugConsole, EachRowIsTestedAgainstDebugModeOnItsOwn) {
    {
        DebugScope scope(app().debugConsole(), "savePreferences");
        app().trace().enableDisableDebugMode(&app());  // on inside the operation
    }
    {
        DebugScope scope(app().debugConsole(), "loadPrefsFromDefaults");
        app().trace().enableDisableDebugMode(&app());  // off inside the operation
    }
    app().trace().debugCalled("getSSStateForScript");
    app().trace().debugRow("willHighlightItem: Quit");
    EXPECT_EQ(messages(), (std::vector<std::string>{"savePreferences end", "START: loadPrefsFromDefaults"}));
}

TEST_F(DebugConsole, DatesAreTheLocalTimeOfWriting) {
    // The platform is rebuilt with a fixed time zone and then launched, with the welcome window
    // stored off.
    platform::sim::SimOptions options;
    options.timeZone = "Asia/Tokyo";  // UTC+9, no daylight saving
    makePlatform(options);
    store("Show Welcome Window", 0);
    launch();
    app().trace().enableDisableDebugMode(&app());
    advance(3723);  // 2024-01-01 01:02:03 UTC
    app().trace().debugCalled("createTaggedSeparatorItem");
    advance(86400 * 200);
    app().trace().debugCalled("createTaggedSeparatorItem");
    const auto& rows = app().debugConsole().rows->content();
    ASSERT_EQ(rows.size(), 2u);
    // The time stored as 01:02:03 UTC plus 9 hours reads 10:02:03. The column shows month-day and
    // 24-hour time, with no year.
    EXPECT_EQ(rows[0]["Date"].stringOr(""), "01-01 10:02:03");
    // 200 whole days later the time of day is the same, because the zone has no daylight-saving
    // shift.
    EXPECT_EQ(rows[1]["Date"].stringOr(""), "07-19 10:02:03");
}

TEST_F(DebugConsole, AutoScrollShowsTheNewestRowOnlyWhileOn) {
    app().trace().enableDisableDebugMode(&app());
    // Auto-scroll is expected to be on as soon as debug mode is.
    ASSERT_EQ(app().debugConsole().autoScroll->state(), 1);
    operationWithEnd();
    EXPECT_EQ(app().debugConsole().table->numberOfRows(), 2u);
    // Row index 1 is the second and newest row.
    EXPECT_EQ(app().debugConsole().table->lastScrolledRow(), 1);
    ASSERT_TRUE(user().click(*app().debugConsole().autoScroll));
    operationWithEnd();
    EXPECT_EQ(app().debugConsole().table->numberOfRows(), 4u);
    // With auto-scroll clicked off, two more rows arrive (four in all), but the table stays
    // scrolled to row 1.
    EXPECT_EQ(app().debugConsole().table->lastScrolledRow(), 1);
}

TEST_F(DebugConsole, OneSessionWritesItsRowsInOrder) {
    switchDebug();
    // A 3-second session run for 5 seconds. The time check ends it, and the kill inside that check
    // writes its own nested START/end pairs. inOrder allows other rows in between.
    app().sessions().startSessionWithDuration(&app(), 3);
    advance(5);
    ASSERT_FALSE(app().korvSession->isActive());
    const auto rows = messages();
    EXPECT_TRUE(inOrder(rows, {"START: startSessionWithDuration", "START: observeValueForKeyPath",
                               "END: observeValueForKeyPath", "startSessionWithDuration end",
                               "START: checkSessionTime", "START: killSession", "START: observeValueForKeyPath",
                               "END: observeValueForKeyPath", "killSession end", "checkSessionTime end"}))
        << ::testing::PrintToString(rows);
    // Every row has a non-empty message.
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const std::string& r) { return !r.empty(); }));
}

TEST_F(DebugConsole, WithDebugModeOffASessionWritesNothing) {
    // Nothing switches debug on, so neither the session nor the direct call adds a row.
    app().sessions().startSessionWithDuration(&app(), 3);
    advance(5);
    app().trace().debugCalled("getSessionStateForScript");
    EXPECT_TRUE(messages().empty());
}

}  // namespace
