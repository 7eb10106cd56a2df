/*
 * Reads one setting from the X settings manager and follows it. start opens a private xcb
 * connection, finds the screen's root window and the selection, settings and MANAGER atoms,
 * listens for structure events on the root, and hands the connection's descriptor to the run loop.
 * On each wakeup, readEvents drains the queued events. If any event touches the current manager's
 * settings, the manager's going away, or a new manager's announcement, readTheme looks up the
 * selection owner, subscribes to that window, fetches the blob and parses it with xsettingsText.
 * Only a reading that differs from the last one is posted to the loop, and the shared alive flag
 * drops posts that are still queued when the watch is destroyed.
 */
#include "platform/host/appearance/XSettingsTheme.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/foundation/RunLoop.h"

namespace platform::host {

namespace {

// Type bytes of a setting: a whole number carries a 4-byte value, text a 4-byte length and padded
// bytes, and a colour 8 bytes.
constexpr uint8_t kWholeNumber = 0;
constexpr uint8_t kText = 1;
constexpr uint8_t kColour = 2;
// The blob's first byte; any other value means least significant byte first.
constexpr uint8_t kMostSignificantFirst = 1;
// More than any settings blob holds (in 32-bit units).
constexpr uint32_t kLongestBlob = 1 << 16;

// Rounds up to a multiple of 4, as the blob pads its text: 5 becomes 8, 8 stays 8.
size_t padded(size_t length) { return (length + 3) & ~size_t{3}; }

// Reads the blob's numbers in its own byte order, and knows when it ran out.
class BlobReader {
public:
    explicit BlobReader(std::span<const uint8_t> blob) : blob_(blob) {
        mostSignificantFirst_ = !blob.empty() && blob[0] == kMostSignificantFirst;
    }
    bool skip(size_t bytes) {
        // at_ only ever advances within the blob, so this subtraction cannot wrap.
        if (blob_.size() - at_ < bytes) return false;
        at_ += bytes;
        return true;
    }
    // Builds the value from most to least significant byte, taking the bytes in reverse order when
    // the blob is least-significant-first: bytes 01 02 read as 0x0201.
    std::optional<uint32_t> number(size_t bytes) {
        if (blob_.size() - at_ < bytes) return std::nullopt;
        uint32_t value = 0;
        for (size_t i = 0; i < bytes; ++i) {
            const uint32_t byte = blob_[at_ + (mostSignificantFirst_ ? i : bytes - 1 - i)];
            value = value << 8 | byte;
        }
        at_ += bytes;
        return value;
    }
    // The view is checked against the padded length and consumes the padding too, but it covers
    // only `length` bytes; it points into the blob, so it lives only as long as the blob does.
    std::optional<std::string_view> text(size_t length) {
        if (blob_.size() - at_ < padded(length)) return std::nullopt;
        const std::string_view text(reinterpret_cast<const char*>(blob_.data() + at_), length);
        at_ += padded(length);
        return text;
    }

private:
    std::span<const uint8_t> blob_;
    size_t at_ = 0;
    bool mostSignificantFirst_ = false;
};

// Creates the atom if the server does not know it yet (only_if_exists is 0); XCB_NONE when no
// reply comes.
xcb_atom_t atom(xcb_connection_t* connection, const std::string& name) {
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_NONE);
    free(reply);
    return found;
}

}  // namespace

