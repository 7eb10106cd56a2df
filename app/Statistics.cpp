// The controller's side of the statistics: what they ask of the session and
// the windows, and the operations other parts and the panes call by name.

#include <memory>

#include "app/ControllerParts.h"
#include "app/StatisticsControl.h"
#include "interface/AboutWindow.h"
#include "interface/preferences/PreferencesWindow.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Window.h"
#include "features/statistics/SessionStatistics.h"

namespace {

// Gives the statistics feature read access to the controller: whether a session runs, whether the
// about window or the statistics pane shows, and how durations are worded.
class ControllerStatisticsSession final : public StatisticsSession {
public:
    explicit ControllerStatisticsSession(ControllerParts& app) : app_(app) {}

    bool sessionActive() const override { return app_.korvSession && app_.korvSession->isActive(); }
    bool aboutShown() const override { return app_.about().window && app_.about().window->isVisible(); }
    // The pane counts as shown only when the preferences window is visible and its content view is
    // the statistics view itself. Another pane in a visible window reads false.
    bool paneShown() const override {
        return app_.prefs().prefsWindow && app_.prefs().prefsWindow->isVisible() && app_.prefs().prefsStatsView &&
               app_.prefs().prefsWindow->contentView() == app_.prefs().prefsStatsView;
    }
    // Without korvValues, both text helpers answer empty strings rather than fail.
    std::string durationUnitText(std::size_t unit, std::int64_t figure) const override {
        return app_.korvValues ? app_.korvValues->durationUnitText(unit, figure) : std::string();
    }
    std::array<std::string, 4> durationTexts(std::int64_t seconds) const override {
        return app_.korvValues ? app_.korvValues->calculateDaysHrsMinsSecsFromSecs(seconds)
                               : std::array<std::string, 4>{};
    }

private:
    // Held by reference, so the adapter must not outlive the controller.
    ControllerParts& app_;
};

}  // namespace

// statisticsSession_ is made first because SessionStatistics takes it by reference. Every
// operation below dereferences statistics_ or statisticsSession_, so this must run before any of
// them.
void StatisticsControl::makeStatistics() {
    app_.statisticsSession_ = std::make_unique<ControllerStatisticsSession>(app_);
    app_.statistics_ =
        std::make_unique<SessionStatistics>(app_.platform(), *app_.platform().defaults, *app_.statisticsSession_);
}

void StatisticsControl::startSessionDurationAccumulation() { app_.statistics_->startCounting(); }

// The session adapter answers this, not the statistics object.
bool StatisticsControl::howLongIsShown() const { return app_.statisticsSession_->totalShown(); }

void StatisticsControl::followShownHowLong() { app_.statistics_->followShownTotal(); }

void StatisticsControl::recordFinishedSessionStatistics() { app_.statistics_->recordFinishedSession(); }

void StatisticsControl::resetStatistics(platform::Object*) { app_.statistics_->reset(); }

// The feature's own collecting state is handed back to it, and sender is not read, so the switch
// follows what the statistics hold.
void StatisticsControl::enableDisableStatistics(platform::Object*) {
    app_.statistics_->collectionSwitched(app_.statistics_->collecting());
}

void StatisticsControl::refreshStatisticsAtLaunch() { app_.statistics_->refreshAtLaunch(); }
