// What a person can reach in the built interface: every window, popover,
// duration and link that the status menu offers is found by its control and
// used the way a person does (a click on the status item, the pointer over a
// submenu, a click on the item or a key press), never by calling the
// operation behind it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "features/general/GeneralPreferences.h"
#include "core/KorvSession.h"
#include "core/PreferenceKeys.h"
#include "core/SessionKind.h"
#include "core/SessionStartCode.h"
#include "features/running_apps/RunningApps.h"
#include "platform/ui/Application.h"
#include "platform/ui/Workspace.h"
#include "tests/app/SessionFixture.h"
#include "interface/AboutWindow.h"
#include "interface/durations/CustomDurationPopover.h"
#include "interface/durations/DurationSheet.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"

namespace {

namespace ui = platform::ui;
using platform::Ref;

// An item of the status menu and, for an item of a submenu, the item that opens it.
struct MenuPlace {
    Ref<ui::MenuItem> item;
    Ref<ui::MenuItem> opener;
};

class InterfaceReach : public SessionFixture {
protected:
    bool menuIsOpen() const { return sim().application->menuTracking().openMenu() == app().status().statusMenu; }

    // A plain click on the status item, then the time the menu takes to open.
    void openStatusMenu() {
        app().general().statusItemClick.set(0);
        ASSERT_TRUE(user().clickStatusItem(*app().status().statusItem));
        advance(0.06);
        ASSERT_TRUE(menuIsOpen());
    }

    // The visible items of the status menu (and of its submenus) that send the action.
    std::vector<MenuPlace> itemsSending(std::string_view action) const {
        std::vector<MenuPlace> found;
        for (const auto& item : app().status().statusMenu->items()) {
            if (item->isHidden()) continue;
            if (item->action().name == action) found.push_back({item, nullptr});
            if (!item->hasSubmenu()) continue;
            for (const auto& inner : item->submenu()->items()) {
                if (!inner->isHidden() && inner->action().name == action) found.push_back({inner, item});
            }
        }
        return found;
    }
    std::optional<MenuPlace> itemSending(std::string_view action, std::optional<int64_t> tag) const {
        for (const MenuPlace& place : itemsSending(action)) {
            if (!tag || place.item->tag() == *tag) return place;
        }
        return std::nullopt;
    }

    // Opens the menu, moves over the submenu's item when there is one, and clicks the item.
    bool use(const MenuPlace& place) {
        openStatusMenu();
        if (place.opener && !user().highlight(place.opener)) return false;
        return user().chooseItem(place.item);
    }

