#include "platform/host/panel/MenuWindowWatch.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/foundation/RunLoop.h"

namespace platform::host::panel {

namespace {

// A menu that just opened lies on top of every other window: only the top
// of the stack is looked through.
constexpr int kTopmostLooked = 16;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_NONE);
    free(reply);
    return found;
}

}  // namespace

MenuWindowWatch::MenuWindowWatch(std::optional<std::string> display, RunLoop& loop)
    : display_(std::move(display)), loop_(loop) {}

MenuWindowWatch::~MenuWindowWatch() {
    stop();
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

bool MenuWindowWatch::connect() {
    if (connection_ != nullptr) return xcb_connection_has_error(connection_) == 0;
    int screenNumber = 0;
    connection_ = xcb_connect(display_ ? display_->c_str() : nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) return false;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    root_ = screens.data->root;
    windowType_ = atom(connection_, "_NET_WM_WINDOW_TYPE");
    popupMenu_ = atom(connection_, "_NET_WM_WINDOW_TYPE_POPUP_MENU");
    dropdownMenu_ = atom(connection_, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU");
    pid_ = atom(connection_, "_NET_WM_PID");
    return true;
}

bool MenuWindowWatch::look(std::function<void()> shown, std::function<void()> gone) {
    stop();
    if (!connect()) return false;
    shown_ = std::move(shown);
    gone_ = std::move(gone);
    // Maps and unmaps of the windows on the root, from now on; then what is
    // already up (the panel may map its menu before it asks for the entries).
    selectRootEvents(true);
    watch_ = loop_.watch(xcb_get_file_descriptor(connection_), POLLIN, [this](short) { readEvents(); });
    if (const xcb_window_t window = shownMenuWindow(); window != XCB_NONE) found(window);
    if (looking()) readEvents();
    return true;
}

void MenuWindowWatch::stop() {
    if (watch_ == 0) return;
    loop_.unwatch(watch_);
    watch_ = 0;
    window_ = XCB_NONE;
    shown_ = nullptr;
    gone_ = nullptr;
    if (xcb_connection_has_error(connection_) == 0) selectRootEvents(false);
}

void MenuWindowWatch::selectRootEvents(bool on) {
    const uint32_t events = on ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY : XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection_);
}

void MenuWindowWatch::readEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && window_ == XCB_NONE) {
            const auto& map = *reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (map.override_redirect != 0 && isMenuWindow(map.window, true)) found(map.window);
        } else if (type == XCB_UNMAP_NOTIFY && window_ != XCB_NONE &&
                   reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == window_) {
            lost();
        } else if (type == XCB_DESTROY_NOTIFY && window_ != XCB_NONE &&
                   reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == window_) {
            lost();
        }
        free(event);
        if (!looking()) {
            // Stopped meanwhile: what is still queued concerns no one.
            while (xcb_generic_event_t* rest = xcb_poll_for_event(connection_)) free(rest);
            return;
        }
    }
    // A lost connection stays readable: nothing will tell of the window again.
    if (xcb_connection_has_error(connection_) != 0) lost();
}

// Another process's window typed as a menu. One without a type counts only
// when it comes while the watch looks: a desktop keeps windows of its own up
// all along (a compositing shell's stage, its guard window), which would
// otherwise pass for a menu shown for ever.
bool MenuWindowWatch::isMenuWindow(xcb_window_t window, bool untypedCounts) {
    auto* type = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, windowType_, XCB_ATOM_ATOM, 0, 8), nullptr);
    auto* pid = xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, pid_, XCB_ATOM_CARDINAL, 0, 1),
                                       nullptr);
    bool menu = untypedCounts;
    if (type != nullptr && type->format == 32 && xcb_get_property_value_length(type) >= 4) {
        const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(type));
        const int count = xcb_get_property_value_length(type) / 4;
        menu = false;
        for (int i = 0; i < count; ++i) menu = menu || types[i] == popupMenu_ || types[i] == dropdownMenu_;
    }
    if (pid != nullptr && pid->format == 32 && xcb_get_property_value_length(pid) >= 4) {
        const uint32_t owner = *static_cast<const uint32_t*>(xcb_get_property_value(pid));
        menu = menu && owner != static_cast<uint32_t>(getpid());
    }
    free(type);
    free(pid);
    return menu;
}

xcb_window_t MenuWindowWatch::shownMenuWindow() {
    auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
    if (tree == nullptr) return XCB_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    xcb_window_t menu = XCB_NONE;
    // The children come bottom first.
    for (int i = count - 1; i >= 0 && i >= count - kTopmostLooked && menu == XCB_NONE; --i) {
        auto* attributes =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
        const bool candidate = attributes != nullptr && attributes->override_redirect != 0 &&
                               attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        if (candidate && isMenuWindow(children[i], false)) menu = children[i];
    }
    free(tree);
    return menu;
}

void MenuWindowWatch::found(xcb_window_t window) {
    window_ = window;
    if (shown_) shown_();
}

void MenuWindowWatch::lost() {
    auto gone = std::move(gone_);
    stop();
    if (gone) gone();
}

std::optional<std::pair<int, int>> MenuWindowWatch::pointer() {
    if (!connect()) return std::nullopt;
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
    if (reply == nullptr) return std::nullopt;
    const std::pair<int, int> at{reply->root_x, reply->root_y};
    free(reply);
    return at;
}

}  // namespace platform::host::panel
