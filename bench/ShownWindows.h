#pragma once

// The windows a process shows on an X display, and a person's hand on them:
// closing one with its close button, choosing the Statistics pane from the
// keyboard.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/MeasuredPrograms.h"

// The display's atom of the name.
inline xcb_atom_t internAtom(xcb_connection_t* x, const char* name) {
    auto* reply = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return found;
}

// The process's top-level windows on the display that are on screen (mapped
// and viewable): what a person sees of it.
class ShownWindows {
public:
    explicit ShownWindows(const std::string& display) : x_(xcb_connect(display.c_str(), nullptr)) {}
    ~ShownWindows() { xcb_disconnect(x_); }
    ShownWindows(const ShownWindows&) = delete;
    ShownWindows& operator=(const ShownWindows&) = delete;

    bool ready() const { return xcb_connection_has_error(x_) == 0; }

    std::vector<xcb_window_t> of(pid_t pid) {
        std::vector<xcb_window_t> shown;
        for (const xcb_window_t window : topLevels()) {
            auto* owner = xcb_get_property_reply(x_, xcb_get_property(x_, 0, window, wmPid_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            const bool ours = owner && xcb_get_property_value_length(owner) == 4 &&
                              *static_cast<uint32_t*>(xcb_get_property_value(owner)) == static_cast<uint32_t>(pid);
            free(owner);
            auto* attributes = xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, window), nullptr);
            if (ours && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) shown.push_back(window);
            free(attributes);
        }
        return shown;
    }

    std::pair<int, int> size(xcb_window_t window) {
        auto* geometry = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window), nullptr);
        const std::pair<int, int> found = geometry ? std::pair<int, int>{geometry->width, geometry->height} : std::pair<int, int>{};
        free(geometry);
        return found;
    }

    // Asks the window to close as a window manager's close button does, with
    // the window's delete message.
    void close(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols_;
        message.data.data32[0] = deleteWindow_;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(x_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr));  // sent once answered
    }

private:
    xcb_atom_t atom(const char* name) { return internAtom(x_, name); }

    // The programs' top-level windows: the window manager's list of them
    // where one runs (it puts each in a frame of its own), else the root's children.
    std::vector<xcb_window_t> topLevels() {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        std::vector<xcb_window_t> windows;
        auto* listed = xcb_get_property_reply(
            x_, xcb_get_property(x_, 0, root, clientList_, XCB_ATOM_WINDOW, 0, 1024), nullptr);
        if (listed && xcb_get_property_value_length(listed) > 0) {
            const auto* clients = static_cast<const xcb_window_t*>(xcb_get_property_value(listed));
            windows.assign(clients, clients + xcb_get_property_value_length(listed) / 4);
        } else if (auto* tree = xcb_query_tree_reply(x_, xcb_query_tree(x_, root), nullptr)) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            windows.assign(children, children + xcb_query_tree_children_length(tree));
            free(tree);
        }
        free(listed);
        return windows;
    }

    xcb_connection_t* x_;
    xcb_atom_t clientList_ = atom("_NET_CLIENT_LIST");
    xcb_atom_t wmPid_ = atom("_NET_WM_PID");
    xcb_atom_t protocols_ = atom("WM_PROTOCOLS");
    xcb_atom_t deleteWindow_ = atom("WM_DELETE_WINDOW");
};

// Closes the process's one window on screen as a person does with its close
// button, and waits until none of its windows is left on screen; false when
// there was not exactly one or one stayed.
inline bool closeItsWindow(const std::string& display, pid_t pid) {
    ShownWindows windows(display);
    if (!windows.ready()) return false;
    const auto shown = windows.of(pid);
    if (shown.size() != 1) return false;
    windows.close(shown.front());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!windows.of(pid).empty()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Chooses the Statistics pane of the process's one window on screen from the
// keyboard: the window's first focus is its toolbar's first button, the
// Statistics button is the eighth. The window takes the new pane's size.
// On a loaded machine the window may take a while to come.
inline bool chooseStatisticsPane(const std::string& display, pid_t pid) {
    ShownWindows windows(display);
    std::vector<xcb_window_t> shown;
    for (int tries = 0; tries < 100 && windows.ready() && shown.size() != 1; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = windows.of(pid);
    }
    if (shown.size() != 1) return false;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto sizeBefore = windows.size(shown.front());
    const std::string window = std::to_string(shown.front());
    std::vector<std::string> keys{"/usr/bin/xdotool", "windowfocus", "--sync", window, "key", "--window", window,
                                  "--delay", "100"};
    for (int button = 1; button < 8; ++button) keys.emplace_back("Right");
    keys.emplace_back("space");
    runToEnd(std::move(keys), {"DISPLAY=" + display});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return windows.size(shown.front()) != sizeBefore;
}
