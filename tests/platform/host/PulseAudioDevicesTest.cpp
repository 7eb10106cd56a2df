// The audio devices against a real sound server of the test's own (null
// outputs only): what is read at start, and what the listeners hear when an
// output comes and becomes the default.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/audio/PulseAudioDevices.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/SpawnProcess.h"

namespace {

// Quiet: the sound tools' chatter stays out of the test's output.
pid_t spawn(std::vector<std::string> args) {
    return spawnProcess(std::move(args), {.dropOutput = true, .dropErrors = true});
}

bool run(std::vector<std::string> args) {
    const pid_t pid = spawn(std::move(args));
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool eventually(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A sound server with one null output, "Speakers", in a runtime folder of its own.
class PrivateSoundServer {
public:
    PrivateSoundServer() {
        if (!std::filesystem::exists("/usr/bin/pulseaudio")) return;
        saved_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        ::unsetenv("PULSE_SERVER");
        ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
        folder_.write("default.pa",
                      "load-module module-native-protocol-unix\n"
                      "load-module module-null-sink sink_name=speakers sink_properties=device.description=Speakers\n"
                      "set-default-sink speakers\n");
        pid_ = spawn({"/usr/bin/pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                      "--use-pid-file=no", "-F", (folder_.path() / "default.pa").string()});
        ready_ = pid_ > 0 && eventually([this] { return std::filesystem::exists(folder_.path() / "pulse" / "native"); });
    }
    ~PrivateSoundServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (saved_.empty()) {
            ::unsetenv("XDG_RUNTIME_DIR");
        } else {
            ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        }
    }
    bool ready() const { return ready_; }
    bool pactl(std::vector<std::string> args) {
        args.insert(args.begin(), "/usr/bin/pactl");
        return run(std::move(args));
    }

private:
    TemporaryFolder folder_;
    std::string saved_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

TEST(PulseAudioDevicesTest, ReadsTheServerAndHearsOutputsComeAndTheDefaultChange) {
    PrivateSoundServer server;
    if (!server.ready()) GTEST_SKIP() << "no sound server could be started here";
    auto audio = platform::host::PulseAudioDevices::make();
    ASSERT_TRUE(audio);
    const auto speakers = audio->defaultOutputDevice();
    ASSERT_TRUE(speakers);
    EXPECT_EQ(audio->deviceName(*speakers.value).value, "Speakers");
    ASSERT_TRUE(audio->devices());
    EXPECT_EQ(audio->devices().value->size(), 1u);
    EXPECT_FALSE(audio->hasDataSource(*speakers.value));

    std::atomic<int> listChanges{0}, defaultChanges{0};
    std::atomic<bool> readFromListener{false};
    audio->listenForDeviceListChanges([&] {
        // A listener may read the service from the server's thread.
        readFromListener = audio->devices().value->size() == 2;
        ++listChanges;
    });
    audio->listenForDefaultOutputChanges([&] { ++defaultChanges; });

    ASSERT_TRUE(server.pactl({"load-module", "module-null-sink", "sink_name=dac",
                              "sink_properties=device.description=USB-DAC"}));
    EXPECT_TRUE(eventually([&] { return listChanges > 0; }));
    EXPECT_TRUE(readFromListener);
    EXPECT_EQ(defaultChanges, 0);

    ASSERT_TRUE(server.pactl({"set-default-sink", "dac"}));
    EXPECT_TRUE(eventually([&] { return defaultChanges > 0; }));
    EXPECT_EQ(audio->deviceName(*audio->defaultOutputDevice().value).value, "USB-DAC");

    audio->stopListening();
    const int heard = listChanges;
    ASSERT_TRUE(server.pactl({"set-default-sink", "speakers"}));
    EXPECT_TRUE(eventually([&] { return audio->deviceName(*audio->defaultOutputDevice().value).value == "Speakers"; }));
    EXPECT_EQ(listChanges, heard);
}

}  // namespace
