// The watch of the companion's process folder. Every change of the folder
// lists it again on the watch's own queue; the names that came and went reach
// the main thread as the "FilesChanged" notification, whose observer refreshes
// the running-application lists.

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "app/AppDelegate.h"
#include "platform/foundation/BackgroundWork.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace {

constexpr const char* kFilesChanged = "FilesChanged";
// A burst of folder changes refreshes the process lists once.
constexpr double kProcessUpdatePause = 9.0;

// Delete, write, extend, rename and revoke (0x67).
constexpr platform::FolderEventMask kCompanionFolderEvents =
    platform::kFolderEventDelete | platform::kFolderEventWrite | platform::kFolderEventExtend |
    platform::kFolderEventRename | platform::kFolderEventRevoke;

// The watch's handlers run on its queue, which the controller ends and waits
// for before it goes: the controller they reach is always alive.
void handleCompanionFolderEvent(AppDelegate& app) { app.runningProcessListNeedsUpdate(true); }

void closeCompanionFolderDescriptor(int descriptor) { platform::closeFolderDescriptor(descriptor); }

void listCompanionFolderInitially(AppDelegate& app) { app.runningProcessListNeedsUpdate(true); }

// The names of the folder's entries; none when it cannot be listed.
std::set<std::string> folderEntries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        names.insert(entry->path().filename().string());
    }
    if (error) names.clear();
    return names;
}

// The names in the first set that are not in the second, sorted.
platform::Value namesMissingFrom(const std::set<std::string>& names, const std::set<std::string>& other) {
    platform::Value::Array missing;
    std::set_difference(names.begin(), names.end(), other.begin(), other.end(), std::back_inserter(missing),
                        [](const auto& a, const auto& b) { return a < b; });
    return platform::Value(std::move(missing));
}

}  // namespace

void AppDelegate::watchCompanionFolder() {
    if (platform_.localCenter) {
        companionFolderObservation =
            platform_.localCenter->addObserver(kFilesChanged, this, [this](const platform::Notification& notification) {
                directoryDidChange(notification);
            });
    }
    companionFolderPath = platform_.applicationSupportFolder / "Processes";
    const int descriptor = platform::openFolderForWatching(companionFolderPath);
    if (descriptor < 0) {
        platform_.log->write("The companion's process folder cannot be opened; it is not watched");
        return;
    }
    const auto queue = platform_.backgroundWork ? platform_.backgroundWork->makeSerialQueue() : nullptr;
    const auto watch = queue ? platform_.backgroundWork->makeFolderWatch(descriptor, kCompanionFolderEvents, queue)
                             : nullptr;
    if (!watch) {
        platform::closeFolderDescriptor(descriptor);
        platform_.log->write("The companion's process folder cannot be watched on this machine");
        return;
    }
    watch->setEventHandler([this](platform::FolderEventMask) { handleCompanionFolderEvent(*this); });
    watch->setCancelHandler([descriptor] { closeCompanionFolderDescriptor(descriptor); });
    companionFolderQueue = queue;
    companionFolderWatch = watch;
    watch->resume();
    queue->async([this] { listCompanionFolderInitially(*this); });
}

void AppDelegate::runningProcessListNeedsUpdate(bool post) {
    std::set<std::string> listing = folderEntries(companionFolderPath);
    if (post && platform_.runLoop) {
        // The sets travel as sorted lists of names.
        platform::Value userInfo = platform::Value::dictionary({
            {"FilesAdded", namesMissingFrom(listing, companionFolderListing)},
            {"FilesRemoved", namesMissingFrom(companionFolderListing, listing)},
        });
        platform_.runLoop->post([weak = weak_from_this(), center = platform_.localCenter.get(),
                                 userInfo = std::move(userInfo)] {
            if (auto self = weak.lock(); self && center) {
                center->post(kFilesChanged, self.get(), userInfo);
            }
        });
    }
    companionFolderListing = std::move(listing);
}

void AppDelegate::directoryDidChange(const platform::Notification&) {
    if (!allowProcessUpdateFromVuvuzodo) {
        return;
    }
    allowProcessUpdateFromVuvuzodo = false;
    maintainRunningAppsAndProcesses(this);
    platform_.runLoop->performAfterDelay(kProcessUpdatePause, [this] { allowProcessUpdateFromVuvuzodo = true; });
}

void AppDelegate::stopWatchingCompanionFolder() {
    if (companionFolderWatch) {
        companionFolderWatch->cancel();
    }
    if (companionFolderQueue) {
        companionFolderQueue->waitUntilIdle();
    }
    if (companionFolderObservation != 0 && platform_.localCenter) {
        platform_.localCenter->removeObserver(companionFolderObservation);
        companionFolderObservation = 0;
    }
}
