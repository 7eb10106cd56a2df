// The preference panes: the table of the eight panes made at launch, and the
// switch that shows one of them as the preferences window's content. The
// switch's fade and drop-in and the Sessions pane's own layout come with the
// preferences window's animations; here a pane is shown at its launch size,
// the window keeping its top edge.

#include "app/AppDelegate.h"
#include "app/DebugTrace.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ToolbarItem.h"

namespace ui = platform::ui;

void AppDelegate::buildPrefsViews() {
    prefsViews.clear();
    for (const auto& view : {prefsGenView, prefsSessionView, prefsTrigView, prefsDriveView, prefsHotKeyView,
                             prefsNotifView, prefsAppearView, prefsStatsView}) {
        const platform::graphics::Rect frame = view ? view->frame() : platform::graphics::Rect{};
        prefsViews.push_back(PrefsPaneEntry{view, frame.width, frame.height});
    }
}

void AppDelegate::updatePrefsView(platform::Object* sender) {
    DebugScope scope(*this, "updatePrefsView");
    // A close-button popover left open belongs to the pane being left.
    for (const auto& popover : {screenSaverExcPopover, trigger_screenSaverExcPopover, triggerConfigPopver}) {
        if (popover && popover->isShown()) {
            popover->close();
        }
    }
    if (!prefsWindow) {
        return;
    }
    const auto* item = dynamic_cast<const ui::ToolbarItem*>(sender);
    std::size_t pane = 0;
    if (item != nullptr && prefsToolbar && item->toolbar() == prefsToolbar.get()) {
        const auto number = paneNumberOfIdentifier(item->itemIdentifier());
        if (!number || *number >= prefsViews.size()) {
            platform_.log->write("A preferences toolbar item names no pane: " + item->itemIdentifier());
            return;
        }
        pane = *number;
    } else if (prefsToolbar) {
        prefsToolbar->setSelectedItemIdentifier("0General");
    }
    if (pane >= prefsViews.size() || !prefsViews[pane].view) {
        return;
    }
    const PrefsPaneEntry& entry = prefsViews[pane];
    if (entry.view != prefsWindow->contentView()) {
        const platform::graphics::Rect frame = prefsWindow->frame();
        prefsWindow->setFrame({frame.x, frame.y + frame.height - entry.height, entry.width, entry.height});
        prefsWindow->setContentView(entry.view);
    }
    endAnySheet(this);
}
