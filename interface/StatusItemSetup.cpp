/*
 * Creates the variable-length status item, whose button sends statusItemClicked on left and right
 * mouse-ups, sets its length, and makes the controller the status menu's delegate. Also sets the
 * status menu's two header items in a 14-point semibold system font.
 */
#include <string>
#include <string_view>
#include <utility>

#include "app/AppDelegate.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"

namespace ui = platform::ui;

void AppDelegate::setUpStatusItem() {
    statusItem = platform_.application->statusBar().statusItemWithLength(ui::StatusItem::VariableLength);
    const auto& button = statusItem->button();
    // Both mouse buttons send the action on release, so a right-click reaches statusItemClicked as
    // well.
    button->setSendActionOn(ui::EventMask::LeftMouseUp | ui::EventMask::RightMouseUp);
    button->setButtonType(ui::ButtonType::MomentaryChange);
    // The button names no target: its action ends at the controller, the
    // application's delegate at the end of the responder chain.
    button->setAction([this](platform::Object* sender) { statusItemClicked(sender); }, "statusItemClicked:");
    setStatusBarItemLength(this);
    if (statusMenu) {
        statusMenu->setDelegate(this);
    }
}

void AppDelegate::styleStatusMenuHeaders() {
    const std::pair<platform::Ref<ui::MenuItem>, std::string_view> headers[] = {
        {currentSessionMI_Title, "csdv_lbl_title"},
        {startNewSession_MI, "statbar_mi_start_new_session"},
    };
    for (const auto& [item, key] : headers) {
        // A header item that has not been built is skipped.
        if (item) {
            // Without a strings table the raw key is shown as the title, e.g. csdv_lbl_title.
            const std::string text = platform_.strings ? platform_.strings->localized(key) : std::string(key);
            item->setAttributedTitle(ui::AttributedString(
                text, ui::TextAttributes::ofFont(ui::Font::system(14.0, ui::FontWeight::Semibold))));
        }
    }
}
