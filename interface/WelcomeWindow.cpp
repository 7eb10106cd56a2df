// The welcome window's five pages, turned with Previous and Next, and the
// illustrations of pages one, three, four and five in the window's light or
// dark look: the first page shows the menu a person is about to open.

#include "interface/WelcomeWindow.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/PreferenceKeys.h"
#include "core/SettingDeclaration.h"
#include "drawing/StatusIconKit.h"
#include "interface/InterfaceBuilder.h"
#include "interface/effects/KorvVisuals.h"
#include "interface/windows/TitledWindow.h"
#include "platform/Platform.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {

// The window's width; its height of 420 is given directly in the constructor.
constexpr double kWelcomeWindowWidth = 640.0;

// Adds an empty image view, scaled proportionally up or down, to the page. Its image is set later
// by showPictures.
Ref<ui::ImageView> illustrationIn(const Ref<ui::View>& page) {
    auto view = std::make_shared<ui::ImageView>();
    view->setImageScaling(ui::ImageScaling::ProportionallyUpOrDown);
    page->addSubview(view);
    return view;
}

}  // namespace

namespace {

// The stored flag behind the launch check, declared with number 1, the value at which
// showWelcomeWindowAtLaunch shows the window.
constexpr SettingDeclaration kWelcomeShowWelcomeWindow{
    .key = PrefKey::ShowWelcomeWindow, .kind = StoredKind::Flag, .number = 1};

}  // namespace

const SettingDeclarations& WelcomeWindow::declaredSettings() {
    // A function-local static, built once on first call, so every caller gets the same list.
    static const SettingDeclarations all{&kWelcomeShowWelcomeWindow};
    return all;
}

WelcomeWindow::WelcomeWindow(platform::Platform& platform, const InterfaceBuilder& b)
    : window(makeTitledWindow<ui::Window>(*platform.application, {0, 0, kWelcomeWindowWidth, 420}, b.text("welcome_window_title"),
                                          "welcomeWindow")),
      dontShowAgain(ui::Button::checkbox(b.text("welcome_dont_show_again"))),
      pageHolder(std::make_shared<ui::View>()),
      previous(ui::Button::push(b.text("ww_bttn_previous"))),
      next(ui::Button::push(b.text("ww_bttn_next"))),
      platform_(platform) {
    const auto& content = window->contentView();
    content->addSubview(dontShowAgain);
    content->addSubview(pageHolder);
    // Each page's string keys come from its one-based number: the third page reads ww_page3_title
    // and ww_page3_text.
    int number = 1;
    for (auto& page : pages) {
        page = std::make_shared<ui::View>();
        const std::string key = "ww_page" + std::to_string(number++);
        page->addSubview(ui::TextField::label(b.text(key + "_title")));
        page->addSubview(ui::TextField::label(b.text(key + "_text")));
    }
    // The tags are how turnPage tells Previous from Next.
    previous->setTag(kPreviousTag);
    content->addSubview(previous);
    next->setTag(kNextTag);
    content->addSubview(next);
    // The second page, pages[1], gets no illustration.
    menuBarPicture = illustrationIn(pages[0]);
    featuresPicture = illustrationIn(pages[2]);
    moreFeaturesPicture = illustrationIn(pages[3]);
    thankYouPicture = illustrationIn(pages[4]);
}

void WelcomeWindow::showFirstPage() {
    // pageOrder is refilled from pages on each call; turnPage steps through it.
    pageOrder.assign(pages.begin(), pages.end());
    pageHolder->addSubview(pages[0]);
    previous->setHidden(true);
}

void WelcomeWindow::turnPage(platform::Object* sender) {
    const auto* button = dynamic_cast<const ui::Control*>(sender);
    // A sender that is not a control counts as tag -1 and turns no page, though the buttons are
    // still refreshed below.
    const int64_t tag = button ? button->tag() : -1;
    // Gives the index of the first page in pageOrder that is a subview of the holder, or nothing
    // when no page is shown.
    const auto shownPage = [this]() -> std::optional<size_t> {
        const auto& shown = pageHolder->subviews();
        for (size_t i = 0; i < pageOrder.size(); ++i) {
            if (pageOrder[i] && std::find(shown.begin(), shown.end(), pageOrder[i]) != shown.end()) {
                return i;
            }
        }
        return std::nullopt;
    };
    const auto turnTo = [this](size_t from, size_t to) {
        // The animation is set under the subviews key just before the replacement, so the swap of
        // pages is animated.
        pageHolder->setAnimationForKey("subviews", KorvVisuals::getAnimation());
        pageHolder->replaceSubview(pageOrder[from].get(), pageOrder[to]);
    };

    if (tag == kPreviousTag) {
        if (const auto page = shownPage(); page && *page != 0) {
            turnTo(*page, *page - 1);
        }
    } else if (tag == kNextTag) {
        // Any press of Next shows Previous; the lines below hide it again when the first page is
        // still shown.
        previous->setHidden(false);
        if (const auto page = shownPage()) {
            if (*page + 1 < pageOrder.size()) {
                turnTo(*page, *page + 1);
            } else {
                // Next on the last page closes the window instead of turning.
                window->orderOut();
            }
        }
    }

    // Button states are recomputed from the page actually shown. On the fifth page, for example,
    // Next reads ww_bttn_end and Previous shows.
    const auto isShown = [this](const Ref<ui::View>& page) { return page->superview() == pageHolder.get(); };
    previous->setHidden(isShown(pages[0]));
    const char* nextKey = isShown(pages[4]) ? "ww_bttn_end" : "ww_bttn_next";
    next->setTitle(platform_.strings ? platform_.strings->localized(nextKey) : std::string(nextKey));
}

void WelcomeWindow::showPictures() {
    // The dark images are used only on system 10.14 or later when the content view's effective
    // appearance is Dark; otherwise the light ones are.
    const bool dark = platform_.application->systemVersion().isAtLeast(10, 14) && window->contentView() &&
                      window->contentView()->effectiveAppearance() == ui::Appearance::Dark;
    const std::array<std::pair<Ref<ui::ImageView>, Ref<platform::graphics::Image>>, 4> pictures{{
        {menuBarPicture, dark ? StatusIconKit::imageOfKorvMenuDark() : StatusIconKit::imageOfKorvMenuLight()},
        {featuresPicture, dark ? StatusIconKit::imageOfKorvFeatures01Dark() : StatusIconKit::imageOfKorvFeatures01Light()},
        {moreFeaturesPicture,
         dark ? StatusIconKit::imageOfKorvFeatures02Dark() : StatusIconKit::imageOfKorvFeatures02Light()},
        {thankYouPicture, dark ? StatusIconKit::imageOfKissDark() : StatusIconKit::imageOfKissLight()},
    }};
    // All four views are emptied before any new image goes in, so a call after an appearance
    // change replaces every picture.
    for (const auto& [view, picture] : pictures) {
        view->setImage(nullptr);
    }
    for (const auto& [view, picture] : pictures) {
        view->setImage(picture);
    }
}
