// The welcome window's five pages, turned with Previous and Next, and the
// illustrations of pages two to five in the window's light or dark look.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "app/AppDelegate.h"
#include "app/DebugTrace.h"
#include "drawing/StatusIconKit.h"
#include "interface/InterfaceBuilder.h"
#include "interface/effects/KorvVisuals.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;
using platform::Ref;

namespace {

constexpr int64_t kPreviousTag = 0;
constexpr int64_t kNextTag = 1;

Ref<ui::ImageView> illustrationIn(const Ref<ui::View>& page) {
    auto view = std::make_shared<ui::ImageView>();
    view->setFrame({20, 60, 600, 300});
    view->setImageScaling(ui::ImageScaling::ProportionallyUpOrDown);
    if (page) {
        page->addSubview(view);
    }
    return view;
}

}  // namespace

void buildWelcomeButtonsAndIllustrations(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    app.welcomeNext = ui::Button::push(b.text("ww_bttn_next"));
    app.welcomeNext->setTag(kNextTag);
    app.welcomeNext->setFrame({530, 8, 100, 24});
    if (app.welcomeWindow) {
        app.welcomeWindow->contentView()->addSubview(app.welcomeNext);
    }
    for (const auto& button : {app.welcomePrevious, app.welcomeNext}) {
        if (button) {
            button->setAction([&app](platform::Object* sender) { app.updateWelcomeWindow(sender); },
                              "updateWelcomeWindow:");
        }
    }
    app.welcomeMenuBarExample = illustrationIn(app.welcomeView02);
    app.welcomeFeaturesExample = illustrationIn(app.welcomeView03);
    app.welcomeMoreFeaturesExample = illustrationIn(app.welcomeView04);
    app.welcomeThankYou = illustrationIn(app.welcomeView05);
}

void AppDelegate::updateWelcomeWindow(platform::Object* sender) {
    DebugScope scope(*this, "updateWelcomeWindow");
    const auto* button = dynamic_cast<const ui::Control*>(sender);
    const int64_t tag = button ? button->tag() : -1;
    if (!welcomeParentView) {
        return;
    }
    const auto shownPage = [this]() -> std::optional<size_t> {
        const auto& shown = welcomeParentView->subviews();
        for (size_t i = 0; i < welcomeViews.size(); ++i) {
            if (welcomeViews[i] && std::find(shown.begin(), shown.end(), welcomeViews[i]) != shown.end()) {
                return i;
            }
        }
        return std::nullopt;
    };
    const auto turnTo = [this](size_t from, size_t to) {
        welcomeParentView->setAnimationForKey("subviews", KorvVisuals::getAnimation());
        welcomeParentView->replaceSubview(welcomeViews[from].get(), welcomeViews[to]);
    };

    if (tag == kPreviousTag) {
        if (const auto page = shownPage(); page && *page != 0) {
            turnTo(*page, *page - 1);
        }
    } else if (tag == kNextTag) {
        if (welcomePrevious) {
            welcomePrevious->setHidden(false);
        }
        if (const auto page = shownPage()) {
            if (*page + 1 < welcomeViews.size()) {
                turnTo(*page, *page + 1);
            } else if (welcomeWindow) {
                welcomeWindow->orderOut();
            }
        }
    }

    const auto isShown = [this](const Ref<ui::View>& page) { return page && page->superview() == welcomeParentView.get(); };
    if (welcomePrevious) {
        welcomePrevious->setHidden(isShown(welcomeView01));
    }
    if (welcomeNext) {
        welcomeNext->setTitle(localizedText(isShown(welcomeView05) ? "ww_bttn_end" : "ww_bttn_next"));
    }
}

void AppDelegate::updateWelcomeViewImages() {
    DebugScope scope(*this, "updateWelcomeViewImages");
    const bool dark = platform_.application->systemVersion().isAtLeast(10, 14) && welcomeWindow &&
                      welcomeWindow->contentView() &&
                      welcomeWindow->contentView()->effectiveAppearance() == ui::Appearance::Dark;
    const std::array<std::pair<Ref<ui::ImageView>, Ref<platform::graphics::Image>>, 4> pictures{{
        {welcomeMenuBarExample, dark ? StatusIconKit::imageOfKorvMenuDark() : StatusIconKit::imageOfKorvMenuLight()},
        {welcomeFeaturesExample,
         dark ? StatusIconKit::imageOfKorvFeatures01Dark() : StatusIconKit::imageOfKorvFeatures01Light()},
        {welcomeMoreFeaturesExample,
         dark ? StatusIconKit::imageOfKorvFeatures02Dark() : StatusIconKit::imageOfKorvFeatures02Light()},
        {welcomeThankYou, dark ? StatusIconKit::imageOfKissDark() : StatusIconKit::imageOfKissLight()},
    }};
    for (const auto& [view, picture] : pictures) {
        if (view) {
            view->setImage(nullptr);
        }
    }
    for (const auto& [view, picture] : pictures) {
        if (view) {
            view->setImage(picture);
        }
    }
}