// Reads the settings in blob order and returns at the first name that matches; a truncated field
// anywhere before that gives nothing.
std::optional<std::string> xsettingsText(std::span<const uint8_t> blob, std::string_view name) {
    BlobReader read(blob);
    // Byte order and three unused bytes, the serial, the number of settings.
    if (!read.skip(4) || !read.number(4)) return std::nullopt;
    const auto count = read.number(4);
    if (!count) return std::nullopt;
    for (uint32_t i = 0; i < *count; ++i) {
        const auto type = read.number(1);
        // One unused byte separates the type from the name length.
        const auto nameLength = read.skip(1) ? read.number(2) : std::nullopt;
        const auto settingName = nameLength ? read.text(*nameLength) : std::nullopt;
        // The trailing number is the setting's own serial, which is read and not used.
        if (!type || !settingName || !read.number(4)) return std::nullopt;
        if (*type == kText) {
            const auto length = read.number(4);
            const auto value = length ? read.text(*length) : std::nullopt;
            if (!value) return std::nullopt;
            if (*settingName == name) return std::string(*value);
        } else if (*type == kWholeNumber) {
            const auto value = read.number(4);
            if (!value) return std::nullopt;
            // The 32 bits are read as signed, so 0xFFFFFFFF becomes "-1".
            if (*settingName == name) return std::to_string(static_cast<int32_t>(*value));
        } else if (!read.skip(*type == kColour ? 8 : 4)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::unique_ptr<XSettingsThemeWatch> XSettingsThemeWatch::start(const char* display, RunLoop& loop, std::string setting,
                                                                Report report) {
    int screenNumber = 0;
    // xcb_connect gives a connection object even on failure, so that object must still be
    // disconnected.
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<XSettingsThemeWatch> watch(new XSettingsThemeWatch(connection, loop, std::move(setting), std::move(report)));
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the screen that the display name chose, stopping early when there are fewer
    // screens.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    watch->root_ = screens.data->root;
    // Screen 0 gives "_XSETTINGS_S0"; the owner of this selection is the manager.
    watch->selection_ = atom(connection, "_XSETTINGS_S" + std::to_string(screenNumber));
    watch->settings_ = atom(connection, "_XSETTINGS_SETTINGS");
    watch->manager_ = atom(connection, "MANAGER");
    // A new manager announces itself to the root window's structure listeners.
    const uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, watch->root_, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(connection);
    XSettingsThemeWatch* raw = watch.get();
    // The raw pointer is safe to hold because the destructor unwatches the descriptor before the
    // object goes away.
    watch->watch_ = loop.watch(xcb_get_file_descriptor(connection), POLLIN, [raw](short) { raw->readEvents(); });
    // reported_ is still empty here, so this call always reads the theme once.
    watch->readEvents();  // the first reading
    return watch;
}

XSettingsThemeWatch::~XSettingsThemeWatch() {
    *alive_ = false;
    loop_.unwatch(watch_);
    xcb_disconnect(connection_);
}

void XSettingsThemeWatch::readEvents() {
    // Reading the theme may queue more events, which would not wake the poll.
    for (;;) {
        // Before the first report, a reading is forced even when no event came.
        bool settingsChanged = !reported_.has_value();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            settingsChanged = concernsSettings(*event) || settingsChanged;
            free(event);
        }
        // A broken connection keeps polling readable forever, so it stops being watched, and the
        // last reading stays as it is.
        if (xcb_connection_has_error(connection_) != 0) {
            loop_.unwatch(watch_);  // a lost connection stays readable
            return;
        }
        if (!settingsChanged) return;
        // Loops back to drain what this round trip may have queued.
        readTheme();
    }
}

bool XSettingsThemeWatch::concernsSettings(const xcb_generic_event_t& event) const {
    // The 0x7f mask clears the bit set on events that were sent by a client, so MANAGER messages
    // sent that way still match.
    switch (event.response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return property.window == owner_ && property.atom == settings_;
        }
        case XCB_DESTROY_NOTIFY:
            return reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == owner_;
        case XCB_CLIENT_MESSAGE: {
            const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
            return message.type == manager_ && message.data.data32[1] == selection_;
        }
        default:
            return false;
    }
}

void XSettingsThemeWatch::readTheme() {
    // Asked on every change, because the manager may have gone or been replaced since the last
    // reading.
    auto* owner = xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_), nullptr);
    const xcb_window_t manager = owner != nullptr ? owner->owner : static_cast<xcb_window_t>(XCB_NONE);
    free(owner);
    // Subscribes only when the owner is new; XCB_NONE means there is no manager, and that reads as
    // no setting.
    if (manager != owner_ && manager != XCB_NONE) {
        // Its settings changing, and its going away.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, manager, XCB_CW_EVENT_MASK, &events);
    }
    owner_ = manager;
    std::optional<std::string> theme;
    if (manager != XCB_NONE) {
        auto* blob = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, manager, settings_, settings_, 0, kLongestBlob), nullptr);
        // Only an 8-bit-format property is parsed; anything else reads as no setting.
        if (blob != nullptr && blob->format == 8) {
            const auto* bytes = static_cast<const uint8_t*>(xcb_get_property_value(blob));
            theme = xsettingsText({bytes, static_cast<size_t>(xcb_get_property_value_length(blob))}, setting_);
        }
        free(blob);
    }
    // The first reading is always told, also when there is none.
    if (reported_.has_value() && *reported_ == theme) return;
    reported_ = theme;
    // The closure holds copies of the report and the alive flag, so it can run after the watch is
    // gone without touching it.
    loop_.post([report = report_, alive = alive_, theme] {
        if (*alive) report(theme);
    });
}

}  // namespace platform::host
