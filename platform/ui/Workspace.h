#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"
#include "platform/ui/RunningApplication.h"

namespace platform {
class Log;
class NotificationCenter;
}  // namespace platform

namespace platform::ui {

// An application installed on the machine (found by bundle identifier or name).
struct InstalledApplication {
    std::string bundleIdentifier;
    std::string path;
    std::string name;
    Ref<graphics::Image> icon;
};

// A change of the running applications: the ones that came (newValue) and
// the ones that went (oldValue).
struct RunningApplicationsChange {
    std::vector<Ref<RunningApplication>> newValue;
    std::vector<Ref<RunningApplication>> oldValue;
};

// The user's workspace: the running applications and the frontmost one, the
// installed applications, opening addresses and files, and the system events
// of the session. Changes are posted on the workspace centre; an application's
// notifications carry the RunningApplication as object and a user info with
// its "name", "bundleIdentifier" and "processIdentifier".
//
// What runs, what is installed and the system events are reported to it by
// the host (or by a test through the simulated host).
class Workspace {
public:
    static constexpr std::string_view didLaunchApplicationNotification = "WorkspaceDidLaunchApplication";
    static constexpr std::string_view didTerminateApplicationNotification = "WorkspaceDidTerminateApplication";
    static constexpr std::string_view didActivateApplicationNotification = "WorkspaceDidActivateApplication";
    static constexpr std::string_view didDeactivateApplicationNotification = "WorkspaceDidDeactivateApplication";
    static constexpr std::string_view willSleepNotification = "WorkspaceWillSleep";
    static constexpr std::string_view didWakeNotification = "WorkspaceDidWake";
    static constexpr std::string_view willPowerOffNotification = "WorkspaceWillPowerOff";
    static constexpr std::string_view didMountNotification = "WorkspaceDidMount";
    static constexpr std::string_view didUnmountNotification = "WorkspaceDidUnmount";
    static constexpr std::string_view sessionDidResignActiveNotification = "WorkspaceSessionDidResignActive";
    static constexpr std::string_view sessionDidBecomeActiveNotification = "WorkspaceSessionDidBecomeActive";

    Workspace(NotificationCenter& workspaceCenter, Log& log);
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace();

    NotificationCenter& notificationCenter() const { return center_; }

    // --- Running applications -----------------------------------------------------
    // In launch order.
    const std::vector<Ref<RunningApplication>>& runningApplications() const { return running_; }
    Ref<RunningApplication> frontmostApplication() const;
    std::vector<Ref<RunningApplication>> runningApplicationsWithBundleIdentifier(std::string_view identifier) const;
    Ref<RunningApplication> runningApplication(int processIdentifier) const;

    using RunningApplicationsObserver = std::function<void(const RunningApplicationsChange&)>;
    // Every change of the list reaches the observer synchronously. Answers an id (never 0).
    uint64_t observeRunningApplications(RunningApplicationsObserver observer);
    bool unobserveRunningApplications(uint64_t id);

    // Reports: an application started (observers, then the launch notification
    // unless told to stay quiet, for applications already running at start-up).
    Ref<RunningApplication> applicationLaunched(RunningApplication::Info info, bool notify = true);
    // An application quit: a frontmost one is deactivated first; observers,
    // then the termination notification. False for an unknown process.
    bool applicationTerminated(int processIdentifier);
    // The application becomes the frontmost one: the previous one is
    // deactivated, then this one activated. False when it is not running here.
    bool activate(RunningApplication& application);
    // The application stops being the frontmost one (none is then). False
    // when it was not frontmost.
    bool deactivate(RunningApplication& application);

