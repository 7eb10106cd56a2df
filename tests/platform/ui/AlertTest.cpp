// Alerts and file panels, modal and as sheets.
#include "platform/ui/Alert.h"

#include <functional>

#include "platform/ui/OpenPanel.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/UserInput.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui::testing {
namespace {

class AlertTest : public UiFixture {
protected:
    // Builds a three-button alert. As the cases below show, End answers 1000, Cancel answers 1001
    // and carries Escape as its key, and Later answers 1002.
    Ref<Alert> question() {
        auto alert = std::make_shared<Alert>(app);
        alert->setMessageText("End the session?");
        alert->addButtonWithTitle("End");
        alert->addButtonWithTitle("Cancel")->setKeyEquivalent("\x1b");
        alert->addButtonWithTitle("Later");
        return alert;
    }
};

TEST_F(AlertTest, ButtonsAndKeysAnswerInOrder) {
    struct Case {
        sim::ScriptedUser::AlertAnswer answer;
        int64_t expected;
    };
    // Each case queues one scripted answer. Return picks the first button and Escape picks Cancel.
    // Pressing a button that doesn't exist, or waiting without pressing, ends the run with the
    // abort response.
    const std::vector<Case> cases = {
        {sim::ScriptedUser::AlertAnswer::pressing(0), 1000},
        {sim::ScriptedUser::AlertAnswer::pressing(2), 1002},
        {sim::ScriptedUser::AlertAnswer::pressingKey("\r"), 1000},
        {sim::ScriptedUser::AlertAnswer::pressingKey("\x1b"), 1001},
        {sim::ScriptedUser::AlertAnswer::pressing(7), kModalResponseAbort},  // no such button
        {sim::ScriptedUser::AlertAnswer::waiting(5), kModalResponseAbort},
    };
    // Each case gets a fresh alert, because each runModal uses one queued answer. Whatever the
    // outcome, the alert's window must be hidden afterwards.
    for (const Case& c : cases) {
        auto alert = question();
        user.answerNextAlert(c.answer);
        EXPECT_EQ(alert->runModal(), c.expected);
        EXPECT_EQ(alert->lastResponse(), c.expected);
        EXPECT_FALSE(alert->window()->isVisible());
    }
    // Every queued answer was used, one for each case.
    EXPECT_EQ(user.pendingAnswers(), 0u);
}

TEST_F(AlertTest, TheSuppressionBoxAndTheAccessoryViewAreTheUsers) {
    auto alert = question();
    alert->setShowsSuppressionButton(true);
    auto delays = std::make_shared<PopUpButton>();
    for (const char* title : {"1 minute", "5 minutes"}) {
        // Tags follow position, so the two minute entries get 0 and 1.
        delays->addItemWithTitle(title)->setTag(delays->numberOfItems() - 1);
    }
    delays->menu()->addItem(MenuItem::separator());
    // After the separator, "1 hour" sits at position 3 but is tagged 2. Choosing position 3 below
    // therefore selects tag 2.
    delays->addItemWithTitle("1 hour")->setTag(2);
    alert->setAccessoryView(delays);

    // Presses the first button with the suppression box ticked.
    auto answer = sim::ScriptedUser::AlertAnswer::pressing(0, 0.0, true);
    // prepare runs while the alert is shown and before the button press, so the pop-up is chosen
    // inside the live alert.
    answer.prepare = [this, delays](Alert&) { EXPECT_TRUE(user.choose(*delays, 3)); };
    user.answerNextAlert(answer);
    EXPECT_EQ(alert->runModal(), AlertResponse::FirstButton);
    EXPECT_EQ(alert->suppressionButton()->state(), ControlState::On);
    EXPECT_EQ(delays->selectedTag(), 2);  // the position after the separator carries tag 2
    // The accessory view is placed inside the alert window's content view.
    EXPECT_TRUE(delays->isDescendantOf(alert->window()->contentView().get()));

    // Without the box shown, ticking it is not possible.
    auto plain = question();
    user.answerNextAlert(sim::ScriptedUser::AlertAnswer::pressing(1, 0.0, true));
    EXPECT_EQ(plain->runModal(), AlertResponse::SecondButton);
    EXPECT_EQ(plain->suppressionButton()->state(), ControlState::Off);
}

// Escape and the window manager's close answer alike: the Escape button,
// else a lone button (a notice with only OK); an alert of several buttons,
// none of them Escape's, refuses both and keeps asking.
TEST_F(AlertTest, EscapeAndTheCloseAnswerWithTheEscapeButtonOrALoneOne) {
    struct Case {
        const char* name;
        std::vector<std::string> buttons;
        int escapeButton;  // -1: none
        // nullopt means neither way ends the alert. Otherwise it holds the response expected.
        std::optional<int64_t> answered;
    };
    const Case cases[] = {
        {"one button", {"OK"}, -1, AlertResponse::FirstButton},
        {"an Escape button", {"End", "Cancel", "Later"}, 1, AlertResponse::SecondButton},
        {"several without", {"Convert", "Quit"}, -1, std::nullopt},
    };
    UserInput input(app);
    // Each case is tried both ways, through UserInput, from inside prepare while the alert is up.
    const std::pair<const char*, std::function<bool(Alert&)>> ways[] = {
        {"Escape", [&](Alert& alert) { return input.pressAlertKey(alert, "\x1b"); }},
        {"its window closed", [&](Alert& alert) { return input.closeAlert(alert); }},
    };
    for (const Case& c : cases) {
        for (const auto& [wayName, way] : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + wayName);
            auto alert = std::make_shared<Alert>(app);
            for (size_t i = 0; i < c.buttons.size(); ++i) {
                auto button = alert->addButtonWithTitle(c.buttons[i]);
                if (static_cast<int>(i) == c.escapeButton) button->setKeyEquivalent("\x1b");
            }
            std::optional<bool> taken;
            bool upAfter = false;
            // A wait with no press, so only the way under test can end the run. If that way is
            // refused, the run ends with the abort response.
            auto answer = sim::ScriptedUser::AlertAnswer::waiting(5);
            answer.prepare = [&](Alert& shown) {
                taken = way(shown);
                upAfter = shown.isUp();
            };
            user.answerNextAlert(answer);
            const int64_t response = alert->runModal();
            // taken is the way's return value, which is true only when the alert was answered.
            EXPECT_EQ(taken, c.answered.has_value());
            EXPECT_EQ(upAfter, !c.answered.has_value());  // refused: still asking
            EXPECT_EQ(response, c.answered.value_or(kModalResponseAbort));
        }
    }
}

