// The link actions: each opens one fixed page of the project's site in the
// desktop's browser.

#include "app/AppDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Workspace.h"

namespace {

constexpr const char* kOnlineHelp = "https://korvane.app/help";
constexpr const char* kContactSupport = "https://korvane.app/help/new-request";
constexpr const char* kDeveloper = "https://korvane.app/developer";
constexpr const char* kReview = "https://korvane.app/review";
constexpr const char* kSupportDevelopment = "https://korvane.app/help/support-development";
constexpr const char* kCompanionArticle = "https://korvane.app/help/companion";
constexpr const char* kCompanionDownload = "https://korvane.app/companion";
constexpr const char* kTipJar = "https://korvane.app/tip";
constexpr const char* kTriggersArticle = "https://korvane.app/help/triggers";
constexpr const char* kStatusImagesArticle = "https://korvane.app/help/status-images";

}  // namespace

void AppDelegate::openWebPage(const char* address) {
    if (!platform().workspace->openURL(address)) {
        platform().log->write("The page could not be opened in a browser");
    }
}

void AppDelegate::openOnlineHelp(platform::Object*) { openWebPage(kOnlineHelp); }
void AppDelegate::contactSupport(platform::Object*) { openWebPage(kContactSupport); }
void AppDelegate::followDeveloper(platform::Object*) { openWebPage(kDeveloper); }
void AppDelegate::rateInAppStore(platform::Object*) { openWebPage(kReview); }
void AppDelegate::supportKorvaneDev(platform::Object*) { openWebPage(kSupportDevelopment); }
void AppDelegate::learnMoreAboutVuvuzodo(platform::Object*) { openWebPage(kCompanionArticle); }
void AppDelegate::getKorvaneVuvuzodo(platform::Object*) { openWebPage(kCompanionDownload); }
// The About window's outlet of the same name is the button; this is its action.
void AppDelegate::buyMeCoffeeAction(platform::Object*) { openWebPage(kTipJar); }
void AppDelegate::visitTriggerDocumentation(platform::Object*) { openWebPage(kTriggersArticle); }
void AppDelegate::getMoreStatusItemImages(platform::Object*) { openWebPage(kStatusImagesArticle); }
