// The korvane program: builds the host platform, presents itself on the
// desktop when there is one (headless otherwise), and runs the main loop until
// it is asked to quit. SIGINT and SIGTERM ask the application to terminate,
// which runs its shut-down on the main thread. A user runs one Korvane: a
// second start finds the first by its lock and ends at once.

#include <pthread.h>
#include <signal.h>

#include <memory>
#include <string>
#include <thread>

#include "app/AppDelegate.h"
#include "app/Launch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/DesktopFrontEnd.h"
#include "platform/host/HostPlatform.h"
#include "platform/host/instance/InstanceLock.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"

namespace {

// Waits for a quit signal on a thread of its own and hands it to the main
// thread; SIGUSR1 only releases the waiter when the program ends otherwise.
class QuitSignalWatch {
public:
    // Blocks the signals in the calling thread; called before any other
    // thread exists, so that every later thread inherits the mask and only
    // the waiter takes them.
    static sigset_t blockQuitSignals() {
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGUSR1);
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
        return signals;
    }

    QuitSignalWatch(sigset_t signals, platform::Platform& platform) : signals_(signals) {
        waiter_ = std::thread([this, &platform] {
            int received = 0;
            if (sigwait(&signals_, &received) != 0 || received == SIGUSR1) return;
            platform.runLoop->post([&platform] { platform.application->terminate(nullptr); });
        });
    }

    ~QuitSignalWatch() {
        pthread_kill(waiter_.native_handle(), SIGUSR1);
        waiter_.join();
    }

    QuitSignalWatch(const QuitSignalWatch&) = delete;
    QuitSignalWatch& operator=(const QuitSignalWatch&) = delete;

private:
    sigset_t signals_;
    std::thread waiter_;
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
    const sigset_t quitSignals = QuitSignalWatch::blockQuitSignals();
    auto platform = platform::host::makeHostPlatform();
    QuitSignalWatch quitWatch(quitSignals, *platform);
    if (instance.outcome() == platform::host::InstanceLock::Outcome::Unavailable) {
        platform->log->write("Korvane cannot tell whether it already runs for this user: " + instance.problem());
    }
    auto frontEnd = platform::host::DesktopFrontEnd::start(*platform);
    // Without windows an alert would wait for an answer forever, so it is
    // logged and answered with its cancel (Escape) button, or abandoned when
    // it has none.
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
