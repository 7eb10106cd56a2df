#pragma once

#include "platform/foundation/Object.h"

class ControllerParts;

// How long sessions run: the statistics feature joined to the session and the pane. Main thread only.
class StatisticsControl {
public:
    explicit StatisticsControl(ControllerParts& app) : app_(app) {}

    // --- app/Statistics.cpp: how long sessions run (features/statistics/) ------
    void makeStatistics();
    void startSessionDurationAccumulation();
    bool howLongIsShown() const;
    void followShownHowLong();
    void recordFinishedSessionStatistics();
    void resetStatistics(platform::Object* sender);
    void enableDisableStatistics(platform::Object* sender);
    void refreshStatisticsAtLaunch();

private:
    ControllerParts& app_;
};
