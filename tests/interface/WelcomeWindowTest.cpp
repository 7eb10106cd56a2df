/*
 * Tests the welcome window and the About window on a simulated platform. Each test launches the
 * app, then drives it through the scripted user(), the simulated clock advance() and the simulated
 * system look. Assertions read the live views: which page hangs in pageHolder, what the picture
 * views show, and which sheet is attached. The welcome tests step through its five pages, check
 * each page's layout and words, and check that the illustrations follow the light or dark look.
 * The About tests check its tip picture, its version line and how its credits sheet opens and
 * closes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "core/AppVersion.h"
#include "drawing/StatusIconKit.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/MenuItem.h"
#include "tests/app/AppFixture.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/AboutWindow.h"
#include "interface/WelcomeWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

namespace ui = platform::ui;
using platform::Ref;
using platform::graphics::Image;

// The fixture stores "Show Welcome Window" as 1 before launch, so launch() opens the welcome
// window; tests that only need the About window store 0 before launching.
class WelcomeWindow : public AppFixtureBeforeLaunch {
protected:
    void SetUp() override {
        AppFixtureBeforeLaunch::SetUp();
        store("Show Welcome Window", 1);
    }
    // The page shown, 1 to 5; 0 when none.
    int page() const {
        // The shown page is the entry of pageOrder whose superview is pageHolder; its index plus
        // one is the page number, so pageOrder[1] attached gives 2.
        for (size_t i = 0; i < app().welcome().pageOrder.size(); ++i) {
            if (app().welcome().pageOrder[i]->superview() == app().welcome().pageHolder.get()) {
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }
    // Returned in the same order as art() returns its images, so the two vectors compare element
    // by element.
    std::vector<Ref<Image>> pictures() const {
        return {app().welcome().menuBarPicture->image(), app().welcome().featuresPicture->image(),
                app().welcome().moreFeaturesPicture->image(), app().welcome().thankYouPicture->image()};
    }
    // Any look other than Dark gets the light set.
    static std::vector<Ref<Image>> art(ui::Appearance look) {
        if (look == ui::Appearance::Dark) {
            return {StatusIconKit::imageOfKorvMenuDark(), StatusIconKit::imageOfKorvFeatures01Dark(),
                    StatusIconKit::imageOfKorvFeatures02Dark(), StatusIconKit::imageOfKissDark()};
        }
        return {StatusIconKit::imageOfKorvMenuLight(), StatusIconKit::imageOfKorvFeatures01Light(),
                StatusIconKit::imageOfKorvFeatures02Light(), StatusIconKit::imageOfKissLight()};
    }
};

// Four pictures for five pages: the page without one keeps no empty room
// for it below its words, which stand in the middle of the page.
TEST_F(WelcomeWindow, ThePageWithoutAPictureCentresItsWords) {
    launch();
    ASSERT_TRUE(user().click(*app().welcome().next));
    ASSERT_EQ(page(), 2);
    const auto& shown = app().welcome().pages[1];
    // top starts at the page height and bottom at 0, so the first text field's frame replaces both
    // through min and max.
    double top = shown->frame().height, bottom = 0.0;
    for (const auto& view : shown->subviews()) {
        // Every subview must be a text field: a picture or a spacer view on this page fails here.
        ASSERT_NE(dynamic_cast<ui::TextField*>(view.get()), nullptr) << "only words on this page";
        top = std::min(top, view->frame().y);
        bottom = std::max(bottom, view->frame().y + view->frame().height);
    }
    // The room below the words, measured from the lowest word's bottom edge to the page's bottom
    // edge.
    const double below = shown->frame().height - bottom;
    EXPECT_GT(top, 40.0) << "the words moved down from the top";
    // Allows the room above and below to differ by up to 41; for example, a page 300 high with
    // words spanning 130 to 170 has 130 on each side and passes.
    EXPECT_NEAR(top, below, 2 * 20.0 + 1.0) << "room above " << top << ", below " << below;
    // pages[2] holds a picture, so equal heights show that the pictureless page is not shrunk to
    // fit its words.
    EXPECT_EQ(shown->frame().height, app().welcome().pages[2]->frame().height) << "the window keeps its size";
}

TEST_F(WelcomeWindow, TheButtonsTurnThePagesAndNextOnTheLastClosesTheWindow) {
    launch();
    ASSERT_EQ(page(), 1);
    ASSERT_TRUE(user().click(*app().welcome().next));
    ASSERT_TRUE(user().click(*app().welcome().previous));
    EXPECT_EQ(page(), 1);
    // On page 1 there is no previous page, so the Previous button is hidden.
    EXPECT_TRUE(app().welcome().previous->isHidden());

    struct Step {
        int page;
        bool previousHidden;
        const char* nextTitleKey;
    };
    // The expected state after each click on Next: the page reached, whether Previous is hidden,
    // and the string key of Next's title, which becomes the end key on page 5.
    const std::vector<Step> forward{{2, false, "ww_bttn_next"},
                                    {3, false, "ww_bttn_next"},
                                    {4, false, "ww_bttn_next"},
                                    {5, false, "ww_bttn_end"}};
    for (const auto& step : forward) {
        ASSERT_TRUE(user().click(*app().welcome().next));
        EXPECT_EQ(page(), step.page);
        EXPECT_EQ(app().welcome().previous->isHidden(), step.previousHidden);
        EXPECT_EQ(app().welcome().next->title(), sim().strings->localized(step.nextTitleKey)) << step.page;
        // Each turn must animate the change of pageHolder's subviews.
        ASSERT_TRUE(app().welcome().pageHolder->animationForKey("subviews"));
    }
    // Next on the last page closes the window and does not turn again, so the page count stays at
    // 5.
    ASSERT_TRUE(user().click(*app().welcome().next));
    EXPECT_FALSE(app().welcome().window->isVisible());
    EXPECT_EQ(page(), 5);
}

// Each page's words speak of its picture: turned to by the person, the page
// showing the Triggers pane is titled as that pane, the page of screens and
// drives speaks of no triggers.
TEST_F(WelcomeWindow, EachPageSpeaksOfThePictureItShows) {
    launch();
    // Joins the text of every text field on a page, each followed by a newline, so the first line
    // is the page's top label.
    const auto texts = [](const ui::View& page) {
        std::string shown;
        for (const auto& view : page.subviews()) {
            if (const auto label = std::dynamic_pointer_cast<ui::TextField>(view)) shown += label->stringValue() + "\n";
        }
        return shown;
    };
    // The identifier of the Triggers pane in the preferences toolbar, whose label the triggers
    // page must use as its title.
    const auto triggersPane = app().prefs().prefsToolbar->itemWithIdentifier("2Triggers");
    ASSERT_TRUE(triggersPane);
    // The first page a person sees shows the menu its text sends them to.
    ASSERT_EQ(page(), 1);
    EXPECT_EQ(app().welcome().menuBarPicture->superview(), app().welcome().pageOrder[0].get());
    EXPECT_NE(texts(*app().welcome().pageOrder[0]).find("menu"), std::string::npos);
    bool sawTriggersPicture = false;
    bool sawDevicesPicture = false;
    // Four clicks visit pages 2 to 5 in turn.
    for (int turn = 0; turn < 4; ++turn) {
        ASSERT_TRUE(user().click(*app().welcome().next));
        // page() is 1-based while pageOrder is 0-based, hence the minus one.
        const ui::View& shown = *app().welcome().pageOrder[static_cast<size_t>(page() - 1)];
        const std::string words = texts(shown);
        for (const auto& view : shown.subviews()) {
            const auto picture = std::dynamic_pointer_cast<ui::ImageView>(view);
            if (!picture) continue;
            SCOPED_TRACE(words);
            if (picture->image() == StatusIconKit::imageOfKorvFeatures02Light() ||
                picture->image() == StatusIconKit::imageOfKorvFeatures02Dark()) {
                sawTriggersPicture = true;
                // The first line of words is the title; if there is no newline at all, substr
                // takes the whole string.
                EXPECT_EQ(words.substr(0, words.find('\n')), triggersPane->label());
            } else if (picture->image() == StatusIconKit::imageOfKorvFeatures01Light() ||
                       picture->image() == StatusIconKit::imageOfKorvFeatures01Dark()) {
                sawDevicesPicture = true;
                // The devices page must not use the Triggers label anywhere in its words.
                EXPECT_EQ(words.find(triggersPane->label()), std::string::npos);
            }
        }
    }
    // Both pictures must have been met, so a page order that drops either one fails here.
    EXPECT_TRUE(sawTriggersPicture && sawDevicesPicture);
}

TEST_F(WelcomeWindow, TheIllustrationsFollowTheLookAboutASecondAfterItChanges) {
    // The system look is set to Dark before launch, so the first pictures come from the dark set.
    sim().application->setSystemAppearance(ui::Appearance::Dark);
    launch();
    EXPECT_EQ(pictures(), art(ui::Appearance::Dark));

    user().switchAppearance(ui::Appearance::Light);
    // 0.9 s after the switch the dark pictures remain; by 1.1 s they have changed, so the delay
    // lies between the two.
    advance(0.9);
    EXPECT_EQ(pictures(), art(ui::Appearance::Dark));
    advance(0.2);
    EXPECT_EQ(pictures(), art(ui::Appearance::Light));

    user().switchAppearance(ui::Appearance::Dark);
    // Switching back is checked only past the delay, at 1.1 s.
    advance(1.1);
    EXPECT_EQ(pictures(), art(ui::Appearance::Dark));
}

TEST_F(WelcomeWindow, SystemsWithoutADarkLookKeepTheLightIllustrations) {
    // With the system version set to 10.13, a dark system look still gets the light illustrations.
    sim().application->setSystemVersion({10, 13});
    sim().application->setSystemAppearance(ui::Appearance::Dark);
    launch();
    EXPECT_EQ(pictures(), art(ui::Appearance::Light));
}

TEST_F(WelcomeWindow, TheAboutWindowShowsItsTipPictureInEitherLook) {
    // 0 keeps the welcome window closed at launch, so only the About window is in play.
    store("Show Welcome Window", 0);
    launch();
    for (const auto look : {ui::Appearance::Light, ui::Appearance::Dark}) {
        user().switchAppearance(look);
        auto about = ui::MenuItem::make("");
        // The item carries only tag -20, which showAnyWindow turns into the About window, as the
        // next assertion checks.
        about->setTag(-20);
        app().windows().showAnyWindow(about.get());
        EXPECT_TRUE(app().about().window->isVisible());
        // The window's content view takes on the look just chosen, and the tip picture must stay
        // the same image in both looks.
        EXPECT_EQ(app().about().window->contentView()->effectiveAppearance(), look);
        EXPECT_EQ(app().about().tipButton->image(), StatusIconKit::imageOfBuyMeCoffee());
        // Ordered out so that the next look's pass shows the window afresh.
        app().about().window->orderOut();
    }
}

TEST_F(WelcomeWindow, TheAboutWindowShowsItsVersionOnceAndItsCreditsUntilDone) {
    store("Show Welcome Window", 0);
    launch();
    auto about = ui::MenuItem::make("");
    about->setTag(-20);
    // Showing the window twice checks that the version line is set again each time rather than
    // added to.
    for (int shown = 0; shown < 2; ++shown) {
        app().windows().showAnyWindow(about.get());
        EXPECT_EQ(app().about().versionLine->stringValue(), "Version " + std::string(kAppShortVersion) + " (" +
                                                            std::string(kAppBuildVersion) + ")");
    }
    EXPECT_FALSE(app().about().ownerLine->stringValue().empty());

    user().click(*app().about().creditsButton);
    EXPECT_EQ(app().about().window->attachedSheet(), app().about().credits);
    ui::Button* done = nullptr;
    for (const auto& view : app().about().credits->contentView()->subviews()) {
        // The last Button among the credits sheet's subviews is taken as its Done button.
        if (auto* button = dynamic_cast<ui::Button*>(view.get())) done = button;
    }
    ASSERT_NE(done, nullptr);
    user().click(*done);
    EXPECT_EQ(app().about().window->attachedSheet(), nullptr);

    // Return and Escape end it as its button does.
    for (const char* key : {"\r", "\x1b"}) {
        user().click(*app().about().creditsButton);
        ASSERT_EQ(app().about().window->attachedSheet(), app().about().credits);
        EXPECT_TRUE(user().pressKey(*app().about().credits, key));
        // key[0] tells the two keys apart in the failure message.
        EXPECT_EQ(app().about().window->attachedSheet(), nullptr) << "after " << (key[0] == '\r' ? "Return" : "Escape");
    }
}

}  // namespace
