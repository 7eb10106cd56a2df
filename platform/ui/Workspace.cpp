/*
 * Tracks running applications and which one is frontmost, and posts launch, activation and
 * termination notifications with an info dictionary on the workspace centre. Observers registered
 * by id hear the added and removed sets. A registry of installed applications is filled lazily
 * from source_ on the first lookup, and it answers queries by bundle identifier, name, alternate
 * name and path. Open and reveal requests are always recorded in requests_ and, when an opener is
 * set, handed to it, with each failure logged.
 */
#include "platform/ui/Workspace.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform::ui {

namespace {

Ref<graphics::Image> blankIcon() {
    // A 32×32 image whose drawing callback draws nothing and reports success.
    return graphics::Image::make({32, 32}, [](graphics::Context&) { return true; });
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool endsWithApplicationBundle(std::string_view path) {
    // Trailing slashes are stripped, so "/Apps/Foo.app/" counts as a bundle. The suffix test is
    // case-sensitive.
    while (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    return path.ends_with(".app");
}

}  // namespace

Workspace::Workspace(NotificationCenter& workspaceCenter, Log& log)
    : center_(workspaceCenter), log_(log), genericApplicationIcon_(blankIcon()), genericDocumentIcon_(blankIcon()) {}

Workspace::~Workspace() {
    for (const Ref<RunningApplication>& application : running_) {
        // Applications still held elsewhere must not keep pointing at a destroyed workspace.
        application->workspace_ = nullptr;
    }
}

Ref<RunningApplication> Workspace::frontmostApplication() const {
    for (const Ref<RunningApplication>& application : running_) {
        // frontmost_ is a raw pointer, and it is matched against running_ to hand back an owning
        // Ref. The result is nullptr when nothing is frontmost.
        if (application.get() == frontmost_) {
            return application;
        }
    }
    return nullptr;
}

std::vector<Ref<RunningApplication>> Workspace::runningApplicationsWithBundleIdentifier(
    std::string_view identifier) const {
    std::vector<Ref<RunningApplication>> found;
    for (const Ref<RunningApplication>& application : running_) {
        if (application->bundleIdentifier() == identifier) {
            found.push_back(application);
        }
    }
    return found;
}

Ref<RunningApplication> Workspace::runningApplication(int processIdentifier) const {
    for (const Ref<RunningApplication>& application : running_) {
        if (application->processIdentifier() == processIdentifier) {
            return application;
        }
    }
    return nullptr;
}

uint64_t Workspace::observeRunningApplications(RunningApplicationsObserver observer) {
    if (!observer) {
        // An empty callback is refused and 0 is returned.
        return 0;
    }
    const uint64_t id = nextObserverId_++;
    observers_.push_back(std::make_shared<Observer>(Observer{id, std::move(observer)}));
    return id;
}

bool Workspace::unobserveRunningApplications(uint64_t id) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            observers_.erase(it);
            return true;
        }
    }
    return false;
}

void Workspace::notifyObservers(const RunningApplicationsChange& change) {
    // The list is copied so that callbacks can add or remove observers during the pass. An
    // observer added during the pass is not called until the next change.
    const auto snapshot = observers_;
    for (const auto& observer : snapshot) {
        if (!observer->removed) {
            observer->fn(change);
        }
    }
}

void Workspace::postApplication(std::string_view name, RunningApplication& application) {
    // An application without a localized name is reported with an empty "name".
    Value info = Value::dictionary({
        {"name", Value(application.localizedName().value_or(""))},
        {"bundleIdentifier", Value(application.bundleIdentifier())},
        {"processIdentifier", Value(application.processIdentifier())},
    });
    center_.post(std::string(name), &application, std::move(info));
}

Ref<RunningApplication> Workspace::applicationLaunched(RunningApplication::Info info, bool notify) {
    // A second report for a known process id is only logged. The existing entry is returned, and
    // nobody is notified.
    if (runningApplication(info.processIdentifier)) {
        log_.write("A launched application was already known to be running; its report was ignored");
        return runningApplication(info.processIdentifier);
    }
    if (!info.icon) {
        info.icon = genericApplicationIcon_;
    }
    auto application = std::make_shared<RunningApplication>(std::move(info));
    application->workspace_ = this;
    running_.push_back(application);
    // With notify false the application is registered silently. Otherwise observers hear first,
    // then the centre.
    if (notify) {
        notifyObservers(RunningApplicationsChange{{application}, {}});
        postApplication(didLaunchApplicationNotification, *application);
    }
    return application;
}

bool Workspace::applicationTerminated(int processIdentifier) {
    const Ref<RunningApplication> application = runningApplication(processIdentifier);
    if (!application) {
        return false;
    }
    // A frontmost application is deactivated first, with its notification, so that frontmost_
    // never points at a removed entry.
    if (frontmost_ == application.get()) {
        frontmost_ = nullptr;
        application->active_ = false;
        postApplication(didDeactivateApplicationNotification, *application);
    }
    std::erase(running_, application);
    application->terminated_ = true;
    // The local Ref keeps the entry alive for the notifications below. With workspace_ cleared,
    // activate refuses this application from now on.
    application->workspace_ = nullptr;
    notifyObservers(RunningApplicationsChange{{}, {application}});
    postApplication(didTerminateApplicationNotification, *application);
    return true;
}

