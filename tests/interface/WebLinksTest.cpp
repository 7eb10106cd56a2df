/*
 * Sends every action in kWebPages once through the simulated platform, then checks through the
 * simulated workspace that each one asks to open a different page under the app's own site. It
 * also checks that the About window's tip button is wired to the tip action.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "interface/WebLinks.h"
#include "platform/ui/Button.h"
#include "platform/ui/Workspace.h"
#include "tests/app/AppFixture.h"
#include "interface/AboutWindow.h"

namespace {

using WebLinks = AppFixture;

TEST_F(WebLinks, EachLinkActionOpensItsOwnPageOfTheSite) {
    const auto& links = kWebPages;
    for (const WebPage page : links) {
        webPageAction(app().platform(), page).send(nullptr);
    }
    const auto& requests = sim().workspace->openRequests();
    // One open request per link: a count that differs means an action opened nothing or opened
    // twice.
    ASSERT_EQ(requests.size(), std::size(links));
    std::set<std::string> pages;
    for (const auto& request : requests) {
        EXPECT_TRUE(request.target.starts_with("https://korvane.app/")) << request.target;
        pages.insert(request.target);
    }
    // The set collapses duplicate targets, so a smaller size means two actions share a page.
    EXPECT_EQ(pages.size(), std::size(links)) << "no two actions share a page";

    EXPECT_EQ(app().about().tipButton->action().name, "buyMeCoffee:") << "the About window's tip button";
}

}  // namespace
