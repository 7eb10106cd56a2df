/*
 * Keeps the workspace's list of windowless processes in step with /proc. The constructor records
 * what runs at that moment without notifying, then registers a demand listener and a reading
 * callback with the workspace. follow starts or stops polling. Each reading is compared by take
 * against told_, the applications this object announced: new process numbers become
 * prohibited-policy applications, and missing ones are reported as terminated. Process numbers the
 * workspace already knows from elsewhere are left alone.
 */
#include "platform/host/apps/BackgroundProcesses.h"

#include <unistd.h>

#include <set>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Workspace.h"

namespace platform::host {

BackgroundProcesses::BackgroundProcesses(ui::Workspace& workspace, RunLoop& loop, std::filesystem::path proc,
                                         double interval)
    : workspace_(workspace), loop_(loop), proc_(std::move(proc)), interval_(interval),
      ownProcess_(static_cast<int>(::getpid())) {
    // The initial processes are announced quietly; notify is false.
    take(readProcesses(proc_), false);
    workspace_.setBackgroundProcessesListener([this](bool wanted) { follow(wanted); });
    workspace_.setBackgroundProcessesReader([this] { read(); });
    follow(workspace_.backgroundProcessesWanted());
}

BackgroundProcesses::~BackgroundProcesses() {
    workspace_.setBackgroundProcessesListener(nullptr);
    workspace_.setBackgroundProcessesReader(nullptr);
    if (timer_) timer_->invalidate();
}

void BackgroundProcesses::read() {
    // take runs observers that may ask for another reading; this flag drops such nested requests.
    if (reading_) return;
    reading_ = true;
    take(readProcesses(proc_));
    reading_ = false;
}

void BackgroundProcesses::follow(bool wanted) {
    if (!wanted) {
        if (timer_) timer_->invalidate();
        timer_ = nullptr;
        return;
    }
    // Already polling, so the timer is left as it is.
    if (timer_ && timer_->isValid()) return;
    // Holds a weak pointer to self_, so a posted task or timer firing after destruction does
    // nothing.
    const auto read = [self = std::weak_ptr<BackgroundProcesses*>(self_)] {
        if (const auto processes = self.lock()) (*processes)->read();
    };
    loop_.post(read);
    // Polled in every mode: a menu held open (some panels hold the status
    // menu a minute after taking the item) or a modal alert does not stop
    // programs from quitting.
    timer_ = loop_.scheduleTimer(interval_, true, [read](Timer&) { read(); }, {}, RunLoopModes::Common);
}

void BackgroundProcesses::take(const std::vector<ProcessEntry>& now, bool notify) {
    std::set<int> running;
    for (const ProcessEntry& process : now) {
        // This program's own process is never listed.
        if (process.processIdentifier == ownProcess_) continue;
        running.insert(process.processIdentifier);
        const auto known = workspace_.runningApplication(process.processIdentifier);
        if (const auto told = told_.find(process.processIdentifier); told != told_.end()) {
            // The same process number for another program: the old one went and a new one came.
            const bool same = known == told->second && told->second->localizedName() == process.name;
            if (same) continue;
            // Terminated only while the workspace still holds this object's application for that
            // number.
            if (known == told->second) workspace_.applicationTerminated(process.processIdentifier);
            told_.erase(told);
        }
        // Another source, such as the windowed list, already knows this process, so it stays with
        // that source.
        if (workspace_.runningApplication(process.processIdentifier)) continue;
        ui::RunningApplication::Info info;
        info.processIdentifier = process.processIdentifier;
        info.localizedName = process.name;
        info.executablePath = process.executablePath;
        info.activationPolicy = ui::ActivationPolicy::Prohibited;
        told_[process.processIdentifier] = workspace_.applicationLaunched(std::move(info), notify);
    }
    for (auto it = told_.begin(); it != told_.end();) {
        if (running.count(it->first)) {
            ++it;
            continue;
        }
        // As above, a termination is sent only for an application this object announced and the
        // workspace still maps.
        if (workspace_.runningApplication(it->first) == it->second) workspace_.applicationTerminated(it->first);
        it = told_.erase(it);
    }
}

}  // namespace platform::host