    size_t pagesOpened() const { return sim().workspace->openRequests().size(); }
};

// --- Windows, popovers and links ----------------------------------------------------------------------

enum class Shows { Preferences, OtherTime, RunningApps, About, WebPage };

struct ReachCase {
    const char* name;
    const char* action;
    std::optional<int64_t> tag;
    Shows shows;
};

class ReachByMenu : public InterfaceReach, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachByMenu, SomeControlSendsItAndClickingItShowsWhatItNames) {
    const ReachCase& c = GetParam();
    const auto place = itemSending(c.action, c.tag);
    ASSERT_TRUE(place) << "nothing in the status menu sends " << c.action;
    const size_t pagesBefore = pagesOpened();
    ASSERT_TRUE(use(*place));
    advance(0.2);
    EXPECT_FALSE(menuIsOpen());
    switch (c.shows) {
        case Shows::Preferences: EXPECT_TRUE(app().prefs().prefsWindow->isVisible()); break;
        case Shows::OtherTime: EXPECT_TRUE(app().customDuration().popover->isShown()); break;
        case Shows::RunningApps: EXPECT_TRUE(app().runningApps().runningAppsPopover->isShown()); break;
        case Shows::About: EXPECT_TRUE(app().about().window->isVisible()); break;
        case Shows::WebPage: {
            ASSERT_EQ(pagesOpened(), pagesBefore + 1);
            EXPECT_TRUE(sim().workspace->openRequests().back().target.starts_with("https://korvane.app/"));
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    StatusMenu, ReachByMenu,
    ::testing::Values(ReachCase{"Preferences", "showAnyWindow:", 101, Shows::Preferences},
                      ReachCase{"OtherTime", "showAnyWindow:", -2, Shows::OtherTime},
                      ReachCase{"RunningApps", "showAnyWindow:", -3, Shows::RunningApps},
                      ReachCase{"About", "showAnyWindow:", -20, Shows::About},
                      ReachCase{"OnlineHelp", "openOnlineHelp:", std::nullopt, Shows::WebPage},
                      ReachCase{"ContactSupport", "contactSupport:", std::nullopt, Shows::WebPage},
                      ReachCase{"FollowDeveloper", "followDeveloper:", std::nullopt, Shows::WebPage},
                      ReachCase{"Rate", "rateInAppStore:", std::nullopt, Shows::WebPage},
                      ReachCase{"SupportDevelopment", "supportKorvaneDev:", std::nullopt, Shows::WebPage},
                      ReachCase{"TriggerGuide", "visitTriggerDocumentation:", std::nullopt, Shows::WebPage},
                      ReachCase{"StatusImages", "getMoreStatusItemImages:", std::nullopt, Shows::WebPage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterfaceReach, EveryDurationOfTheMinutesAndHoursSubmenusStartsItsSession) {
    std::set<std::string> submenus;
    size_t tried = 0;
    for (const MenuPlace& place : itemsSending("startTimedSessionFromStatusMenu:")) {
        if (!place.opener) continue;
        SCOPED_TRACE(place.item->title());
        submenus.insert(place.opener->title());
        ASSERT_TRUE(use(place));
        EXPECT_TRUE(active());
        EXPECT_EQ(session().timeRemaining(), place.item->tag()) << "the item's tag is its seconds";
        ++tried;
    }
    EXPECT_EQ(submenus, (std::set<std::string>{"Minutes", "Hours"}));
    EXPECT_GT(tried, submenus.size()) << "the submenus hold durations";
}

// --- Items without a key of their own ---------------------------------------------------------------

// A panel hands its menu no key, so no item claims one; each is reached by
// its click.
TEST_F(InterfaceReach, TheItemsClaimNoKeyAndAClickReachesEach) {
    for (const char* action : {"showAnyWindow:", "startTimedSessionFromStatusMenu:", "selectFileForMonitoring:",
                               "quitKorvane:"}) {
        for (const MenuPlace& place : itemsSending(action)) {
            EXPECT_EQ(place.item->keyEquivalent(), "") << place.item->title();
        }
    }
    ASSERT_TRUE(use(*itemSending("startTimedSessionFromStatusMenu:", SessionStartIndefinite)));
    EXPECT_TRUE(active());
    EXPECT_EQ(session().kind(), SessionKindIndefinite);

    const size_t shownBefore = user().shown().size();
    ASSERT_TRUE(use(*itemSending("selectFileForMonitoring:", std::nullopt)));
    EXPECT_GT(user().shown().size(), shownBefore) << "the download session asks for its file";

    ASSERT_TRUE(use(*itemSending("quitKorvane:", std::nullopt)));
    EXPECT_TRUE(sim().application->isTerminated());
}

// --- The duration sheet --------------------------------------------------------------------------------

TEST_F(InterfaceReach, TheDurationSheetOfTheDefaultDurationStoresItAndTheStatusItemRunsIt) {
    const auto preferences = itemSending("showAnyWindow:", 101);
    ASSERT_TRUE(preferences);
    ASSERT_TRUE(use(*preferences));
    ASSERT_TRUE(app().prefs().prefsWindow->isVisible());

    // The pane that shows the default-duration pop-up, whichever it is.
    const auto showsPopUp = [this] {
        for (const ui::View* view = app().general().controls.defaultDuration.get(); view != nullptr;
             view = view->superview()) {
            if (view == app().prefs().prefsWindow->contentView().get()) return true;
        }
        return false;
    };
    for (const auto& item : app().prefs().prefsToolbar->items()) {
        ASSERT_TRUE(user().clickToolbarItem(*app().prefs().prefsToolbar, item->itemIdentifier()));
        if (showsPopUp()) break;
    }
    ASSERT_TRUE(showsPopUp());

    ASSERT_TRUE(user().chooseTag(*app().general().controls.defaultDuration, SessionStartCustomDefault));
    ASSERT_EQ(app().durationSheet().sheet->sheetParent(), app().prefs().prefsWindow.get()) << "the custom item asks for its duration";
    ASSERT_TRUE(user().type(*app().durationSheet().hours, "2"));
    ASSERT_TRUE(user().type(*app().durationSheet().minutes, "30"));
    Ref<ui::Button> ok;
    for (const auto& view : app().durationSheet().sheet->contentView()->subviews()) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(view);
        if (button && button->action().name == "saveDefaultDuration:") ok = button;
    }
    ASSERT_TRUE(ok);
    ASSERT_TRUE(user().click(*ok));
    EXPECT_EQ(stored(PrefKey::CustomDefaultHours), platform::Value("2"));
    EXPECT_EQ(stored(PrefKey::CustomDefaultMinutes), platform::Value("30"));
    EXPECT_EQ(stored(PrefKey::CustomHotkeyHours), platform::Value()) << "the hotkey's duration is another";

    ASSERT_TRUE(user().choose(*app().general().controls.statusItemClick, 1));  // every click starts or ends a session
    ASSERT_TRUE(user().closeWindow(*app().prefs().prefsWindow));
    ASSERT_TRUE(user().clickStatusItem(*app().status().statusItem));
    EXPECT_TRUE(active());
    EXPECT_EQ(session().timeRemaining(), 2 * 3600 + 30 * 60);
}

}  // namespace
