// The controller's side of the statistics: what they ask of the session and
// the windows, and the operations other parts and the panes call by name.

#include <memory>

#include "app/AppDelegate.h"
#include "features/statistics/SessionStatistics.h"

namespace {

class ControllerStatisticsSession final : public StatisticsSession {
public:
    explicit ControllerStatisticsSession(AppDelegate& app) : app_(app) {}

    bool sessionActive() const override { return app_.korvSession && app_.korvSession->isActive(); }
    bool totalShown() const override {
        const auto visible = [](const platform::Ref<platform::ui::Window>& window) {
            return window && window->isVisible();
        };
        return visible(app_.about().window) || (visible(app_.prefs().prefsWindow) && app_.prefs().prefsStatsView &&
                                             app_.prefs().prefsWindow->contentView() == app_.prefs().prefsStatsView);
    }
    std::string durationUnitText(std::size_t unit, std::int64_t figure) const override {
        return app_.korvValues ? app_.korvValues->durationUnitText(unit, figure) : std::string();
    }
    std::array<std::string, 4> durationTexts(std::int64_t seconds) const override {
        return app_.korvValues ? app_.korvValues->calculateDaysHrsMinsSecsFromSecs(seconds)
                               : std::array<std::string, 4>{};
    }

private:
    AppDelegate& app_;
};

}  // namespace

void AppDelegate::makeStatistics() {
    statisticsSession_ = std::make_unique<ControllerStatisticsSession>(*this);
    statistics_ = std::make_unique<SessionStatistics>(platform_, *platform_.defaults, *statisticsSession_);
}

void AppDelegate::startSessionDurationAccumulation() { statistics_->startCounting(); }

bool AppDelegate::howLongIsShown() const { return statisticsSession_->totalShown(); }

void AppDelegate::followShownHowLong() { statistics_->followShownTotal(); }

void AppDelegate::recordFinishedSessionStatistics() { statistics_->recordFinishedSession(); }

void AppDelegate::resetStatistics(platform::Object*) { statistics_->reset(); }

void AppDelegate::enableDisableStatistics(platform::Object*) {
    statistics_->collectionSwitched(statistics_->collecting());
}

void AppDelegate::refreshStatisticsAtLaunch() { statistics_->refreshAtLaunch(); }
