#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// An X settings manager of the test's own on its own display: it owns the
// screen's settings selection and keeps its settings on its window.
class XSettingsManager {
public:
    // It keeps the one setting of that name (after a number setting): a text,
    // or a whole number given as its decimal text.
    enum class Kind { Text, WholeNumber };
    XSettingsManager(const std::string& display, std::string name, Kind kind = Kind::Text)
        : connection_(xcb_connect(display.c_str(), nullptr)), name_(std::move(name)), kind_(kind) {
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen_->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    ~XSettingsManager() { xcb_disconnect(connection_); }

    // Sets the value, then takes the selection and announces itself, as a
    // manager that starts does.
    void start(const std::string& value) {
        set(value);
        const xcb_atom_t selection = atom("_XSETTINGS_S0");
        xcb_set_selection_owner(connection_, window_, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = screen_->root;
        message.type = atom("MANAGER");
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = selection;
        message.data.data32[2] = window_;
        xcb_send_event(connection_, 0, screen_->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }
    void set(const std::string& value) {
        std::vector<uint8_t> blob{0, 0, 0, 0};
        number(blob, ++serial_);
        number(blob, 2);
        setting(blob, 0, "Net/DoubleClickTime", {});
        number(blob, 400);
        if (kind_ == Kind::WholeNumber) {
            setting(blob, 0, name_, {});
            number(blob, static_cast<uint32_t>(std::stoi(value)));
        } else {
            setting(blob, 1, name_, value);
        }
        const xcb_atom_t settings = atom("_XSETTINGS_SETTINGS");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, settings, settings, 8,
                            static_cast<uint32_t>(blob.size()), blob.data());
        xcb_flush(connection_);
    }
    void quit() {
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }

private:
    static void number(std::vector<uint8_t>& blob, uint32_t value, int bytes = 4) {
        for (int i = 0; i < bytes; ++i) blob.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    static void text(std::vector<uint8_t>& blob, const std::string& text) {
        blob.insert(blob.end(), text.begin(), text.end());
        blob.resize((blob.size() + 3) & ~size_t{3}, 0);
    }
    // A setting's head; a text setting's value too.
    static void setting(std::vector<uint8_t>& blob, uint8_t type, const std::string& name, const std::string& value) {
        blob.push_back(type);
        blob.push_back(0);
        number(blob, static_cast<uint32_t>(name.size()), 2);
        text(blob, name);
        number(blob, 0);
        if (type == 1) {
            number(blob, static_cast<uint32_t>(value.size()));
            text(blob, value);
        }
    }
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : 0;
        free(reply);
        return found;
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    xcb_window_t window_;
    std::string name_;
    Kind kind_;
    uint32_t serial_ = 0;
};
