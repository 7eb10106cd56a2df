/*
 * Builds the host Platform for this desktop. makeHostPlatform fills a HostPlatform, which adds the
 * bus connections and the watchers that talk to a bus. Each step uses what earlier steps
 * installed: the foundation, then the bus and system services, then the interface services, then
 * the watchers that need the workspace or the application. Services on a session bus that is still
 * connecting are started later through the followLateSessionBus callbacks. The free functions
 * reach the host parts by dynamic_cast and do nothing for other platforms.
 */
#include "platform/host/HostPlatform.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolders.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Process.h"
#include "platform/host/DataFolder.h"
#include "platform/host/HostBackgroundWork.h"
#include "platform/host/HostMountWatch.h"
#include "platform/host/HostSystemServices.h"
#include "platform/host/HostVolumesFolder.h"
#include "platform/host/LateSessionBus.h"
#include "platform/host/LateSystemBus.h"
#include "platform/host/LocaleClock.h"
#include "platform/host/LidVolumeBluetoothFallbacks.h"
#include "platform/host/apps/BackgroundProcesses.h"
#include "platform/host/apps/EwmhApplications.h"
#include "platform/host/apps/InstalledApplications.h"
#include "platform/host/appearance/DesktopAppearance.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/displays/ConnectorDisplays.h"
#include "platform/host/hotkeys/HostHotkeys.h"
#include "platform/host/logind/LogindRestarts.h"
#include "platform/host/logind/SleepWatch.h"
#include "platform/host/login/AutostartLoginItems.h"
#include "platform/host/notifications/DesktopNotifications.h"
#include "platform/host/opener/DesktopOpener.h"
#include "platform/host/scripting/ScriptingBusService.h"
#include "platform/host/sound/PulseOutputVolume.h"
#include "platform/host/sound/PulseSoundOutput.h"
#include "platform/ui/FontTextMeasurer.h"
#include "platform/ui/InterfaceServices.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/UserNotificationCenter.h"

namespace platform::host {

namespace {

// The file name, under the session's runtime folder, where the numbers of shown notifications are
// kept.
constexpr const char* kKeptNotificationNumbers = "korvane-notifications";

// The bundle with what keeps the host services going: the bus connections and
// the watches that report system events.
struct HostPlatform final : Platform {
    // Runs from the destructor and from the exported endDelivery functions, so it can run more
    // than once; each step checks its pointer first.
    void endDelivery() {
        if (notifications) notifications->withdrawAll();
        if (bus) bus->stopDelivering();
    }

    ~HostPlatform() override {
        endDelivery();
        // The sound callback and the beeper capture raw pointers to soundOutput, so they are
        // cleared before soundOutput is reset below.
        if (sounds) sounds->setOutput(nullptr);
        if (application) application->setBeeper(nullptr);
        // The late-bus followers hold callbacks that use this object and its bus, so they go
        // before the members those callbacks touch.
        lateSystemBus.reset();
        lateSessionBus.reset();
        backgroundProcesses.reset();
        windowedApplications.reset();
        soundOutput.reset();
        // Whatever talks to a bus goes before the bus connections do.
        portalHotkeysStart.reset();
        desktopKeptShortcuts.reset();
        // The hotkeys' source is detached here, while the bus it may use still exists.
        if (hotkeys) hotkeys->setSource(nullptr);
        scriptingService.reset();
        notifications.reset();
        appearance.reset();
        logindRestarts.reset();
        sleepWatch.reset();
        powerAssertions.reset();
        closedDisplaySwitch.reset();
        loginSession.reset();
        inputActivity.reset();
        lid.reset();
        screenSaver.reset();
        pointer.reset();
        // Reset last, so every bus user above is gone before the connections close.
        bus.reset();
    }

