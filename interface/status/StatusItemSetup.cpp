#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/AppDelegate.h"
#include "app/PreferenceKeys.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"

namespace ui = platform::ui;

StatusMenu::StatusMenu(AppDelegate& app, platform::Platform& platform)
    : iconStyle(*platform.defaults, PrefKey::IconStyle),
      titleFormat(*platform.defaults, PrefKey::StatusBarSessionTimeFormat),
      titleFontSize(*platform.defaults, PrefKey::StatusBarFontSize),
      use24HourClock(*platform.defaults, PrefKey::Use24HourClock),
      lowerIconOpacity(*platform.defaults, PrefKey::LowerIconOpacity),
      managePadding(*platform.defaults, PrefKey::ManageStatusItemImagePadding),
      padding(*platform.defaults, PrefKey::StatusItemImagePadding),
      showTime(*platform.defaults, PrefKey::ShowSessionTimeInStatusBar),
      showDetails(*platform.defaults, PrefKey::ShowSessionDetailsInMenu),
      showSeconds(*platform.defaults, PrefKey::ShowSecondsInBarTimeRemaining),
      app_(app),
      platform_(platform) {}

// A menu still open when this object goes must not report its closing to it,
// nor may a disable-Triggers question still waiting be asked.
StatusMenu::~StatusMenu() {
    for (const auto& menu : {statusMenu, pAppr_IconStyle ? pAppr_IconStyle->menu() : nullptr}) {
        if (menu && menu->delegate() == this) {
            menu->setDelegate(nullptr);
        }
    }
    if (pendingTriggersQuestion != 0 && platform_.runLoop) {
        platform_.runLoop->cancelPerform(pendingTriggersQuestion);
    }
}

void StatusMenu::setUpStatusItem() {
    statusItem = platform_.application->statusBar().statusItemWithLength(ui::StatusItem::VariableLength);
    // The button names no target: its action ends at this object, which the
    // controller (the application's delegate) holds.
    restoreStatusItemClickMode();
    setStatusBarItemLength(&app_);
}

void StatusMenu::styleStatusMenuHeaders() {
    const std::pair<platform::Ref<ui::TextField>, std::string_view> headers[] = {
        {currentSessionMI_Title, "csdv_lbl_title"},
        {startNewSession_MI, "statbar_mi_start_new_session"},
    };
    for (const auto& [label, key] : headers) {
        if (label) {
            const std::string text = platform_.strings ? platform_.strings->localized(key) : std::string(key);
            label->setAttributedStringValue(ui::AttributedString(
                text, ui::TextAttributes::ofFont(ui::Font::system(14.0, ui::FontWeight::Semibold))));
        }
    }
}
