/*
 * Builds the Statistics pane's counting labels and reset button, and the About window's running
 * total, then rewires the enable checkbox. The labels start empty; the layout fills and places
 * them. The reset and checkbox actions call into the pane actions object, which they hold by
 * reference, so it must outlive those controls.
 */
#include <memory>
#include <string>
#include <string_view>

#include "features/statistics/SessionStatistics.h"
#include "interface/AboutWindow.h"
#include "interface/StatisticsInterface.h"
#include "interface/preferences/PaneActions.h"
#include "interface/preferences/PaneObjects.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Strings.h"

namespace ui = platform::ui;
using platform::Ref;

void buildStatisticsPane(const PaneObjects& panes, AboutWindow& about) {
    Ref<ui::View>& paneView = panes.window.prefsStatsView;
    SessionStatistics& statistics = panes.statistics;
    // With no statistics pane yet, the view holding the checkbox becomes the pane, else a new
    // empty view does. The window's own reference is set either way, since paneView refers to it.
    if (!paneView) {
        ui::View* holder = statistics.enableBox ? statistics.enableBox->superview() : nullptr;
        paneView = holder ? std::static_pointer_cast<ui::View>(holder->shared_from_this()) : std::make_shared<ui::View>();
    }
    // The layout places them with their captions (interface/layout/).
    statistics.paneTotal = ui::TextField::label("");
    statistics.sessionCount = ui::TextField::label("");
    statistics.averageDuration = ui::TextField::label("");
    // The total and the average include the running session: they change
    // every second while the pane is on screen.
    statistics.paneTotal->setCounting(true);
    statistics.averageDuration->setCounting(true);
    PaneActions& actions = panes.actions;
    statistics.resetButton = ui::Button::push(panes.text("pref_stat_reset"));
    statistics.resetButton->setAction([&actions](platform::Object* sender) { actions.resetStatistics(sender); },
                                      "resetStatistics:");
    for (const Ref<ui::View>& view : std::initializer_list<Ref<ui::View>>{
             statistics.paneTotal, statistics.sessionCount, statistics.averageDuration, statistics.resetButton}) {
        paneView->addSubview(view);
    }

    // The About total is made even when the About window has no content view to hold it, so
    // statistics always has the label.
    statistics.aboutTotal = ui::TextField::label("");
    statistics.aboutTotal->setCounting(true);
    if (about.window && about.window->contentView()) {
        about.window->contentView()->addSubview(statistics.aboutTotal);
    }

    if (statistics.enableBox) {
        // The checkbox keeps what it did before (saving the preferences) and
        // switches counting first.
        const ui::Action previous = statistics.enableBox->action();
        statistics.enableBox->setAction(
            [&actions, previous](platform::Object* sender) {
                actions.enableDisableStatistics(sender);
                previous.send(sender);
            },
            "enableDisableStatistics:");
    }
}
