// The About window's version and ownership lines, and its credits sheet.

#include "app/AppDelegate.h"
#include "app/AppVersion.h"
#include "app/DebugTrace.h"
#include "drawing/StatusIconKit.h"
#include "interface/InterfaceBuilder.h"
#include "interface/effects/KorvVisuals.h"
#include "platform/ui/ImageView.h"

namespace ui = platform::ui;
using platform::graphics::Rect;

namespace {

constexpr double kIconSize = 64.0;

}  // namespace

void buildAboutWindowContents(InterfaceBuilder& b) {
    AppDelegate& app = b.app();
    if (!app.aboutWindow || !app.aboutWindow->contentView()) {
        return;
    }
    ui::View& about = *app.aboutWindow->contentView();
    const double width = about.frame().width - 40;
    // The application's icon, as the desktop's menus show it, heads the
    // version lines beside it.
    app.aw_AppIcon = std::make_shared<ui::ImageView>(
        KorvVisuals::imageResize(StatusIconKit::imageOfHeartPill(), {kIconSize, kIconSize}, app.platform().log.get()));
    app.aw_AppIcon->setFrame({20, 20, kIconSize, kIconSize});
    about.addSubview(app.aw_AppIcon);
    app.aw_Info_Version = ui::TextField::label("");
    app.aw_Info_Version->setFrame({20, 84, width, 20});
    about.addSubview(app.aw_Info_Version);
    app.aw_Info_Owner = ui::TextField::label("");
    app.aw_Info_Owner->setFrame({20, 106, width, 20});
    about.addSubview(app.aw_Info_Owner);
    app.aw_ShowCredits = ui::Button::push(b.text("about_bttn_credits"));
    app.aw_ShowCredits->setFrame({20, 140, 120, 28});
    app.aw_ShowCredits->setAction([&app](platform::Object* sender) { app.switchAboutWindowView(sender); },
                                  "switchAboutWindowView:");
    about.addSubview(app.aw_ShowCredits);

    auto credits = std::make_shared<ui::View>();
    credits->setFrame({0, 0, 340, 180});
    auto text = ui::TextField::label(b.text("about_credits_text"));
    text->setFrame({20, 20, 300, 100});
    credits->addSubview(text);
    auto done = ui::Button::push(b.text("about_bttn_done"));
    done->setFrame({220, 136, 100, 28});
    done->setKeyEquivalent("\r");
    done->setAction([&app](platform::Object* sender) { app.endAnySheet(sender); }, "endAnySheet:");
    credits->addSubview(done);
    app.creditsWindow = std::make_shared<ui::Window>(*app.platform().application, Rect{0, 0, 340, 180});
    app.creditsWindow->identifier = "creditsWindow";
    app.creditsWindow->setContentView(credits);
}

void AppDelegate::fillAboutWindowText() {
    if (aw_Info_Version) {
        aw_Info_Version->setStringValue(localizedText("gen_use_version_cap") + " " + std::string(kAppShortVersion) +
                                        " (" + std::string(kAppBuildVersion) + ")");
    }
    if (aw_Info_Owner) {
        aw_Info_Owner->setStringValue(localizedText("about_owner_line"));
    }
}

void AppDelegate::switchAboutWindowView(platform::Object* /*sender*/) {
    DebugScope scope(*this, "switchAboutWindowView");
    if (aboutWindow && creditsWindow) {
        aboutWindow->beginSheet(creditsWindow, [this](int64_t response) { creditsSheetDidEnd(response); });
    }
}

void AppDelegate::creditsSheetDidEnd(int64_t /*response*/) {}
