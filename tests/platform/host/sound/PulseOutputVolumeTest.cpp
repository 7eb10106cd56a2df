/*
 * Checks PulseOutputVolume::make against a runtime folder of the test's own: with no server socket
 * it gives null, and with a socket that accepts but never answers it also gives null within ten
 * seconds. Against a private sound server that restarts, the mute state and volume are read and
 * set on the new server. The fixture points XDG_RUNTIME_DIR at a fresh temporary folder and unsets
 * PULSE_SERVER, so no other server is named.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/host/sound/PulseOutputVolume.h"
#include "tests/platform/host/PrivateSoundServer.h"

namespace {

namespace fs = std::filesystem;

// A runtime folder for the test, named by XDG_RUNTIME_DIR, with no sound
// server named anywhere else.
class PulseOutputVolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korv-pulse-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so the pattern then names the folder it made.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        runtime_ = pattern;
        ::unsetenv("PULSE_SERVER");
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    void TearDown() override {
        // Only listenSilently opens the listener; tests that never call it leave it at -1.
        if (listener_ >= 0) ::close(listener_);
        std::error_code ignored;
        fs::remove_all(runtime_, ignored);
    }

    // A server socket that takes connections and never says a word.
    void listenSilently() {
        // The socket goes at pulse/native under the runtime folder, where a PulseAudio client
        // looks for the server when PULSE_SERVER is unset.
        fs::create_directories(runtime_ / "pulse");
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(listener_, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (runtime_ / "pulse" / "native").string();
        // Requiring the path to be strictly shorter than sun_path leaves at least one zero byte
        // from the zeroed address to end it.
        ASSERT_LT(path.size(), sizeof(address.sun_path));
        std::memcpy(address.sun_path, path.c_str(), path.size());
        ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        // The kernel queues connections without any accept, so a client connects and then hears
        // nothing.
        ASSERT_EQ(::listen(listener_, 4), 0);
    }

    fs::path runtime_;
    int listener_ = -1;
};

TEST_F(PulseOutputVolumeTest, NoServerMeansNoVolumeControl) {
    EXPECT_EQ(platform::host::PulseOutputVolume::make(), nullptr);
}

TEST_F(PulseOutputVolumeTest, AServerThatNeverAnswersIsGivenUpOnSoon) {
    listenSilently();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::host::PulseOutputVolume::make(), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// The sound server restarts: the volume is read and set on the new one.
TEST(PulseOutputVolumeServerTest, AServerThatRestartsIsReachedAgain) {
    soundtest::PrivateSoundServer server;
    if (!server.ready()) GTEST_SKIP() << "no sound server could be started here";
    const auto volume = platform::host::PulseOutputVolume::make();
    ASSERT_TRUE(volume);
    // Muting first means the unmuted read after the restart can only come from the new server.
    ASSERT_TRUE(volume->setMuted(true));
    ASSERT_EQ(volume->isMuted(), true);

    ASSERT_TRUE(server.restart("Speakers"));
    EXPECT_EQ(volume->isMuted(), false) << "the new server's output is not muted";
    EXPECT_TRUE(volume->setVolume(0.5f));
    ASSERT_TRUE(volume->volume().has_value());
    EXPECT_NEAR(*volume->volume(), 0.5f, 0.02f);
}

}  // namespace
