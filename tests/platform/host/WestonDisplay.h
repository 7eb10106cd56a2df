#pragma once

#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/SpawnProcess.h"
#include "tests/platform/host/XvfbDisplay.h"

// A Wayland compositor of the test's own: weston with its desktop shell on a
// private virtual X display (that backend gives the compositor a seat with a
// keyboard and a pointer, as a desktop has; the headless one has none, and
// the toolkit complains of it), drawing with its software renderer so that its
// screenshooter can photograph what clients show. The shell shows a plain
// background of kBackground, no panel and no animations. Its socket lies in a
// private runtime folder; a client is given environment(), which names no X
// display. ready() is false, with whyNot() saying why, where weston is not
// installed or does not start.
class WestonDisplay {
public:
    // The screen as it was photographed: 32-bit pixels (0xRRGGBB), row after row.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;

        long pixelsOtherThan(std::uint32_t colour) const {
            return std::count_if(pixels.begin(), pixels.end(), [colour](std::uint32_t pixel) { return pixel != colour; });
        }
    };
    static constexpr std::uint32_t kBackground = 0x204060;

    WestonDisplay(int width = 800, int height = 600) : x11_(width, height) {
        if (!std::filesystem::exists(kWeston)) {
            whyNot_ = "weston is not installed";
            return;
        }
        if (!x11_.ready()) {
            whyNot_ = "no virtual X display for weston to draw on";
            return;
        }
        std::ofstream(runtime_.path() / "weston.ini") << "[shell]\n"
                                                        "background-color=0xff"
                                                     << std::hex << kBackground << std::dec
                                                     << "\nbackground-image=\n"
                                                        "panel-position=none\n"
                                                        "animation=none\nstartup-animation=none\n"
                                                        "close-animation=none\nfocus-animation=none\n"
                                                        "[input-method]\npath=\n";
        // --debug offers the screenshooter.
        pid_ = spawn({kWeston, "--backend=x11-backend.so", "--use-pixman", "--socket=" + std::string(kSocket),
                      "--idle-time=0", "--debug", "--width=" + std::to_string(width),
                      "--height=" + std::to_string(height), "--config=" + (runtime_.path() / "weston.ini").string(),
                      "--log=" + (runtime_.path() / "weston.log").string()},
                     {}, "DISPLAY=" + x11_.name());
        if (pid_ <= 0) {
            whyNot_ = "weston could not be started";
            return;
        }
        // Ready once the shell's background is on screen (all but the pointer).
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (true) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                whyNot_ = "weston ended at its start: " + log();
                return;
            }
            const Picture bare = screenshot({});
            if (!bare.pixels.empty() && bare.pixelsOtherThan(kBackground) < bare.width * bare.height / 100) break;
            if (std::chrono::steady_clock::now() > end) {
                whyNot_ = "weston's desktop did not come up in time: " + log();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ready_ = true;
    }
    ~WestonDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    WestonDisplay(const WestonDisplay&) = delete;
    WestonDisplay& operator=(const WestonDisplay&) = delete;

    bool ready() const { return ready_; }
    const std::string& whyNot() const { return whyNot_; }
    // What a client needs to find the compositor (and nothing of an X display).
    std::vector<std::string> environment() const {
        return {"WAYLAND_DISPLAY=" + std::string(kSocket), "XDG_RUNTIME_DIR=" + runtime_.path().string()};
    }
    // The compositor's own log, for a failing test's message.
    std::string log() const {
        std::ifstream file(runtime_.path() / "weston.log");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // The whole screen, photographed by weston's screenshooter client, and
    // kept as PNG at the path given, if one is; an empty picture when none
    // could be taken.
    Picture screenshot(const std::filesystem::path& kept) const {
        Picture picture;
        TemporaryFolder shots;  // the client writes into its working folder
        const pid_t shooter = spawn({kScreenshooter}, shots.path());
        int status = 0;
        if (shooter <= 0 || !waitBounded(shooter, status) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            return picture;
        }
        for (const auto& entry : std::filesystem::directory_iterator(shots.path())) {
            if (entry.path().extension() != ".png") continue;
            cairo_surface_t* image = cairo_image_surface_create_from_png(entry.path().c_str());
            if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
                picture.width = cairo_image_surface_get_width(image);
                picture.height = cairo_image_surface_get_height(image);
                const int stride = cairo_image_surface_get_stride(image);
                const unsigned char* data = cairo_image_surface_get_data(image);
                for (int y = 0; y < picture.height; ++y) {
                    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
                    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(row[x] & 0xffffff);
                }
            }
            cairo_surface_destroy(image);
            if (!kept.empty()) {
                std::filesystem::create_directories(kept.parent_path());
                std::filesystem::copy_file(entry.path(), kept, std::filesystem::copy_options::overwrite_existing);
            }
        }
        return picture;
    }

private:
    static constexpr const char* kWeston = "/usr/bin/weston";
    static constexpr const char* kScreenshooter = "/usr/bin/weston-screenshooter";
    static constexpr const char* kSocket = "wayland-korv";

    // Started with the compositor's environment (and one more entry, if
    // given), in the given working folder, if one is; its output is dropped.
    pid_t spawn(std::vector<std::string> args, const std::filesystem::path& folder,
                const std::string& more = {}) const {
        std::vector<std::string> environment = this->environment();
        environment.push_back("PATH=/usr/bin:/bin");
        environment.push_back("HOME=" + runtime_.path().string());
        if (!more.empty()) environment.push_back(more);
        return spawnProcess(std::move(args), {.environment = std::move(environment),
                                              .dropOutput = true,
                                              .dropErrors = true,
                                              .folder = folder});
    }

    static bool waitBounded(pid_t pid, int& status) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    XvfbDisplay x11_;          // weston's own screen; the test's DISPLAY names it while it lives
    TemporaryFolder runtime_;  // made 0700, as a runtime folder must be
    pid_t pid_ = -1;
    bool ready_ = false;
    std::string whyNot_;
};
