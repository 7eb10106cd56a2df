// What the interface does to the run loop: a menu being tracked and a modal
// alert change which timers fire.
#include "platform/ui/Alert.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuTracking.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui::testing {
namespace {

class RunLoopModesTest : public UiFixture {
protected:
    // Counts the fires of a 1-second repeating timer in the given modes.
    int& repeatingTimer(RunLoopModes modes) {
        auto fires = std::make_shared<int>(0);
        counters_.push_back(fires);
        runLoop.scheduleTimer(
            1.0, true, [fires](Timer&) { ++*fires; }, {}, modes);
        return *fires;
    }

    std::vector<std::shared_ptr<int>> counters_;
};

TEST_F(RunLoopModesTest, DefaultTimersWaitWhileAMenuIsOpenCommonOnesDoNot) {
    int& defaultFires = repeatingTimer(RunLoopMode::Default);
    int& commonFires = repeatingTimer(RunLoopModes::Common);
    auto menu = std::make_shared<Menu>();
    menu->addItemWithTitle("Item");

    ASSERT_TRUE(user.openMenu(menu));
    EXPECT_EQ(runLoop.currentMode(), RunLoopMode::EventTracking);
    runLoop.advanceBy(3.5);
    EXPECT_EQ(defaultFires, 0);
    EXPECT_EQ(commonFires, 3);

    ASSERT_TRUE(user.closeMenu());
    EXPECT_EQ(runLoop.currentMode(), RunLoopMode::Default);
    runLoop.advanceBy(0.1);
    EXPECT_EQ(defaultFires, 1);  // late, and only once
}

TEST_F(RunLoopModesTest, DefaultTimersWaitWhileAnAlertRunsModalCommonAndModalPanelOnesDoNot) {
    int& defaultFires = repeatingTimer(RunLoopMode::Default);
    int& commonFires = repeatingTimer(RunLoopModes::Common);
    int& modalFires = repeatingTimer(RunLoopMode::ModalPanel);

    runLoop.advanceBy(2.5);
    EXPECT_EQ(modalFires, 0);  // a modal-panel timer waits for a modal run
    EXPECT_EQ(defaultFires, 2);

    auto alert = std::make_shared<Alert>(app);
    alert->addButtonWithTitle("OK");
    user.answerNextAlert(sim::ScriptedUser::AlertAnswer::pressing(0, 3.0));
    EXPECT_EQ(alert->runModal(), AlertResponse::FirstButton);
    EXPECT_EQ(defaultFires, 2);
    EXPECT_EQ(commonFires, 5);
    EXPECT_EQ(modalFires, 4);  // once late as the run starts (it was due at 1 s), then at 3, 4 and 5 s
    EXPECT_EQ(runLoop.currentMode(), RunLoopMode::Default);
}

// A menu and a modal run overlap when a control in an open menu asks a
// question (the panel closes its menu while the question is up), or when a
// menu is opened while an alert is up. Whichever ends first, the loop tracks
// while the menu is open and is back in the default mode once both ended, so
// a delayed send asked for afterwards runs.
TEST_F(RunLoopModesTest, AMenuAndAModalRunThatOverlapEachLeaveOnlyTheirOwnMode) {
    enum class When { BeforeTheRun, DuringTheRun };
    struct Case {
        const char* name;
        When opened;
        When closed;
        RunLoopMode afterTheRun;
    };
    const Case cases[] = {
        {"opened before, closed during", When::BeforeTheRun, When::DuringTheRun, RunLoopMode::Default},
        {"opened before, closed after", When::BeforeTheRun, When::BeforeTheRun, RunLoopMode::EventTracking},
        {"opened during, closed during", When::DuringTheRun, When::DuringTheRun, RunLoopMode::Default},
        {"opened during, closed after", When::DuringTheRun, When::BeforeTheRun, RunLoopMode::EventTracking},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto menu = std::make_shared<Menu>();
        menu->addItemWithTitle("Allow");
        if (c.opened == When::BeforeTheRun) {
            ASSERT_TRUE(user.openMenu(menu));
        }
        auto alert = std::make_shared<Alert>(app);
        alert->addButtonWithTitle("OK");
        auto answer = sim::ScriptedUser::AlertAnswer::pressing(0);
        answer.prepare = [&](Alert&) {
            if (c.opened == When::DuringTheRun) {
                EXPECT_TRUE(user.openMenu(menu));
            }
            if (c.closed == When::DuringTheRun) {
                EXPECT_TRUE(user.closeMenu());
            }
        };
        user.answerNextAlert(answer);
        EXPECT_EQ(alert->runModal(), AlertResponse::FirstButton);
        EXPECT_EQ(runLoop.currentMode(), c.afterTheRun);
        if (app.menuTracking().isTracking()) {
            EXPECT_TRUE(user.closeMenu());
        }
        EXPECT_EQ(runLoop.currentMode(), RunLoopMode::Default);
        bool ran = false;
        runLoop.performAfterDelay(0.1, [&ran] { ran = true; });
        runLoop.advanceBy(1.0);
        EXPECT_TRUE(ran);
    }
}

TEST_F(RunLoopModesTest, AModalPanelTimerCanAbortTheAlert) {
    auto alert = std::make_shared<Alert>(app);
    alert->addButtonWithTitle("Yes");
    alert->addButtonWithTitle("No");
    // The 60-second dismissal: closes the alert's window and aborts the run.
    runLoop.addTimer(runLoop.makeTimer(60.0, true,
                                       [&](Timer& timer) {
                                           alert->window()->orderOut();
                                           app.abortModal();
                                           timer.invalidate();
                                       }),
                     RunLoopMode::ModalPanel);
    // The user would answer, but only after two minutes.
    user.answerNextAlert(sim::ScriptedUser::AlertAnswer::pressing(1, 120.0));

    EXPECT_EQ(alert->runModal(), kModalResponseAbort);
    EXPECT_FALSE(alert->window()->isVisible());
    EXPECT_DOUBLE_EQ(clock.monotonic(), 120.0);  // the answer's wait ran out before the run ended
}

TEST_F(RunLoopModesTest, AnUnansweredAlertIsAborted) {
    auto alert = std::make_shared<Alert>(app);
    alert->setMessageText("Nobody is here");
    EXPECT_EQ(alert->runModal(), kModalResponseAbort);
    ASSERT_EQ(user.alertsShown().size(), 1u);
    EXPECT_EQ(user.alertsShown()[0]->messageText(), "Nobody is here");
}

}  // namespace
}  // namespace platform::ui::testing
