// The korvane program: builds the host platform, presents itself on the
// desktop when there is one (headless otherwise), and runs the main loop until
// it is asked to quit. SIGINT, SIGTERM, SIGHUP (its terminal closed), SIGUSR1,
// SIGUSR2 and SIGALRM ask the application to terminate, which runs its
// shut-down on the main thread, and so does the X server going away (which
// ends the program from wherever it is found); SIGPIPE
// is ignored, so a log whose reader has gone costs only the lost lines. A user
// runs one Korvane: a second start finds the first by the lock beside its
// preferences, asks it to show its Preferences window (unless the login helper
// started it) and ends.

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "app/AppDelegate.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/status/StatusMenu.h"
#include "platform/Platform.h"
#include "platform/foundation/Object.h"
#include "app/CommandLine.h"
#include "app/Launch.h"
#include "interface/status/CompactTitle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/host/DesktopFrontEnd.h"
#include "platform/host/HostPlatform.h"
#include "platform/host/instance/InstanceLock.h"
#include "platform/host/instance/ReopenRequests.h"
#include "platform/host/x11/XConnectionLoss.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"

namespace {

// Takes the signals whose default action ends the program through a
// descriptor the main loop watches, so a quit signal needs no thread of its
// own and the shut-down (the session's statistics written) runs on the main
// thread.
class QuitSignals {
public:
    // Blocks the signals before any other thread exists, so that every later
    // thread inherits the mask and none of them takes one. A write to a closed
    // pipe (`korvane 2>&1 | head`) fails with EPIPE instead of ending the
    // program; started programs get the default action back.
    QuitSignals() {
        ::signal(SIGPIPE, SIG_IGN);
        sigemptyset(&signals_);
        for (const int quit : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM}) sigaddset(&signals_, quit);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        fd_ = signalfd(-1, &signals_, SFD_NONBLOCK | SFD_CLOEXEC);
    }

    // Without a descriptor the signals end the program at once, as they
    // would without this.
    void watch(platform::Platform& platform) {
        if (fd_ < 0) {
            pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
            platform.log->write("Quit signals cannot be watched; an interrupt ends Korvane without its shut-down");
            return;
        }
        platform.runLoop->watch(fd_, POLLIN, [this, &platform](short) {
            signalfd_siginfo received{};
            while (read(fd_, &received, sizeof received) == static_cast<ssize_t>(sizeof received)) {
                platform.runLoop->post([&platform] { platform.application->terminate(nullptr); });
            }
        });
    }

    ~QuitSignals() {
        if (fd_ >= 0) close(fd_);
    }

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    sigset_t signals_;
    int fd_ = -1;
};

// How long a restart waits for the Korvane that is quitting: its quit waits up
// to 5 s for the notification server, and a loaded machine adds to it.
constexpr std::chrono::seconds kRestartWait{30};

}  // namespace