TEST_F(AlertTest, ASheetEndsThroughItsCompletion) {
    // The sheet needs a parent window that is key and in front.
    auto window = std::make_shared<Window>(app, graphics::Rect{0, 0, 500, 400});
    window->makeKeyAndOrderFront();
    auto alert = question();
    std::optional<int64_t> answered;
    // beginSheetModal returns at once. The response arrives later, through the completion.
    ASSERT_TRUE(alert->beginSheetModal(window, [&](int64_t response) { answered = response; }));
    EXPECT_EQ(alert->state(), Alert::State::Sheet);
    EXPECT_EQ(window->attachedSheet(), alert->window());
    EXPECT_FALSE(answered);
    // Answering the sheet with button index 1 runs the completion with the second button's
    // response and returns the alert to Idle.
    ASSERT_TRUE(user.answerSheet(*window, 1, true));
    EXPECT_EQ(answered, AlertResponse::SecondButton);
    EXPECT_EQ(alert->state(), Alert::State::Idle);
}

TEST_F(AlertTest, APresenterMayAnswerBeforeTheApplicationWaits) {
    // How a host without a desktop answers: Escape, at once.
    app.addPresenter([](Object& shown) {
        if (auto* alert = dynamic_cast<Alert*>(&shown)) {
            alert->pressKeyEquivalent("\x1b");
        }
    });
    EXPECT_EQ(question()->runModal(), AlertResponse::SecondButton);

    // Without an Escape button it is abandoned: none of its buttons answers.
    app.addPresenter([](Object& shown) {
        // Both presenters stay registered. Once an alert is no longer up, this one leaves it
        // alone.
        if (auto* alert = dynamic_cast<Alert*>(&shown); alert && alert->isUp()) {
            alert->abandon();
        }
    });
    auto noEscape = std::make_shared<Alert>(app);
    noEscape->addButtonWithTitle("Convert");
    noEscape->addButtonWithTitle("Quit");
    // Neither Escape nor any button answers this alert, so abandoning it yields the abort
    // response.
    EXPECT_EQ(noEscape->runModal(), kModalResponseAbort);
}

