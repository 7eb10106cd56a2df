#pragma once

#include <array>

#include "platform/ui/Action.h"

namespace platform {
struct Platform;
}  // namespace platform

// The pages of the project's site that the program's links open.
enum class WebPage {
    OnlineHelp,
    ContactSupport,
    Developer,
    Review,
    SupportDevelopment,
    CompanionArticle,
    CompanionDownload,
    TipJar,
    TriggersArticle,
    StatusImagesArticle,
};

inline constexpr std::array kWebPages{WebPage::OnlineHelp,         WebPage::ContactSupport,
                                      WebPage::Developer,          WebPage::Review,
                                      WebPage::SupportDevelopment, WebPage::CompanionArticle,
                                      WebPage::CompanionDownload,  WebPage::TipJar,
                                      WebPage::TriggersArticle,    WebPage::StatusImagesArticle};

// Opens the page in the desktop's browser; a page that cannot be opened is logged.
void openWebPage(platform::Platform& platform, WebPage page);
// The action of a button or menu item that opens the page, under the
// action name the page's link has always had.
platform::ui::Action webPageAction(platform::Platform& platform, WebPage page);
