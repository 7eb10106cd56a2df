#pragma once

// The titles of the windows straight under an X display's root: with no
// window manager running, the program's windows are there; and another
// client's XDestroyWindow of one of them.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// Calls found(window, title) for each titled window under the root of the
// connection's first screen.
template <typename Found>
void forEachTopLevel(xcb_connection_t* connection, Found found) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (tree == nullptr) return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        auto* name = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        if (name != nullptr && xcb_get_property_value_length(name) > 0) {
            found(children[i], std::string(static_cast<const char*>(xcb_get_property_value(name)),
                                           static_cast<size_t>(xcb_get_property_value_length(name))));
        }
        free(name);
    }
    free(tree);
}

// Destroys, from a client of its own, the first window of that title as soon
// as one shows (looking every few milliseconds for at most the limit);
// whether one was found.
inline bool destroyTopLevelOnceShown(const std::string& display, const std::string& title,
                                     std::chrono::milliseconds limit) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    bool destroyed = false;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (xcb_connection_has_error(connection) == 0 && !destroyed && std::chrono::steady_clock::now() < end) {
        forEachTopLevel(connection, [&](xcb_window_t window, const std::string& name) {
            if (destroyed || name != title) return;
            xcb_destroy_window(connection, window);
            destroyed = true;
        });
        if (!destroyed) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (destroyed) free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    return destroyed;
}

inline std::vector<std::string> topLevelTitles(const std::string& display) {
    std::vector<std::string> titles;
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        forEachTopLevel(connection, [&titles](xcb_window_t, const std::string& name) { titles.push_back(name); });
    }
    xcb_disconnect(connection);
    return titles;
}
