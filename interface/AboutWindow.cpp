// The About window's version and ownership lines, and its credits sheet.

#include "interface/AboutWindow.h"

#include <memory>
#include <string>

#include "core/AppVersion.h"
#include "drawing/StatusIconKit.h"
#include "interface/InterfaceBuilder.h"
#include "interface/effects/KorvView.h"
#include "interface/effects/KorvVisuals.h"
#include "interface/windows/TitledWindow.h"
#include "platform/Platform.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"

namespace ui = platform::ui;
using platform::graphics::Rect;

namespace {

// Side of the square the icon is resized to and framed at, in points.
constexpr double kIconSize = 64.0;
constexpr double kTotalFontSize = 14.0;

}  // namespace

// Nothing is placed here: each subview keeps its default frame until the layout positions it, and
// the version and ownership lines start empty until fillText writes them.
AboutWindow::AboutWindow(platform::Platform& platform, const InterfaceBuilder& b)
    : window(makeTitledWindow<KorvWindow, KorvView>(*platform.application, {0, 0, 360, 300},
                                                    b.text("about_window_title"), "aboutWindow")),
      tipButton(ui::Button::push("")),
      // The application's icon, as the desktop's menus show it, heads the
      // version lines beside it.
      appIcon(std::make_shared<ui::ImageView>(KorvVisuals::imageResize(
          StatusIconKit::imageOfHeartPill(), {kIconSize, kIconSize}, platform.log.get()))),
      versionLine(ui::TextField::label("")),
      ownerLine(ui::TextField::label("")),
      totalTitle(ui::TextField::label(b.text("pref_stat_lbl_how_long_title"))),
      creditsButton(ui::Button::push(b.text("about_bttn_credits"))),
      credits(std::make_shared<ui::Window>(*platform.application, Rect{0, 0, 340, 180})),
      creditsDone(ui::Button::push(b.text("about_bttn_done"))),
      platform_(platform) {
    ui::View& about = *window->contentView();
    about.addSubview(tipButton);
    // The view's frame matches the resized picture, so both are 64 by 64 points.
    appIcon->setFrameSize({kIconSize, kIconSize});
    about.addSubview(appIcon);
    about.addSubview(versionLine);
    about.addSubview(ownerLine);
    // In the total's size, which the statistics give it.
    totalTitle->setFont(ui::Font::system(kTotalFontSize));
    about.addSubview(totalTitle);
    about.addSubview(creditsButton);

    // The credits sheet gets its own content view of the credits window's size, holding the
    // credits text and the Done button.
    auto sheet = std::make_shared<ui::View>(Rect{0, 0, 340, 180});
    sheet->addSubview(ui::TextField::label(b.text("about_credits_text")));
    // Return presses creditsDone.
    creditsDone->setKeyEquivalent("\r");
    sheet->addSubview(creditsDone);
    // The identifier names the credits window as "aboutWindow" names the About window.
    credits->identifier = "creditsWindow";
    credits->setContentView(sheet);
}

void AboutWindow::fillText() {
    const auto text = [this](std::string_view key) {
        // Without a strings table the key itself is shown.
        return platform_.strings ? platform_.strings->localized(key) : std::string(key);
    };
    // The line reads as the localized caption, a space, the short version, then the build version
    // in parentheses.
    versionLine->setStringValue(text("gen_use_version_cap") + " " + std::string(kAppShortVersion) + " (" +
                                std::string(kAppBuildVersion) + ")");
    ownerLine->setStringValue(text("about_owner_line"));
}

// The sheet is attached to the About window; the completion ignores the code it is given.
void AboutWindow::showCredits() {
    // Nothing is done when the credits end.
    window->beginSheet(credits, [](int64_t) {});
}