    // Whether something reads the processes without windows now: walking
    // every process costs, so the host lists them only while one does. The
    // listener hears each change of the answer; it must not change the list
    // from inside the call (observers of the list may be running).
    void setBackgroundProcessesWanted(bool wanted);
    bool backgroundProcessesWanted() const { return processesWanted_; }
    using DemandListener = std::function<void(bool wanted)>;
    void setBackgroundProcessesListener(DemandListener listener) { processesListener_ = std::move(listener); }
    // Reads the processes without windows again now, whatever the demand: for
    // a refresh someone asked for explicitly, which must not show what ran
    // when they were last polled. The list's observers run inside the call.
    // Without a reader (the simulated host) nothing happens.
    void refreshBackgroundProcesses() {
        if (processesReader_) processesReader_();
    }
    void setBackgroundProcessesReader(std::function<void()> reader) { processesReader_ = std::move(reader); }

    // --- Installed applications ---------------------------------------------------------
    // otherNames: what its running processes may be called besides its name
    // (its executable, its window class), compared without regard to case.
    void registerInstalledApplication(InstalledApplication application, std::vector<std::string> otherNames = {});
    // Where the installed applications come from when finding them all takes
    // long: registerAll runs once, when the list is first needed, and
    // registers every one; until then an identifier's location is asked of
    // locate alone, which answers without the list.
    struct InstalledApplicationsSource {
        std::function<void()> registerAll;
        std::function<std::optional<std::string>(std::string_view identifier)> locate;
    };
    void setInstalledApplicationsSource(InstalledApplicationsSource source) { source_ = std::move(source); }
    // The location of the application with the identifier, when one is installed.
    std::optional<std::string> urlForApplicationWithBundleIdentifier(std::string_view identifier) const;
    // The location of the application of that name (else of one known by it
    // as another name), when one is installed.
    std::optional<std::string> fullPathForApplication(std::string_view name) const;
    // The icon of an installed application at the path, else the generic
    // icon of the file's kind.
    Ref<graphics::Image> iconForFile(std::string_view path) const;
    // "app" (or "application") gives the generic application icon; any other
    // type the generic document icon.
    Ref<graphics::Image> iconForFileType(std::string_view type) const;

    // --- Opening --------------------------------------------------------------------------
    struct OpenRequest {
        enum class Kind { URL, File, Reveal };
        Kind kind;
        std::string target;
        bool operator==(const OpenRequest&) const = default;
    };
    // What hands a request to the desktop (the host's opener); without one the
    // request is only recorded and succeeds.
    using Opener = std::function<bool(const OpenRequest&)>;
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    // Every request, in order, whether it succeeded or not.
    const std::vector<OpenRequest>& openRequests() const { return requests_; }
    bool openURL(std::string_view url);
    bool openFile(std::string_view path);
    // Shows the items in a file browser window.
    bool activateFileViewerSelecting(const std::vector<std::string>& paths);

    // --- System events (posted on the workspace centre) -----------------------------------
    void postWillSleep();
    void postDidWake();
    void postWillPowerOff();
    // The userInfo carries the volume's "path".
    void postDidMount(std::string_view path);
    void postDidUnmount(std::string_view path);
    void postSessionDidResignActive();
    void postSessionDidBecomeActive();

private:
    bool request(OpenRequest request);
    void postApplication(std::string_view name, RunningApplication& application);
    void notifyObservers(const RunningApplicationsChange& change);
    // Registers the source's applications when that has not been done yet.
    void registerSourcesApplications() const;

    struct Observer {
        uint64_t id;
        RunningApplicationsObserver fn;
        bool removed = false;
    };

    NotificationCenter& center_;
    Log& log_;
    std::vector<Ref<RunningApplication>> running_;
    RunningApplication* frontmost_ = nullptr;
    std::vector<std::shared_ptr<Observer>> observers_;
    uint64_t nextObserverId_ = 1;
    std::vector<InstalledApplication> installed_;
    std::vector<std::vector<std::string>> otherNames_;  // beside installed_, lower case
    mutable InstalledApplicationsSource source_;
    Opener opener_;
    std::vector<OpenRequest> requests_;
    bool processesWanted_ = false;
    DemandListener processesListener_;
    std::function<void()> processesReader_;
    Ref<graphics::Image> genericApplicationIcon_;
    Ref<graphics::Image> genericDocumentIcon_;
};

}  // namespace platform::ui
