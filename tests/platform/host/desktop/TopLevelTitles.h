#pragma once

// The titles of the windows straight under an X display's root: with no
// window manager running, the program's windows are there.

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <vector>

inline std::vector<std::string> topLevelTitles(const std::string& display) {
    std::vector<std::string> titles;
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        if (auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
                auto* name = xcb_get_property_reply(
                    connection,
                    xcb_get_property(connection, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                    nullptr);
                if (name != nullptr && xcb_get_property_value_length(name) > 0) {
                    titles.emplace_back(static_cast<const char*>(xcb_get_property_value(name)),
                                        static_cast<size_t>(xcb_get_property_value_length(name)));
                }
                free(name);
            }
            free(tree);
        }
    }
    xcb_disconnect(connection);
    return titles;
}
