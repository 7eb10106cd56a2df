#pragma once

// A real Xfce desktop on a virtual display of its own, as a person's runs:
// a session bus of its own (where the panel's Status Tray is the status-item
// watcher), the settings daemon, the window manager, the panel, and the
// accessibility bus that GNOME and KDE start for every session (its registry
// started on the first program's call), so that each GTK program's
// accessibility bridge runs as it does there. And a person's hand on it: the
// tray's one item clicked to open its menu, Escape to close it. Everything
// started is ended with it.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/platform/host/SpawnProcess.h"
#include "tests/platform/host/XvfbDisplay.h"

// A window's place on the screen as the X server has it.
struct ScreenWindow {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool overrideRedirect = false;
};

class XfceDesktop {
public:
    // Several may run side by side, each in a folder of its own.
    XfceDesktop()
        : folder_(std::filesystem::temp_directory_path() /
                  ("korvane-xfce-" + std::to_string(getpid()) + "-" + std::to_string(++made_))) {
        for (const char* program : {"/usr/bin/xfce4-panel", "/usr/bin/xfwm4", "/usr/bin/xfsettingsd", "/usr/bin/xdotool",
                                    "/usr/bin/dbus-daemon", kAccessibilityBusLauncher}) {
            if (!std::filesystem::exists(program)) {
                missing_ = std::string("no Xfce panel to measure on: ") + program + " is not installed";
                return;
            }
        }
        display_.emplace(1280, 800);
        if (!display_->ready()) {
            missing_ = "no Xfce panel to measure on: Xvfb did not start";
            return;
        }
        writePanelSettings();
        std::filesystem::create_directories(folder_ / "runtime");
        std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all);
        sessionAddress_ = "unix:path=" + (folder_ / "runtime/bus").string();
        // The settings store the panel reads is started by the bus, with the bus's environment.
        start({"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=" + sessionAddress_});
        for (int tries = 0; tries < 100 && !std::filesystem::exists(folder_ / "runtime/bus"); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        start({kAccessibilityBusLauncher, "--launch-immediately"});
        if (!accessibilityBusUp()) {
            missing_ = "the accessibility bus did not start";
            return;
        }
        start({"/usr/bin/xfsettingsd", "--no-daemon", "--disable-wm-check"});
        start({"/usr/bin/xfwm4", "--compositor=off"});
        panel_ = start({"/usr/bin/xfce4-panel"});
        x_ = xcb_connect(display_->name().c_str(), nullptr);
        if (xcb_connection_has_error(x_) != 0) {
            missing_ = "the Xfce panel's display could not be reached";
            return;
        }
        pidAtom_ = atom("_NET_WM_PID");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (trayPid_ < 0 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            trayPid_ = findTray();
        }
        if (trayPid_ < 0) missing_ = "the Xfce panel started no Status Tray";
    }
    ~XfceDesktop() {
        if (x_ != nullptr) xcb_disconnect(x_);
        for (auto started = started_.rbegin(); started != started_.rend(); ++started) {
            kill(*started, SIGTERM);
            waitpid(*started, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    XfceDesktop(const XfceDesktop&) = delete;
    XfceDesktop& operator=(const XfceDesktop&) = delete;

    // Why nothing can be measured here; empty when the panel and its tray run.
    const std::string& missing() const { return missing_; }
    // The process that draws the tray and its items' menus.
    pid_t trayPid() const { return trayPid_; }
    // What a program started on this desktop is given: its display, its
    // session bus (and through it the accessibility bus), its desktop's name.
    std::vector<std::string> environment() const {
        return {"HOME=" + folder_.string(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "DISPLAY=" + display_->name(),
                "XDG_CONFIG_HOME=" + (folder_ / "config").string(), "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(),
                "XDG_CURRENT_DESKTOP=XFCE", "DBUS_SESSION_BUS_ADDRESS=" + sessionAddress_};
    }
    const std::string& sessionAddress() const { return sessionAddress_; }
    const std::string& displayName() const { return display_->name(); }

    // Clicks the tray's one live item, as a person opens its menu; true once
    // the menu's window is on the screen. An item whose program just ended
    // may still show beside it for a while: each icon's place is tried in turn.
    bool openItemMenu() {
        std::optional<ScreenWindow> strip;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!strip && std::chrono::steady_clock::now() < end) {
            strip = trayWindow(false);
            if (!strip) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (!strip) return false;
        // The item is drawn and answers once its icon has come.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        strip = trayWindow(false);
        if (!strip) return false;
        const int icon = std::max(strip->height, 1);
        for (int left = strip->x; left < strip->x + strip->width; left += icon) {
            hand({"mousemove", std::to_string(left + std::min(icon, strip->x + strip->width - left) / 2),
                  std::to_string(strip->y + strip->height / 2), "click", "1"});
            for (int tries = 0; tries < 30; ++tries) {
                if (trayWindow(true)) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return false;
    }
    void closeMenu() { hand({"key", "Escape"}); }

private:
    pid_t start(std::vector<std::string> args) {
        const pid_t pid = spawnProcess(std::move(args), {.environment = environment(), .dropOutput = true, .dropErrors = true});
        if (pid > 0) started_.push_back(pid);
        return pid;
    }
    void hand(std::vector<std::string> args) {
        args.insert(args.begin(), "/usr/bin/xdotool");
        const pid_t pid = spawnProcess(std::move(args), {.environment = environment(), .dropOutput = true, .dropErrors = true});
        if (pid > 0) waitpid(pid, nullptr, 0);
    }
    static constexpr const char* kAccessibilityBusLauncher = "/usr/libexec/at-spi-bus-launcher";

    // The launcher owns its name on the session bus once the accessibility
    // bus answers; a program's bridge asks it there for the bus's address.
    bool accessibilityBusUp() {
        for (int tries = 0; tries < 100; ++tries) {
            const pid_t asked = spawnProcess({"/usr/bin/dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                              "/org/a11y/bus", "org.a11y.Bus.GetAddress"},
                                             {.environment = environment(), .dropOutput = true, .dropErrors = true});
            int status = 1;
            if (asked > 0) waitpid(asked, &status, 0);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // One panel along the top: a stretch of nothing, the Status Tray, the clock.
    void writePanelSettings() const {
        const auto channels = folder_ / "config/xfce4/xfconf/xfce-perchannel-xml";
        std::filesystem::create_directories(channels);
        std::ofstream(channels / "xfce4-panel.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
        <value type="int" value="3"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="separator">
      <property name="expand" type="bool" value="true"/>
      <property name="style" type="uint" value="0"/>
    </property>
    <property name="plugin-2" type="string" value="systray">
      <property name="square-icons" type="bool" value="false"/>
      <property name="icon-size" type="int" value="22"/>
    </property>
    <property name="plugin-3" type="string" value="clock"/>
  </property>
</channel>
)";
    }

    // The tray runs in a process of the panel's own, else in the panel.
    pid_t findTray() const {
        std::error_code error;
        for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
            std::ifstream stat(process.path() / "stat");
            std::string line;
            std::getline(stat, line);
            const auto closing = line.rfind(')');
            if (closing == std::string::npos) continue;
            std::string state;
            pid_t parent = -1;
            std::istringstream(line.substr(closing + 1)) >> state >> parent;
            if (parent != panel_) continue;
            std::ifstream commandLine(process.path() / "cmdline");
            const std::string words((std::istreambuf_iterator<char>(commandLine)), std::istreambuf_iterator<char>());
            if (words.find("systray") != std::string::npos) return static_cast<pid_t>(std::atoi(process.path().filename().c_str()));
        }
        return -1;
    }

    // A window of the tray's on the screen: its item strip in the panel, or
    // (override-redirect) an open menu. GTK's own 10-pixel helper windows are not counted.
    std::optional<ScreenWindow> trayWindow(bool menu) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        std::vector<xcb_window_t> pending{root};
        while (!pending.empty()) {
            const xcb_window_t window = pending.back();
            pending.pop_back();
            if (auto* tree = xcb_query_tree_reply(x_, xcb_query_tree(x_, window), nullptr)) {
                const auto* children = xcb_query_tree_children(tree);
                pending.insert(pending.end(), children, children + xcb_query_tree_children_length(tree));
                free(tree);
            }
            if (window == root || ownerOf(window) != trayPid_) continue;
            auto* attributes = xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, window), nullptr);
            auto* geometry = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window), nullptr);
            auto* place = xcb_translate_coordinates_reply(x_, xcb_translate_coordinates(x_, window, root, 0, 0), nullptr);
            std::optional<ScreenWindow> found;
            if (attributes && geometry && place && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                geometry->width > 10 && place->dst_x >= 0 && place->dst_y >= 0 &&
                (attributes->override_redirect != 0) == menu) {
                found = ScreenWindow{place->dst_x, place->dst_y, geometry->width, geometry->height,
                                     attributes->override_redirect != 0};
            }
            free(attributes);
            free(geometry);
            free(place);
            if (found) return found;
        }
        return std::nullopt;
    }
    pid_t ownerOf(xcb_window_t window) {
        auto* reply = xcb_get_property_reply(
            x_, xcb_get_property(x_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t owner = -1;
        if (reply && xcb_get_property_value_length(reply) == 4) {
            owner = static_cast<pid_t>(*static_cast<const uint32_t*>(xcb_get_property_value(reply)));
        }
        free(reply);
        return owner;
    }
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
        return found;
    }

    static inline int made_ = 0;
    std::filesystem::path folder_;
    std::string missing_;
    std::optional<XvfbDisplay> display_;
    std::string sessionAddress_;
    std::vector<pid_t> started_;
    pid_t panel_ = -1;
    pid_t trayPid_ = -1;
    xcb_connection_t* x_ = nullptr;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};
