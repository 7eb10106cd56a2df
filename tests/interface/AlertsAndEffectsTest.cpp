/*
 * Drives the alert helper, the visual-effect helpers and a few small window, menu and view classes
 * through the simulated application, with a scripted user answering each alert. Answers are queued
 * with answerNextAlert before the code under test runs, so their order must match the order in
 * which alerts appear. Afterwards, alertsShown lets a case inspect every alert that was presented.
 * The effect cases read the application's animation log to see which animation groups ran and for
 * how long.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "interface/alerts/KorvAlert.h"
#include "interface/effects/KorvMenu.h"
#include "interface/effects/KorvView.h"
#include "interface/effects/KorvVisuals.h"
#include "interface/effects/KorvWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Workspace.h"
#include "tests/app/AppFixture.h"
#include "interface/AboutWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"

namespace {

namespace ui = platform::ui;
using platform::sim::ScriptedUser;

// Builds an image of the given size whose drawing handler draws nothing and reports success, which
// is enough for code that only reads the size.
platform::Ref<platform::graphics::Image> picture(double width, double height) {
    return platform::graphics::Image::make({width, height}, [](platform::graphics::Context&) { return true; });
}

class Alerts : public AppFixture {
protected:
    // Each call makes a fresh KorvAlert and shows the delay picker, so each call uses up the next
    // queued scripted answer, if there is one.
    int64_t askForDelay() {
        auto carrier = std::make_shared<KorvAlert>(*sim().application);
        return carrier->askForScreenSaverDelay(*sim().strings);
    }
    // Selects the pop-up item with this title in the alert's accessory view and then presses
    // Return, so the chosen item is confirmed rather than the one shown first.
    static ScriptedUser::AlertAnswer choosingTitle(std::string title) {
        auto answer = ScriptedUser::AlertAnswer::pressingKey("\r");
        answer.prepare = [title](ui::Alert& alert) {
            std::dynamic_pointer_cast<ui::PopUpButton>(alert.accessoryView())->selectItemWithTitle(title);
        };
        return answer;
    }
};

TEST_F(Alerts, DelayPickerAnswersTheStepNotThePosition) {
    // Escape cancels the picker, which reports that as -1.
    user().answerNextAlert(ScriptedUser::AlertAnswer::pressingKey("\x1b"));
    EXPECT_EQ(askForDelay(), -1);
    user().answerNextAlert(ScriptedUser::AlertAnswer::pressingKey("\r"));
    EXPECT_EQ(askForDelay(), 0) << "the item shown at first";
    // The expected numbers are the steps named in the test's title, not indices into the pop-up,
    // whose separator sits at index 6.
    user().answerNextAlert(choosingTitle("1 hour"));
    EXPECT_EQ(askForDelay(), 6);
    user().answerNextAlert(choosingTitle("5 hours"));
    EXPECT_EQ(askForDelay(), 22);
    EXPECT_EQ(askForDelay(), -1) << "unanswered";

    // Inspects the first of the five pickers shown above.
    const auto picker = user().alertsShown().front();
    EXPECT_EQ(picker->messageText(), "Choose a screen-saver delay");
    EXPECT_EQ(picker->alertStyle(), ui::AlertStyle::Warning);
    ASSERT_EQ(picker->buttons().size(), 2u);
    EXPECT_EQ(picker->buttons()[1]->title(), "Cancel");
    const auto popUp = std::dynamic_pointer_cast<ui::PopUpButton>(picker->accessoryView());
    ASSERT_TRUE(popUp);
    EXPECT_FALSE(popUp->pullsDown());
    EXPECT_EQ(popUp->frame().size(), (platform::graphics::Size{200, 24}));
    EXPECT_EQ(popUp->numberOfItems(), 28u);
    EXPECT_TRUE(popUp->itemAtIndex(6)->isSeparatorItem());
    // Keyboard focus starts on the pop-up rather than on a button.
    EXPECT_EQ(picker->window()->initialFirstResponder(), popUp);
}

TEST_F(Alerts, PlainMessageComesForwardWithOneButton) {
    // Deactivates the application first, so the isActive check below shows that displayAlert
    // brings it forward.
    sim().application->deactivate();
    user().answerNextAlert(ScriptedUser::AlertAnswer::pressing(0));
    // An empty informative text stays empty on the shown alert.
    KorvAlert::displayAlert(sim(), "Title", "");
    EXPECT_TRUE(sim().application->isActive());
    const auto alerts = user().alertsShown();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->messageText(), "Title");
    EXPECT_EQ(alerts[0]->informativeText(), "");
    ASSERT_EQ(alerts[0]->buttons().size(), 1u);
    EXPECT_EQ(alerts[0]->buttons()[0]->title(), "OK");
}

TEST_F(Alerts, ANewAlertCarriesNoDefaultAction) {
    KorvAlert alert(*sim().application);
    // A new alert's default action tests false until setAlertDefaultAction gives it a title.
    EXPECT_FALSE(alert.alertDefaultAction());
    alert.setAlertDefaultAction("End Session");
    EXPECT_EQ(alert.alertDefaultAction(), "End Session");
}

// --- Visual effects -----------------------------------------------------------------------

TEST_F(Alerts, ImagesScaleToAHeightKeepingTheirShape) {
    // An image already at the target height keeps its size, so 32x16 stays 32x16.
    const auto same = KorvVisuals::scaleImageWithHeight(picture(32, 16), 16);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->size(), (platform::graphics::Size{32, 16}));
    // A 10x3 image scaled to height 16 keeps its ratio, giving a width of 10 * 16 / 3 = 53.33.
    const auto wide = KorvVisuals::scaleImageWithHeight(picture(10, 3), 16);
    ASSERT_TRUE(wide);
    EXPECT_NEAR(wide->size().width, 53.33, 0.01);

    // A null image and a zero-width image both fail, and each logs "Invalid Image" once; the
    // earlier calls pass no log, so the count is 2.
    EXPECT_FALSE(KorvVisuals::scaleImageWithHeight(nullptr, 16, sim().log.get()));
    EXPECT_FALSE(KorvVisuals::imageResize(picture(0, 10), {16, 16}, sim().log.get()));
    EXPECT_EQ(logCount("Invalid Image"), 2u);
}

TEST_F(Alerts, FadesFlipAndSpringAreRecordedWithTheirTimes) {
    ui::AnimationLog& animations = sim().application->animations();
    // The log is cleared so that the group indices below count only this test's animations.
    animations.clear();
    auto container = std::make_shared<ui::View>();
    auto oldView = std::make_shared<ui::View>();
    auto sibling = std::make_shared<ui::View>();
    auto newView = std::make_shared<ui::View>();
    container->addSubview(oldView);
    container->addSubview(sibling);
    // The new view takes the old view's place in the container, and the container's other subview
    // ends up transparent as well.
    KorvVisuals::replaceSubviewWithFadeInEffect(animations, container, oldView.get(), newView);
    EXPECT_EQ(newView->superview(), container.get());
    EXPECT_EQ(oldView->superview(), nullptr);
    EXPECT_DOUBLE_EQ(oldView->alphaValue(), 0.0) << "stays transparent until faded in again";
    EXPECT_DOUBLE_EQ(sibling->alphaValue(), 0.0);
    EXPECT_DOUBLE_EQ(newView->alphaValue(), 1.0);
    EXPECT_TRUE(container->wantsLayer());

    auto pane = std::make_shared<ui::View>();
    // fadeInView installs the pane as the window's content view; its 0.7-second group is recorded
    // after the replacement's 1.0-second group.
    KorvVisuals::fadeInView(animations, pane, *app().prefs().prefsWindow, 0.7F);
    EXPECT_EQ(app().prefs().prefsWindow->contentView(), pane);
    ASSERT_EQ(animations.groups().size(), 2u);
    EXPECT_DOUBLE_EQ(animations.groups()[0].duration, 1.0);
    EXPECT_NEAR(animations.groups()[1].duration, 0.7, 1e-6);

    ui::View plain;
    KorvVisuals::addAnimationToView(plain);  // no layer: nothing to animate
    pane->setWantsLayer(true);
    // With a layer present, a spring animation is stored under the key "animation", additive on
    // position.y and settling in 0.5 seconds.
    KorvVisuals::addAnimationToView(*pane);
    const auto* spring = std::get_if<ui::SpringAnimation>(pane->layer()->animationForKey("animation"));
    ASSERT_TRUE(spring);
    EXPECT_EQ(spring->keyPath, "position.y");
    EXPECT_TRUE(spring->additive);
    EXPECT_DOUBLE_EQ(spring->settlingDuration(), 0.5);

    // getAnimation returns a transition value that is not attached to any view here.
    const ui::Transition flip = KorvVisuals::getAnimation();
    EXPECT_EQ(flip.subtype, "fromTop");
    EXPECT_TRUE(flip.fillsForwards);
}

TEST_F(Alerts, SmallInterfaceClasses) {
    // Even a 2000x2000 frame gets a 0.1-second resize time.
    EXPECT_DOUBLE_EQ(app().prefs().prefsWindow->animationResizeTime({0, 0, 2000, 2000}), 0.1);
    // A borderless KorvWindow still accepts both key and main status.
    KorvWindow borderless(*sim().application, {0, 0, 10, 10}, ui::WindowStyle::Borderless);
    EXPECT_TRUE(borderless.canBecomeKeyWindow());
    EXPECT_TRUE(borderless.canBecomeMainWindow());
    EXPECT_TRUE(KorvMenu().worksWhenModal());
    EXPECT_TRUE(app().status().statusMenu->worksWhenModal());

    // The About window is dragged by its background.
    auto* background = dynamic_cast<KorvView*>(app().about().window->contentView().get());
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->mouseDownCanMoveWindow());
    // A left mouse-down on the background starts one window drag, which dragCount counts.
    background->mouseDown(ui::Event::mouseDown(ui::MouseButton::Left));
    EXPECT_EQ(app().about().window->dragCount(), 1u);
}

}  // namespace
