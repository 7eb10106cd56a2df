#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/FolderWatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"

namespace platform {
struct Platform;
}

// What the companion's folder watch needs from the rest of the program; the
// controller answers.
class CompanionSession {
public:
    virtual ~CompanionSession() = default;
    // Refreshes the running applications and processes.
    virtual void refreshRunningLists() = 0;
};

// The companion's process folder: the watch of its changes and the process
// list the companion writes into it. Every change of the folder lists it again
// on the watch's own queue; the names that came and went reach the main thread
// as the "FilesChanged" notification of the owner, on which the running lists
// are refreshed, at most once in nine seconds.
class CompanionFolder {
public:
    // The owner posts and receives "FilesChanged"; it holds this object.
    CompanionFolder(platform::Platform& platform, platform::Object& owner, CompanionSession& session);
    ~CompanionFolder();
    CompanionFolder(const CompanionFolder&) = delete;
    CompanionFolder& operator=(const CompanionFolder&) = delete;

    // Launch, with the companion installed: registers for "FilesChanged" and
    // watches the folder on a queue of its own for the rest of the run,
    // listing it once at the start. A folder that cannot be opened or watched
    // is skipped with a log line.
    void watch();
    // Ends the watch, waits for its queue to finish and drops the registration.
    void stop();
    // The names in the companion's list, sorted without regard to case (the
    // empty name of a final line break included); the application that quit
    // last is taken out of the list and of the file, and forgotten. Nothing
    // when the file is missing, unreadable or larger than a list of names can be.
    std::vector<std::string> processNames(std::string& lastAppToQuit);
    // The file the companion writes its list into.
    std::filesystem::path processListFile() const;

    // Set on the main thread before the watch starts; from then on the listing
    // is touched only on the watch queue.
    std::filesystem::path folderPath;
    platform::Ref<platform::SerialQueue> queue;
    platform::Ref<platform::FolderWatch> folderWatch;
    std::set<std::string> listing;  // the previous listing, names only
    uint64_t observation = 0;       // the "FilesChanged" registration
    // No refresh from a change until nine seconds after the last one.
    bool refreshAllowed = true;

private:
    // On the watch queue: lists the folder (an unreadable one counts as empty)
    // and, with post, hands "FilesChanged" with the names added and removed
    // since the previous listing to the main thread; keeps the listing.
    void listAgain(bool post);
    // "FilesChanged": refreshes the running lists unless one ran lately.
    void filesChanged();

    platform::Platform& platform_;
    platform::Object& owner_;
    CompanionSession& session_;
};