    std::unique_ptr<dbus::BusConnections> bus;
    // What waits for a bus that was late at the start.
    std::shared_ptr<void> lateSystemBus;
    std::shared_ptr<void> lateSessionBus;
    std::shared_ptr<void> portalHotkeysStart;  // a global shortcuts portal that starts after Korvane
    std::shared_ptr<void> desktopKeptShortcuts;
    std::unique_ptr<SleepWatch> sleepWatch;
    std::shared_ptr<void> logindRestarts;
    std::unique_ptr<DesktopNotifications> notifications;
    std::unique_ptr<DesktopAppearance> appearance;
    std::unique_ptr<ScriptingBusService> scriptingService;
    std::unique_ptr<PulseSoundOutput> soundOutput;
    std::unique_ptr<EwmhApplications> windowedApplications;
    std::unique_ptr<BackgroundProcesses> backgroundProcesses;
};

// The desktop's notification server, followed from now on: it may start
// after Korvane does, and start again. The numbers of what is shown are kept
// in the session's runtime folder, for the next run after a crash.
void followNotificationServer(HostPlatform& host, const DesktopNotifications::Sender& sender) {
    // An empty runtime folder passes an empty path, so no numbers file is named.
    const std::filesystem::path runtime = files::runtimeFolder(files::processEnvironment());
    host.notifications = DesktopNotifications::make(*host.bus, *host.userNotifications, sender,
                                                    runtime.empty() ? runtime : runtime / kKeptNotificationNumbers);
    // A null result is logged once under the ui.notifications key, and notifications stays null.
    if (!host.notifications) {
        host.log->writeOnce("ui.notifications", "No session bus to reach a notification server, notifications are not shown");
    }
}

}  // namespace

std::unique_ptr<Platform> makeHostPlatform() {
    // The object is filled through the HostPlatform type so that the host-only members can be set,
    // and it is returned as a plain Platform.
    auto platform = std::make_unique<HostPlatform>();
    const auto env = files::processEnvironment();
    platform->applicationSupportFolder = files::applicationSupportFolder(env);
    platform->preferencesFolder = files::preferencesFolder(env);
    std::error_code noExecutable;
    // With an error_code, a failed read_symlink leaves program empty instead of throwing; later
    // uses check program.empty().
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", noExecutable);
    platform->resourcesFolder = dataFolder(env, program, KORV_DATA_FROM_PROGRAM);
    platform->volumesFolder = removableMediaFolder(env);
    // The foundation supplies the run loop, the log, the process runner and the calendar that
    // every step below dereferences, so it has to come first.
    platform->installFoundation(std::make_unique<RealClock>(), std::make_unique<Log>(Log::Sink::StandardError),
                                std::make_unique<HostProcessRunner>(), "");
    platform->calendar->setPrefers24HourClock(environmentLocaleUses24HourClock());
    // An empty resourcesFolder means dataFolder found nothing, which is logged but not fatal.
    if (platform->resourcesFolder.empty()) {
        platform->log->write("Korvane's data (share/korvane) is not beside the program: texts show their keys and "
                             "its own sounds are silent");
    }
    // Background work needs the run loop installed just above.
    platform->backgroundWork = std::make_unique<HostBackgroundWork>(*platform->runLoop);
    platform->bus = std::make_unique<dbus::BusConnections>(*platform->runLoop, *platform->log);
    // The bus pointer lets the system services ask questions on the bus; the root "/" points them
    // at the live machine.
    installHostSystemServices(*platform, "/", platform->bus.get());
    platform->outputVolume = PulseOutputVolume::make();
    installLidVolumeBluetoothFallbacks(*platform);
    // Keeps following a system bus that was not ready at the start; the handle is released in the
    // destructor.
    platform->lateSystemBus = followLateSystemBus(*platform, "/", *platform->bus);
    // The autostart folder sits beside the preferences folder, so preferences in ~/.config/x give
    // ~/.config/autostart; with no preferences folder the path stays empty.
    const std::filesystem::path configFolder = platform->preferencesFolder.parent_path();
    platform->loginItems = std::make_unique<AutostartLoginItems>(
        platform->preferencesFolder.empty() ? std::filesystem::path{} : configFolder / "autostart", *platform->log);
    ui::InterfaceOptions options;
    options.identity.processIdentifier = static_cast<int>(getpid());
    options.identity.bundlePath = program.string();
    ui::installInterfaceServices(*platform, std::make_unique<ui::FontTextMeasurer>(), options);
    // The opener launches through the process runner that the foundation installed.
    platform->workspace->setOpener(desktopOpener(*platform->processes));
    // The look matters only where something is shown.
    const auto inEnvironment = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    // The fields are the X display (or null), whether any display exists, the desktop's name, the
    // configuration and data folders, and a theme-reader helper expected in libexec beside the
    // program.
    platform->appearance = DesktopAppearance::follow(
        *platform->bus, *platform->application,
        {inEnvironment("DISPLAY") ? std::getenv("DISPLAY") : nullptr,
         inEnvironment("DISPLAY") || inEnvironment("WAYLAND_DISPLAY"),
         inEnvironment("XDG_CURRENT_DESKTOP") ? std::getenv("XDG_CURRENT_DESKTOP") : "", files::configurationFolders(env),
         files::dataFolders(env),
         {program.empty() ? std::filesystem::path{} : program.parent_path() / "libexec" / "korvane-theme-reader",
          inEnvironment("DISPLAY") ? std::getenv("DISPLAY") : "", gtkThemeFolders(env)}});
    // The returned handle keeps a wait for a portal that may start later.
    platform->portalHotkeysStart = installHostHotkeys(*platform->hotkeys, *platform->runLoop, *platform->log, platform->bus.get());
    platform->desktopKeptShortcuts = followDesktopKeptShortcuts(
        *platform->hotkeys, *platform->log, inEnvironment("XDG_CURRENT_DESKTOP") ? std::getenv("XDG_CURRENT_DESKTOP") : "");
    // Only the connector kind of display set follows changes; other implementations are left as
    // installed.
    if (auto* drm = dynamic_cast<ConnectorDisplays*>(platform->displays.get())) {
        drm->follow(*platform->runLoop, *platform->screens);
        drm->followToolkitScale(*platform->runLoop, inEnvironment("DISPLAY") ? std::getenv("DISPLAY") : nullptr,
                                std::getenv("GDK_SCALE"));
    }
    // A null result, which the log message ties to having no X display, leaves running windowed
    // applications unreported.
    platform->windowedApplications = EwmhApplications::open(*platform->workspace, *platform->runLoop);
    if (!platform->windowedApplications) {
        platform->log->writeOnce("ui.runningApplications",
                                 "No X display, applications with windows and the frontmost one are not reported");
    }
    // Background processes are found by reading /proc.
    platform->backgroundProcesses =
        std::make_unique<BackgroundProcesses>(*platform->workspace, *platform->runLoop, "/proc");
    registerInstalledApplicationsWhenNeeded(*platform->workspace, env, *platform->log);
    Log& log = *platform->log;
    // The restart follower is started only when a sleep watch exists, and it receives that watch.
    platform->sleepWatch = SleepWatch::make(*platform->bus, *platform->workspace);
    if (!platform->sleepWatch) {
        log.writeOnce("system.sleep", "No login manager to follow: sleep, wake and power-off are not reported");
    } else {
        platform->logindRestarts = followLogindRestarts(*platform->bus, *platform, platform->sleepWatch.get());
    }
    const auto sender = DesktopNotifications::Sender::of(platform->application->identity().bundleIdentifier,
                                                         platform->resourcesFolder);
    // When the session bus is still connecting, notifications and scripting are not started now;
    // the callbacks below start them once it answers.
    const bool sessionBusLate = platform->bus->connecting(dbus::BusKind::Session);
    if (!sessionBusLate) followNotificationServer(*platform, sender);
    // Scripts reach Korvane, and the desktop's notifications and shortcuts
    // serve it, once its late session bus answers.
    HostPlatform* host = platform.get();
    // Each callback returns a name to report when that service turns up late, or nothing; host is
    // a raw pointer that stays valid because lateSessionBus is reset before the members it
    // touches.
    platform->lateSessionBus = followLateSessionBus(
        *platform, *platform->bus,
        {[host]() -> std::optional<std::string> {
             host->scriptingService = ScriptingBusService::make(*host->bus, *host->scripting);
             return std::nullopt;
         },
         [host, sender]() -> std::optional<std::string> {
             followNotificationServer(*host, sender);
             // Only a notification server that is actually present is named.
             if (host->notifications && host->notifications->serverPresent()) return "the notification server";
             return std::nullopt;
         },
         [host]() -> std::optional<std::string> {
             // A portal that is not taken yields nothing to report.
             if (!takeLatePortalHotkeys(*host->hotkeys, *host->bus)) return std::nullopt;
             return "the global shortcuts portal";
         }});
    // Started here only on a ready session bus, and otherwise by the first callback above.
    if (!sessionBusLate) platform->scriptingService = ScriptingBusService::make(*platform->bus, *platform->scripting);
    platform->soundOutput =
        PulseSoundOutput::make(log, *platform->runLoop, inEnvironment("DISPLAY") ? std::getenv("DISPLAY") : nullptr);
    if (platform->soundOutput) {
        // The raw output pointer stays valid because the destructor clears this callback before
        // resetting soundOutput.
        platform->sounds->setOutput([output = platform->soundOutput.get()](const ui::Sound& sound) {
            return output->play(sound);
        });
        // The beeper plays the default sound found among the program's resources; the folder is
        // copied into the lambda.
        platform->application->setBeeper(
            [output = platform->soundOutput.get(), resources = platform->resourcesFolder] { output->playDefault(resources); });
    } else {
        log.writeOnce("ui.sounds", "No sound server for this user, sounds are not heard");
    }
    // Made last, after the workspace exists; it reads mountinfo once at construction and watches
    // only once something calls follow.
    platform->mountWatch = std::make_unique<HostMountWatch>("/proc/self/mountinfo", platform->volumesFolder,
                                                            *platform->runLoop, *platform->workspace, *platform->log);
    return platform;
}

void endDelivery(Platform& platform) {
    // Platforms of any other kind are ignored.
    if (auto* host = dynamic_cast<HostPlatform*>(&platform)) host->endDelivery();
}

void endDeliveryBeforeExit(Platform& platform) {
    if (auto* host = dynamic_cast<HostPlatform*>(&platform)) {
        host->endDelivery();
        // The flush comes after delivery stops, so queued messages such as notification
        // withdrawals go out before the process exits.
        if (host->bus) host->bus->flush();
    }
}

dbus::BusConnections* hostBusConnections(Platform& platform) {
    auto* host = dynamic_cast<HostPlatform*>(&platform);
    // Other platform kinds give null rather than a bus.
    return host != nullptr ? host->bus.get() : nullptr;
}

DesktopAppearance* hostAppearance(Platform& platform) {
    auto* host = dynamic_cast<HostPlatform*>(&platform);
    // Null both for other platforms and when no appearance was followed.
    return host != nullptr ? host->appearance.get() : nullptr;
}

}  // namespace platform::host
