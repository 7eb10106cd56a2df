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
    // The button names no target: its action ends at the controller, the
    // application's delegate at the end of the responder chain.
    restoreStatusItemClickMode();
    setStatusBarItemLength(this);
}

void AppDelegate::styleStatusMenuHeaders() {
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
