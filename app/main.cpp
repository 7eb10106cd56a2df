// The korvane program: builds the host platform, presents itself on the
// desktop when there is one (headless otherwise), and runs the main loop until
// it is asked to quit. SIGINT and SIGTERM ask the application to terminate,
// which runs its shut-down on the main thread. A user runs one Korvane: a
// second start finds the first by its lock and ends at once.

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/Launch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/DesktopFrontEnd.h"
#include "platform/host/HostPlatform.h"
#include "platform/host/instance/InstanceLock.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"

namespace {

// Takes SIGINT and SIGTERM through a descriptor the main loop watches, so a
// quit signal needs no thread of its own and the shut-down runs on the main
// thread.
class QuitSignals {
public:
    // Blocks the signals before any other thread exists, so that every later
    // thread inherits the mask and none of them takes one.
    QuitSignals() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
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

}  // namespace

int main() {
    // Before anything else: a second Korvane of the same user touches neither
    // the store nor the buses, so the first keeps its sessions and statistics.
    const auto instance =
        platform::host::InstanceLock::take(platform::host::InstanceLock::folderFrom(platform::files::processEnvironment()));
    if (instance.outcome() == platform::host::InstanceLock::Outcome::HeldByOther) {
        platform::Log(platform::Log::Sink::StandardError).write("Korvane is already running for this user; this start ends here");
        return 0;
    }
    QuitSignals quitSignals;
    auto platform = platform::host::makeHostPlatform();
    quitSignals.watch(*platform);
    if (instance.outcome() == platform::host::InstanceLock::Outcome::Unavailable) {
        platform->log->write("Korvane cannot tell whether it already runs for this user: " + instance.problem());
    }
    auto frontEnd = platform::host::DesktopFrontEnd::start(*platform);
    // Without windows an alert would wait for an answer forever, so it is
    // logged and answered with its cancel (Escape) button, or abandoned when
    // it has none.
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

    const auto app = launchApplication(*platform);
    if (frontEnd) frontEnd->presentStatusItem(app->statusMenu);

    platform->log->write("Korvane is running");
    platform->runLoop->run();
    platform->application->terminate(nullptr);
    frontEnd.reset();
    platform->log->write("Korvane has quit");
    return platform->application->exitStatus();
}
