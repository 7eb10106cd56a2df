#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/host/apps/ProcessTable.h"

namespace platform {
class RunLoop;
class Timer;
}  // namespace platform

namespace platform::ui {
class RunningApplication;
class Workspace;
}  // namespace platform::ui

namespace platform::host {

// The processes without windows, told to the workspace as applications one
// cannot switch to: those running at start quietly, later launches and quits
// from the differences between two readings. A process another source has
// already told of (one with windows) is left to that source, and this
// program itself is left out. Walking /proc costs, so it is read again only
// while the workspace says someone reads the processes: at once (from a
// posted task) when that starts, then on a timer, and once more whenever the
// workspace is asked for a fresh reading. Changing the list runs its
// observers, which may change that demand or ask for a reading: no reading
// happens inside another.
class BackgroundProcesses {
public:
    static constexpr double kPollInterval = 3.0;

    BackgroundProcesses(ui::Workspace& workspace, RunLoop& loop, std::filesystem::path proc,
                        double interval = kPollInterval);
    ~BackgroundProcesses();
    BackgroundProcesses(const BackgroundProcesses&) = delete;
    BackgroundProcesses& operator=(const BackgroundProcesses&) = delete;

    // Tells the workspace what changed since the last reading (main thread).
    void take(const std::vector<ProcessEntry>& now, bool notify = true);

private:
    void follow(bool wanted);
    void read();

    ui::Workspace& workspace_;
    RunLoop& loop_;
    std::filesystem::path proc_;
    double interval_;
    int ownProcess_;
    bool reading_ = false;
    std::map<int, Ref<ui::RunningApplication>> told_;  // by process
    Ref<Timer> timer_;
    std::shared_ptr<BackgroundProcesses*> self_ = std::make_shared<BackgroundProcesses*>(this);
};

}  // namespace platform::host
