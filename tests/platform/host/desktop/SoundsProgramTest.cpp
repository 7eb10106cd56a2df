// The real korvane program with a sound server and a notification server of
// the test's own: a session started at launch sounds the default start sound
// through the server, and its notification asks for the default sound.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/PrivateSoundServer.h"
#include "tests/platform/host/SpawnProcess.h"
#include "tests/platform/host/desktop/DesktopBuses.h"
#include "tests/platform/host/desktop/RunningKorvane.h"

namespace {

// The sound server's event stream ("Event 'new' on sink-input #0"), read
// through a pipe.
class SoundServerEvents {
public:
    // If the pipe cannot be made, nothing is spawned and both members stay -1, so waitFor never
    // finds the text and the destructor has nothing to stop.
    SoundServerEvents() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        // pactl's standard output becomes the pipe's write end. O_CLOEXEC keeps both ends from
        // leaking into any other child the test spawns.
        pid_ = spawnProcess({"/usr/bin/pactl", "subscribe"}, {.descriptors = {{ends[1], STDOUT_FILENO}}});
        ::close(ends[1]);
        // Only the read end is kept, and the write end is closed just above. Once pactl exits, a
        // read returns 0, which waitFor takes as the stream's end.
        read_ = ends[0];
    }
    // pactl runs until it is told to stop. SIGTERM ends it and waitpid reaps it before the read
    // end is closed.
    ~SoundServerEvents() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (read_ >= 0) ::close(read_);
    }
    // Output piles up in text_ across calls, so text that arrived during an earlier wait still
    // counts. The result is false at the deadline, on a poll failure or timeout, or at end of
    // stream.
    bool waitFor(const std::string& text, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (text_.find(text) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            pollfd fd{read_, POLLIN, 0};
            // The time left is worked out again on each pass, so all the waits together stay
            // within the limit. For example, with a 10 s limit and 3.2 s gone, the next poll waits
            // at most 6800 ms.
            if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) return false;
            char chunk[1024];
            const ssize_t got = ::read(read_, chunk, sizeof chunk);
            if (got <= 0) return false;
            text_.append(chunk, static_cast<size_t>(got));
        }
        return true;
    }
    // Shown in failure messages next to the program's log.
    const std::string& text() const { return text_; }

private:
    pid_t pid_ = -1;
    int read_ = -1;
    std::string text_;
};

// The order matters: the private sound server comes first, and the event listener is started
// before korvane. A start sound played at launch would otherwise be missed.
TEST(SoundsProgramTest, TheDefaultStartSoundReachesTheServerAndTheNotificationAsksForTheDefaultSound) {
    soundtest::PrivateSoundServer sound;
    if (!sound.ready()) GTEST_SKIP() << "no sound server could be started here";
    DesktopBuses buses({"logind", "notifications"});
    ASSERT_TRUE(buses.ready());
    SoundServerEvents events;  // listening well before the program has started
    TemporaryFolder home;
    writePreferences(home, "<key>Start Session At Launch</key><integer>1</integer>");
    RunningKorvane korvane(home, buses.systemAddress(), buses.sessionAddress(),
                           {"XDG_RUNTIME_DIR=" + sound.runtimeFolder().string()});
    ASSERT_TRUE(korvane.started());
    ASSERT_TRUE(korvane.waitForLog("Korvane is running")) << korvane.log();

    EXPECT_TRUE(events.waitFor("on sink-input", std::chrono::seconds(10))) << events.text() << korvane.log();
    // In the desktop notifications interface, Notify's seventh argument (index 6) is the hints
    // dictionary. A one-element list means exactly one Notify was seen, and it named that sound.
    EXPECT_EQ(buses.run("[c[6].get('sound-name') for c in wait_for(lambda: calls('notifications', 'Notify'))]"),
              "OK ['message-new-instant']")
        << korvane.log();
    // None of these warnings, which the program logs when it cannot play sounds, may appear.
    EXPECT_EQ(korvane.count("sounds are not heard"), 0) << korvane.log();
    EXPECT_EQ(korvane.count("alerts are silent"), 0) << korvane.log();
    EXPECT_EQ(korvane.count("No audio output source"), 0) << korvane.log();

    // SIGINT takes the program through its own shut-down, so the test expects an exit status of 0.
    const int status = korvane.stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << korvane.log();
}

}  // namespace