// A question asked while another is up runs inside the earlier one's modal
// run, which returns only after it. Ended first (answered, or aborted to make
// way), the earlier one is no longer up meanwhile, so nobody shows it for a
// person to answer; the later one is up until it is answered.
TEST_F(AlertTest, AnAlertEndedUnderANestedOneIsNoLongerUp) {
    struct Case {
        const char* name;
        // end finishes the earlier alert from inside its own modal run.
        std::function<void(Alert& earlier)> end;
    };
    const Case cases[] = {
        {"aborted", [this](Alert&) { app.abortModal(); }},
        {"answered by a button", [](Alert& earlier) { earlier.pressButton(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto earlier = question();
        auto later = question();
        // A press answer with its button cleared, so the answer presses nothing itself and only
        // prepare acts.
        auto askAgain = sim::ScriptedUser::AlertAnswer::pressing(0);
        askAgain.button.reset();
        askAgain.prepare = [&](Alert& shown) {
            c.end(shown);
            EXPECT_FALSE(shown.isUp());
            // The later alert runs nested inside the earlier one's modal run and takes the next
            // queued answer, the third button.
            EXPECT_EQ(later->runModal(), AlertResponse::ThirdButton);
            EXPECT_FALSE(later->isUp());
        };
        user.answerNextAlert(askAgain);
        auto laterAnswer = sim::ScriptedUser::AlertAnswer::pressing(2);
        laterAnswer.prepare = [&](Alert&) {
            EXPECT_FALSE(earlier->isUp());
            EXPECT_TRUE(later->isUp());
        };
        user.answerNextAlert(laterAnswer);
        // The earlier run uses askAgain first, and the nested later run uses laterAnswer.
        const int64_t earlierResponse = earlier->runModal();
        EXPECT_NE(earlierResponse, AlertResponse::ThirdButton) << "the later answer is not the earlier's";
        EXPECT_FALSE(earlier->isUp());
    }
}

TEST_F(AlertTest, OpenPanelsCheckWhatTheUserChooses) {
    auto panel = std::make_shared<OpenPanel>(app);
    // Only wav and mp3 files may be chosen, and several may be chosen at once.
    panel->setAllowedFileTypes({"wav", "mp3"});
    panel->setAllowsMultipleSelection(true);
    user.answerNextPanel({true, {"/home/me/a.wav", "/home/me/b.mp3"}});
    EXPECT_EQ(panel->runModal(), PanelResponse::OK);
    EXPECT_EQ(panel->urls().size(), 2u);

    // A txt file is outside the allowed types.
    user.answerNextPanel({true, {"/home/me/notes.txt"}});  // refused: the user cancels instead
    EXPECT_EQ(panel->runModal(), PanelResponse::Cancel);

    auto folders = std::make_shared<OpenPanel>(app);
    // A folder-only panel, with files off and directories on, so the volume path is accepted.
    folders->setCanChooseFiles(false);
    folders->setCanChooseDirectories(true);
    user.answerNextPanel({true, {"/Volumes/Backup"}});
    EXPECT_EQ(folders->runModal(), PanelResponse::OK);
    EXPECT_EQ(folders->url(), "/Volumes/Backup");

    auto save = std::make_shared<SavePanel>(app);
    // false is a cancelled answer, with no paths.
    user.answerNextPanel({false, {}});
    EXPECT_EQ(save->runModal(), PanelResponse::Cancel);
}

}  // namespace
}  // namespace platform::ui::testing
