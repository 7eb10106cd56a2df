// The watch of the companion's process folder. Every change of the folder
// lists it again on the watch's own queue; the names that came and went reach
// the main thread as the "FilesChanged" notification, whose observer refreshes
// the running-application lists.

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>

#include "features/companion/CompanionFolder.h"
#include "platform/Platform.h"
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

CompanionFolder::CompanionFolder(platform::Platform& platform, platform::Object& owner, CompanionSession& session)
    : platform_(platform), owner_(owner), session_(session) {}

CompanionFolder::~CompanionFolder() { stop(); }

void CompanionFolder::watch() {
    if (platform_.localCenter) {
        observation = platform_.localCenter->addObserver(kFilesChanged, &owner_,
                                                         [this](const platform::Notification&) { filesChanged(); });
    }
    folderPath = platform_.applicationSupportFolder / "Processes";
    const int descriptor = platform::openFolderForWatching(folderPath);
    if (descriptor < 0) {
        platform_.log->write("The companion's process folder cannot be opened; it is not watched");
        return;
    }
    const auto watchQueue = platform_.backgroundWork ? platform_.backgroundWork->makeSerialQueue() : nullptr;
    const auto watch = watchQueue
                           ? platform_.backgroundWork->makeFolderWatch(descriptor, kCompanionFolderEvents, watchQueue)
                           : nullptr;
    if (!watch) {
        platform::closeFolderDescriptor(descriptor);
        platform_.log->write("The companion's process folder cannot be watched on this machine");
        return;
    }
    // The handlers run on the watch queue, which stop() ends and waits for
    // before this object goes: the object they reach is always alive.
    watch->setEventHandler([this](platform::FolderEventMask) { listAgain(true); });
    watch->setCancelHandler([descriptor] { platform::closeFolderDescriptor(descriptor); });
    queue = watchQueue;
    folderWatch = watch;
    watch->resume();
    watchQueue->async([this] { listAgain(true); });
}

void CompanionFolder::listAgain(bool post) {
    std::set<std::string> now = folderEntries(folderPath);
    if (post && platform_.runLoop) {
        // The sets travel as sorted lists of names.
        platform::Value userInfo = platform::Value::dictionary({
            {"FilesAdded", namesMissingFrom(now, listing)},
            {"FilesRemoved", namesMissingFrom(listing, now)},
        });
        platform_.runLoop->post([weak = owner_.weak_from_this(), center = platform_.localCenter.get(),
                                 userInfo = std::move(userInfo)] {
            if (auto self = weak.lock(); self && center) {
                center->post(kFilesChanged, self.get(), userInfo);
            }
        });
    }
    listing = std::move(now);
}

void CompanionFolder::filesChanged() {
    if (!refreshAllowed) {
        return;
    }
    refreshAllowed = false;
    session_.refreshRunningLists();
    platform_.runLoop->performAfterDelay(kProcessUpdatePause, [weak = owner_.weak_from_this(), this] {
        if (weak.lock()) {
            refreshAllowed = true;
        }
    });
}

void CompanionFolder::stop() {
    if (folderWatch) {
        std::exchange(folderWatch, nullptr)->cancel();
    }
    if (queue) {
        std::exchange(queue, nullptr)->waitUntilIdle();
    }
    if (observation != 0 && platform_.localCenter) {
        platform_.localCenter->removeObserver(observation);
        observation = 0;
    }
}
