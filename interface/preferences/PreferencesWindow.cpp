/*
 * Switches the preferences window between its panes. buildPanes records each pane view with its
 * size at that moment, in toolbar-number order. showPane uses a toolbar item's leading number to
 * pick an entry, or picks General for any other sender. It then fades the new view in and resizes
 * the window around it, keeping the top edge fixed. The Sessions pane is sized by
 * showSessionsGroup instead, because its height depends on which of its two groups the picker
 * chooses.
 */
#include "interface/preferences/PreferencesWindow.h"

#include <cmath>

#include "interface/effects/KorvVisuals.h"
#include "platform/Platform.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/ToolbarItem.h"

namespace ui = platform::ui;

namespace {

// Passed to fadeInView as the fade length each time the shown pane changes.
constexpr float kPaneFadeIn = 0.7F;
// Margins of a Sessions group in the pane: 20 and 21 points at the sides, 40
// above for the picker and 40 below.
constexpr double kSessionsGroupMargins = 121.0;
// Flexible left, right, top and bottom margins.
constexpr uint32_t kFlexibleMargins = 45;

// The window takes the content size, its top edge staying where it is.
void resizeKeepingTopEdge(ui::Window& window, double width, double height, bool animate) {
    // Keeps the top edge where it is. With y 100 and height 500 the top is at 600; a new height of
    // 400 gives y = 100 + 500 − 400 = 200, so the top stays at 600.
    const platform::graphics::Rect frame = window.frame();
    window.setFrame({frame.x, frame.y + frame.height - height, width, height}, animate);
}

}  // namespace

// Only stores the platform; the interface build fills in the widgets later.
PreferencesWindow::PreferencesWindow(platform::Platform& platform) : platform_(platform) {}

void PreferencesWindow::buildPanes() {
    // The table is rebuilt from scratch, in the order of the toolbar numbers. A missing view still
    // gets an entry of zero size, so every later index stays aligned. The sizes are taken at this
    // call, so it must follow the layout.
    prefsViews.clear();
    for (const auto& view : {prefsGenView, prefsSessionView, prefsTrigView, prefsDriveView, prefsHotKeyView,
                             prefsNotifView, prefsAppearView, prefsStatsView}) {
        const platform::graphics::Rect frame = view ? view->frame() : platform::graphics::Rect{};
        prefsViews.push_back(PrefsPaneEntry{view, frame.width, frame.height});
    }
}

bool PreferencesWindow::showPane(const platform::Object* sender, bool reduceMotion) {
    if (!prefsWindow) {
        return false;
    }
    const auto* item = dynamic_cast<const ui::ToolbarItem*>(sender);
    // A toolbar item counts only if it belongs to this window's toolbar; any other sender takes
    // the General path.
    const bool fromToolbar = item != nullptr && prefsToolbar && item->toolbar() == prefsToolbar.get();
    std::size_t pane = 0;
    if (fromToolbar) {
        // An identifier without a leading number names the first pane; a number
        // past the table names nothing, and the shown pane stays.
        pane = paneNumberOfIdentifier(item->itemIdentifier()).value_or(0);
        if (pane >= prefsViews.size() || !prefsViews[pane].view) {
            platform_.log->write("A preferences toolbar item names no pane: " + item->itemIdentifier());
            return false;
        }
    } else if (prefsToolbar) {
        // Any other sender selects General in the toolbar, and pane stays 0.
        prefsToolbar->setSelectedItemIdentifier("0General");
    }
    // On the non-toolbar path this catches an empty table or a missing General view.
    if (pane >= prefsViews.size() || !prefsViews[pane].view) {
        return false;
    }
    const PrefsPaneEntry& entry = prefsViews[pane];
    // Taken before any replacement, so the check below can tell whether the pane changed.
    const platform::Ref<ui::View> oldView = prefsWindow->contentView();
    if (!fromToolbar) {
        prefsWindow->setContentView(entry.view);
    }
    // Showing the pane that is already shown adds no animation and no resize, but still returns
    // true.
    if (entry.view != oldView) {
        // With reduced motion the view animations are skipped and the resize is not animated, but
        // the fade-in is still applied.
        if (!reduceMotion) {
            if (oldView) {
                KorvVisuals::addAnimationToView(*oldView);
            }
            KorvVisuals::addAnimationToView(*entry.view);
        }
        KorvVisuals::fadeInView(platform_.application->animations(), entry.view, *prefsWindow, kPaneFadeIn);
        // Sessions is recognised by the selected toolbar identifier. Its height comes from the
        // chosen group rather than from the size recorded in the table.
        if (prefsToolbar && prefsToolbar->selectedItemIdentifier() == "1Sessions") {
            showSessionsGroup(reduceMotion);
        } else {
            resizeKeepingTopEdge(*prefsWindow, entry.width, entry.height, !reduceMotion);
        }
    }
    return true;
}

void PreferencesWindow::showSessionsGroup(bool reduceMotion) {
    // Needs the holder and both groups; with any of them missing, nothing changes.
    if (!pSess_PrefsView || !pSess_NonTriggerSssnStckVw || !pSess_AllSssnStckVw) {
        return;
    }
    // Loops over a copy of the subview list, because each removal changes the holder's own list.
    const auto subviews = pSess_PrefsView->subviews();
    for (const auto& subview : subviews) {
        subview->removeFromSuperview();
    }
    // Without a picker, the all-sessions group is shown.
    const bool nonTrigger = pSess_PrefsPicker && pSess_PrefsPicker->selectedSegment() == 0;
    const platform::Ref<ui::View> shown = nonTrigger ? pSess_NonTriggerSssnStckVw : pSess_AllSssnStckVw;
    (nonTrigger ? pSess_AllSssnStckVw : pSess_NonTriggerSssnStckVw)->setHidden(true);
    pSess_PrefsView->addSubview(shown);

    // The window keeps its width and grows to the group's height plus the fixed margins; a group
    // 300 high makes the window 421 high.
    if (prefsWindow) {
        resizeKeepingTopEdge(*prefsWindow, prefsWindow->frame().width,
                             shown->frame().height + kSessionsGroupMargins, !reduceMotion);
    }
    // Centres the group horizontally, rounding to a whole point: a holder 600 wide and a group 451
    // wide give x = round(74.5) = 75.
    const double x = std::round((pSess_PrefsView->bounds().width - shown->frame().width) * 0.5);
    shown->setFrameOrigin({x, pSess_PrefsView->frame().y});
    // Flexible margins on all four sides keep the group centred when the holder resizes.
    shown->setAutoresizingMask(kFlexibleMargins);
    // The group is shown again only after it has been moved into place.
    shown->setHidden(false);
}