int main(int argc, char** argv) {
    // --help and --version answer without starting anything.
    const std::span<char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    if (const auto answered = answerCommandLine(arguments, stdout, stderr)) {
        return *answered;
    }
    // Before anything else: a second Korvane of the same user touches neither
    // the store nor the buses, so the first keeps its sessions and statistics.
    // Without a lock two could share one store, so a start that cannot take
    // one does not go on.
    using platform::host::InstanceLock;
    const auto environment = platform::files::processEnvironment();
    // Korvane starting itself again (after Reset All Preferences…) waits for
    // the one that is quitting, which lets the lock go only once its quit
    // (saves, notifications withdrawn) is done.
    const bool restarting = startedAsRestart(arguments);
    auto instance = restarting ? InstanceLock::takeWhenLetGo(platform::files::preferencesFolder(environment),
                                                             platform::files::runtimeFolder(environment), kRestartWait)
                               : InstanceLock::take(platform::files::preferencesFolder(environment),
                                                    platform::files::runtimeFolder(environment));
    if (instance.outcome() == InstanceLock::Outcome::HeldByOther && restarting) {
        platform::Log(platform::Log::Sink::StandardError)
            .write("The Korvane that was to quit still runs; this restart ends here");
        return 0;
    }
    if (instance.outcome() == InstanceLock::Outcome::HeldByOther) {
        platform::Log log(platform::Log::Sink::StandardError);
        log.write("Korvane is already running for this user; this start ends here");
        // Started again by a person (from the desktop's menu), the running
        // one shows its Preferences window: the way in where no panel shows
        // its icon. The login's start opens nothing.
        if (!startedAtLogin(arguments)) {
            const std::string problem = platform::host::askRunningKorvaneToReopen();
            log.write(problem.empty() ? "The running Korvane was asked to show its Preferences window"
                                      : "The running Korvane could not be asked to show its Preferences window: " +
                                            problem);
        }
        return 0;
    }
    if (instance.outcome() == InstanceLock::Outcome::Unavailable) {
        platform::Log(platform::Log::Sink::StandardError)
            .write("Korvane cannot make sure it runs only once for this user, so it does not start: " +
                   instance.problem());
        return 1;
    }
    QuitSignals quitSignals;
    auto platform = platform::host::makeHostPlatform();
    // The store writes only where this Korvane holds the lock: a folder moved
    // aside while it runs is not written over another Korvane's.
    platform->defaults->setWriteGuard([&instance](std::string* why) { return instance.followPreferencesFolder(why); });
    instance.followFolderMoves(*platform->runLoop, *platform->log);
    quitSignals.watch(*platform);
    // Once the display is gone, nothing of the toolkit's may run again: the
    // program ends from here, after the shut-down (which touches neither the
    // toolkit nor X) has stored the session and the preferences. _exit, not
    // exit: the toolkit's and the platform's ends would use the display.
    const auto endWithoutDisplay = [&platform] {
        platform::host::endDeliveryBeforeExit(*platform);
        platform->log->write("Korvane has quit");
        _exit(platform->application->exitStatus());
    };
    // The X server can go before the session manager says the session ends
    // (a logout): Korvane then shuts down as for a quit signal.
    const auto endAfterLoss = [&platform, endWithoutDisplay] {
        platform::ui::Application& application = *platform->application;
        // A shut-down under way further down this stack finishes by itself.
        if (application.isTerminating()) return;
        if (!application.isTerminated()) {
            platform->log->write("The X display went away: Korvane ends as when it is asked to quit");
            application.terminate(nullptr);
        }
        endWithoutDisplay();
    };
    // Found inside one of our own requests, which fails and whose caller
    // goes on, the loss is taken up on the loop's next pass, with nothing of
    // ours half done. Found inside a toolkit call, it is taken up there and
    // then: a return would let the call go on with the broken display, and
    // nothing can unwind it (a jump out of it would leave the toolkit's and
    // our own frames half done). The shut-down then runs above a toolkit
    // call that never resumes, which it does not need: it touches neither
    // the toolkit nor X.
    platform::host::x11::whenLost([&platform, endAfterLoss](platform::host::x11::LossFound found) {
        if (found == platform::host::x11::LossFound::InOwnRequest) {
            platform->runLoop->post(endAfterLoss);
        } else {
            endAfterLoss();
        }
    });
    auto frontEnd = platform::host::DesktopFrontEnd::start(*platform);
    // Without windows an alert would wait for an answer forever, so it is
    // logged and answered as Escape answers it (its cancel button, or a lone
    // OK), or abandoned where Escape answers nothing.
    // Without a desktop no panel shows the status item: its title need not tick.
    if (!frontEnd) platform->application->statusBar().setShown(false);
    if (!frontEnd || !frontEnd->presentsAlerts()) {
        platform->application->setAttended(false);
        platform->application->addPresenter([log = platform->log.get()](platform::Object& shown) {
            if (auto* alert = dynamic_cast<platform::ui::Alert*>(&shown)) {
                log->write("An alert nobody can answer was cancelled: " + alert->messageText());
                if (!alert->pressKeyEquivalent("\x1b")) {
                    alert->abandon();
                }
            }
        });
    }

    // The status item goes into the panel as soon as it is made, before the
    // preferences load: a question the rest of the launch asks (a session
    // started at launch on a low battery) waits with the icon in the panel.
    const auto app = launchApplication(*platform, LaunchStep::ControllerSetUp);
    if (frontEnd && !app->launchedForMigration) {
        frontEnd->presentStatusItem(app->status().statusMenu, CompactTitleSource(app->status()));
    }
    app->applicationDidFinishLaunching(LaunchStep::Finished, LaunchStep::ControllerSetUp);
    if (frontEnd) {
        frontEnd->showOnReopen([delegate = app.get()] { delegate->windows().showPreferencesWindow(); });
    }

    platform->runLoop->run();
    platform->application->terminate(nullptr);
    // A display lost during the shut-down leaves the toolkit's end undone;
    // lost from here on, the loss's handler ends the program.
    if (platform::host::x11::serverGone()) endWithoutDisplay();
    // The shut-down goes in one direction from here: nothing is delivered to
    // what goes next, and the buses bring nothing more.
    platform::host::endDelivery(*platform);
    frontEnd.reset();
    platform->log->write("Korvane has quit");
    return platform->application->exitStatus();
}
