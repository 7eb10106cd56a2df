// The preference panes: the table of the eight panes made at launch, the
// switch that shows one of them as the preferences window's content, and the
// Sessions pane's choice between its two groups. Animations are recorded: the
// final state is applied at once and the front end plays the change.

#include <cmath>

#include "app/AppDelegate.h"
#include "app/GeneralPreferences.h"
#include "app/ControlReads.h"
#include "app/DebugTrace.h"
#include "interface/ScreenSaverExceptionLists.h"
#include "interface/effects/KorvVisuals.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/ToolbarItem.h"
#include "triggers/editor/TriggersPane.h"

namespace ui = platform::ui;

namespace {

constexpr float kPaneFadeIn = 0.7F;
// Margins of a Sessions group in the pane: 20 and 21 points at the sides, 40
// above for the picker and 40 below.
constexpr double kSessionsGroupMargins = 121.0;
// Flexible left, right, top and bottom margins.
constexpr uint32_t kFlexibleMargins = 45;

// The window takes the content size, its top edge staying where it is.
void resizeKeepingTopEdge(ui::Window& window, double width, double height, bool animate) {
    const platform::graphics::Rect frame = window.frame();
    window.setFrame({frame.x, frame.y + frame.height - height, width, height}, animate);
}

}  // namespace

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
    for (const auto& popover : {screenSaverExceptions().screenSaverExcPopover,
                                screenSaverExceptions().trigger_screenSaverExcPopover, triggers().triggerConfigPopver}) {
        if (popover && popover->isShown()) {
            popover->close();
        }
    }
    if (!prefsWindow) {
        return;
    }
    const auto* item = dynamic_cast<const ui::ToolbarItem*>(sender);
    const bool fromToolbar = item != nullptr && prefsToolbar && item->toolbar() == prefsToolbar.get();
    std::size_t pane = 0;
    if (fromToolbar) {
        // An identifier without a leading number names the first pane; a number
        // past the table names nothing, and the shown pane stays.
        pane = paneNumberOfIdentifier(item->itemIdentifier()).value_or(0);
        if (pane >= prefsViews.size() || !prefsViews[pane].view) {
            platform_.log->write("A preferences toolbar item names no pane: " + item->itemIdentifier());
            return;
        }
    } else if (prefsToolbar) {
        prefsToolbar->setSelectedItemIdentifier("0General");
    }
    if (pane >= prefsViews.size() || !prefsViews[pane].view) {
        return;
    }
    const PrefsPaneEntry& entry = prefsViews[pane];
    const platform::Ref<ui::View> oldView = prefsWindow->contentView();
    if (!fromToolbar) {
        prefsWindow->setContentView(entry.view);
    }
    if (entry.view != oldView) {
        const bool reduceMotion = general_->reduceMotion.get();
        if (!reduceMotion) {
            if (oldView) {
                KorvVisuals::addAnimationToView(*oldView);
            }
            KorvVisuals::addAnimationToView(*entry.view);
        }
        KorvVisuals::fadeInView(platform_.application->animations(), entry.view, *prefsWindow, kPaneFadeIn);
        if (prefsToolbar && prefsToolbar->selectedItemIdentifier() == "1Sessions") {
            updatePrefsSessionsView(this);
        } else {
            resizeKeepingTopEdge(*prefsWindow, entry.width, entry.height, !reduceMotion);
        }
    }
    followShownHowLong();
    endAnySheet(this);
}

void AppDelegate::updatePrefsSessionsView(platform::Object*) {
    DebugScope scope(*this, "updatePrefsSessionsView");
    if (!pSess_PrefsView || !pSess_NonTriggerSssnStckVw || !pSess_AllSssnStckVw) {
        return;
    }
    const auto subviews = pSess_PrefsView->subviews();
    for (const auto& subview : subviews) {
        subview->removeFromSuperview();
    }
    const bool nonTrigger = pSess_PrefsPicker && pSess_PrefsPicker->selectedSegment() == 0;
    const platform::Ref<ui::View> shown = nonTrigger ? pSess_NonTriggerSssnStckVw : pSess_AllSssnStckVw;
    (nonTrigger ? pSess_AllSssnStckVw : pSess_NonTriggerSssnStckVw)->setHidden(true);
    pSess_PrefsView->addSubview(shown);

    if (prefsWindow) {
        const bool reduceMotion = general_->reduceMotion.get();
        resizeKeepingTopEdge(*prefsWindow, prefsWindow->frame().width,
                             shown->frame().height + kSessionsGroupMargins, !reduceMotion);
    }
    const double x = std::round((pSess_PrefsView->bounds().width - shown->frame().width) * 0.5);
    shown->setFrameOrigin({x, pSess_PrefsView->frame().y});
    shown->setAutoresizingMask(kFlexibleMargins);
    shown->setHidden(false);
}
