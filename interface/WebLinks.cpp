// The link actions: each opens one fixed page of the project's site in the
// desktop's browser.

#include "interface/WebLinks.h"

#include <cstddef>

#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Workspace.h"

namespace {

// Where a page opens, and the action name under which its link is wired.
struct PageEntry {
    const char* address;
    const char* actionName;
};

// In the order of WebPage.
constexpr std::array<PageEntry, kWebPages.size()> kPageEntries{{
    {"https://korvane.app/help", "openOnlineHelp:"},
    {"https://korvane.app/help/new-request", "contactSupport:"},
    {"https://korvane.app/developer", "followDeveloper:"},
    {"https://korvane.app/review", "rateInAppStore:"},
    {"https://korvane.app/help/support-development", "supportKorvaneDev:"},
    {"https://korvane.app/help/companion", "learnMoreAboutVuvuzodo:"},
    {"https://korvane.app/companion", "getKorvaneVuvuzodo:"},
    {"https://korvane.app/tip", "buyMeCoffee:"},
    {"https://korvane.app/help/triggers", "visitTriggerDocumentation:"},
    {"https://korvane.app/help/status-images", "getMoreStatusItemImages:"},
}};

// Indexes the table by the enumerator's underlying value, so rows must stay in WebPage's order.
// For example, CompanionArticle, the sixth enumerator, reads row 5.
const PageEntry& entryOf(WebPage page) { return kPageEntries[static_cast<std::size_t>(page)]; }

}  // namespace

void openWebPage(platform::Platform& platform, WebPage page) {
    // A page that fails to open is only logged; the caller is not told.
    if (!platform.workspace->openURL(entryOf(page).address)) {
        platform.log->write("The page could not be opened in a browser");
    }
}

// The action captures platform by reference, so the platform must outlive every control holding
// it. The sender is ignored.
platform::ui::Action webPageAction(platform::Platform& platform, WebPage page) {
    return platform::ui::Action([&platform, page](platform::Object*) { openWebPage(platform, page); },
                                entryOf(page).actionName);
}