bool Workspace::activate(RunningApplication& application) {
    // An application from another workspace is refused, and so is one that has terminated.
    if (application.workspace_ != this) {
        return false;
    }
    // Activating the frontmost application again succeeds without posting.
    if (frontmost_ == &application) {
        return true;
    }
    const Ref<RunningApplication> previous = frontmostApplication();
    const Ref<RunningApplication> keep = runningApplication(application.processIdentifier());
    frontmost_ = &application;
    if (previous) {
        previous->active_ = false;
        // The previous application's deactivation is posted before the new one's activation.
        postApplication(didDeactivateApplicationNotification, *previous);
    }
    application.active_ = true;
    postApplication(didActivateApplicationNotification, application);
    return true;
}

bool Workspace::deactivate(RunningApplication& application) {
    // Only the frontmost application can be deactivated. For any other, false is returned and
    // nothing is posted.
    if (frontmost_ != &application) {
        return false;
    }
    const Ref<RunningApplication> keep = frontmostApplication();
    frontmost_ = nullptr;
    application.active_ = false;
    postApplication(didDeactivateApplicationNotification, application);
    return true;
}

void Workspace::setBackgroundProcessesWanted(bool wanted) {
    // The listener hears only real changes, not repeated settings.
    if (wanted == processesWanted_) {
        return;
    }
    processesWanted_ = wanted;
    if (processesListener_) {
        processesListener_(wanted);
    }
}

void Workspace::registerInstalledApplication(InstalledApplication application, std::vector<std::string> otherNames) {
    if (!application.icon) {
        application.icon = genericApplicationIcon_;
    }
    for (std::string& name : otherNames) {
        // Alternate names are stored in lower case so fullPathForApplication can match them
        // without regard to case. installed_ and otherNames_ are parallel, one entry each per
        // registration.
        name = lowerCase(name);
    }
    installed_.push_back(std::move(application));
    otherNames_.push_back(std::move(otherNames));
}

void Workspace::registerSourcesApplications() const {
    // Once source_ is cleared, this does nothing on later calls.
    if (!source_.registerAll) return;
    const auto registerAll = std::move(source_.registerAll);
    // source_ is cleared before registerAll runs, so lookups made while registering do not start
    // registration again.
    source_ = {};
    registerAll();
}

std::optional<std::string> Workspace::urlForApplicationWithBundleIdentifier(std::string_view identifier) const {
    // While registration is still pending, a source that can locate by bundle identifier is asked
    // directly, without registering all applications.
    if (source_.registerAll && source_.locate) return source_.locate(identifier);
    registerSourcesApplications();
    for (const InstalledApplication& application : installed_) {
        if (application.bundleIdentifier == identifier) {
            return application.path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Workspace::fullPathForApplication(std::string_view name) const {
    registerSourcesApplications();
    for (const InstalledApplication& application : installed_) {
        if (application.name == name) {
            return application.path;
        }
    }
    // If no exact name matches, the lower-cased name is compared with each application's alternate
    // names. For example, "FOO" finds an entry registered with the other name "Foo".
    const std::string lower = lowerCase(name);
    for (std::size_t index = 0; index < installed_.size(); ++index) {
        const auto& names = otherNames_[index];
        if (std::find(names.begin(), names.end(), lower) != names.end()) {
            return installed_[index].path;
        }
    }
    return std::nullopt;
}

Ref<graphics::Image> Workspace::iconForFile(std::string_view path) const {
    registerSourcesApplications();
    for (const InstalledApplication& application : installed_) {
        if (application.path == path) {
            return application.icon;
        }
    }
    // An unregistered path gets a generic icon chosen by whether it names an application bundle.
    return endsWithApplicationBundle(path) ? genericApplicationIcon_ : genericDocumentIcon_;
}

Ref<graphics::Image> Workspace::iconForFileType(std::string_view type) const {
    return type == "app" || type == "application" ? genericApplicationIcon_ : genericDocumentIcon_;
}

bool Workspace::request(OpenRequest request) {
    // Each request is recorded before the opener is tried, even one that fails.
    requests_.push_back(request);
    if (!opener_) {
        // With no opener set, the request counts as done.
        return true;
    }
    const bool done = opener_(request);
    if (!done) {
        log_.write("The desktop could not open " + request.target);
    }
    return done;
}

bool Workspace::openURL(std::string_view url) {
    if (url.empty()) {
        return false;
    }
    // An empty target is refused and is not recorded.
    return request({OpenRequest::Kind::URL, std::string(url)});
}

bool Workspace::openFile(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    return request({OpenRequest::Kind::File, std::string(path)});
}

bool Workspace::activateFileViewerSelecting(const std::vector<std::string>& paths) {
    bool all = !paths.empty();
    for (const std::string& path : paths) {
        // request is evaluated before &&, so every path is requested even after a failure. An
        // empty list gives false.
        all = request({OpenRequest::Kind::Reveal, path}) && all;
    }
    return all;
}

void Workspace::postWillSleep() { center_.post(std::string(willSleepNotification)); }
void Workspace::postDidWake() { center_.post(std::string(didWakeNotification)); }
void Workspace::postWillPowerOff() { center_.post(std::string(willPowerOffNotification)); }

void Workspace::postDidMount(std::string_view path) {
    // Mount and unmount notifications have no object and carry the path in their info.
    center_.post(std::string(didMountNotification), nullptr, Value::dictionary({{"path", Value(path)}}));
}

void Workspace::postDidUnmount(std::string_view path) {
    center_.post(std::string(didUnmountNotification), nullptr, Value::dictionary({{"path", Value(path)}}));
}

void Workspace::postSessionDidResignActive() { center_.post(std::string(sessionDidResignActiveNotification)); }
void Workspace::postSessionDidBecomeActive() { center_.post(std::string(sessionDidBecomeActiveNotification)); }

}  // namespace platform::ui
