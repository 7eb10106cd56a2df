#include <memory>
#include <string>
#include <string_view>

#include "app/AppDelegate.h"
#include "features/statistics/SessionStatistics.h"
#include "interface/StatisticsInterface.h"
#include "platform/foundation/Strings.h"

namespace ui = platform::ui;
using platform::Ref;

void buildStatisticsPane(AppDelegate& app) {
    if (!app.prefs().prefsStatsView) {
        const auto& enableBox = app.statistics().enableBox;
        ui::View* holder = enableBox ? enableBox->superview() : nullptr;
        app.prefs().prefsStatsView = holder ? std::static_pointer_cast<ui::View>(holder->shared_from_this())
                                    : std::make_shared<ui::View>();
    }
    // The layout places them with their captions (interface/layout/).
    SessionStatistics& statistics = app.statistics();
    statistics.paneTotal = ui::TextField::label("");
    statistics.sessionCount = ui::TextField::label("");
    statistics.averageDuration = ui::TextField::label("");
    // The total and the average include the running session: they change
    // every second while the pane is on screen.
    statistics.paneTotal->setCounting(true);
    statistics.averageDuration->setCounting(true);
    statistics.resetButton = ui::Button::push(app.localizedText("pref_stat_reset"));
    statistics.resetButton->setAction([&app](platform::Object* sender) { app.resetStatistics(sender); },
                                      "resetStatistics:");
    for (const Ref<ui::View>& view : std::initializer_list<Ref<ui::View>>{
             statistics.paneTotal, statistics.sessionCount, statistics.averageDuration, statistics.resetButton}) {
        app.prefs().prefsStatsView->addSubview(view);
    }

    statistics.aboutTotal = ui::TextField::label("");
    statistics.aboutTotal->setCounting(true);
    if (app.about().window && app.about().window->contentView()) {
        app.about().window->contentView()->addSubview(statistics.aboutTotal);
    }

    if (statistics.enableBox) {
        // The checkbox keeps what it did before (saving the preferences) and
        // switches counting first.
        const ui::Action previous = statistics.enableBox->action();
        statistics.enableBox->setAction(
            [&app, previous](platform::Object* sender) {
                app.enableDisableStatistics(sender);
                previous.send(sender);
            },
            "enableDisableStatistics:");
    }
}
