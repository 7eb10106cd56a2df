#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <xcb/xcb.h>

namespace platform {
class RunLoop;
}

namespace platform::host {

// A text setting of an X settings manager's "_XSETTINGS_SETTINGS" blob (its
// byte order, serial, then each setting's type, name, serial and value), a
// whole number as its decimal text; nothing when the blob is cut short or the
// setting is absent or a colour.
std::optional<std::string> xsettingsText(std::span<const uint8_t> blob, std::string_view name);

// A setting the display's X settings manager gives its toolkits (the theme
// name "Net/ThemeName", the sound theme "Net/SoundThemeName", the scale
// "Gdk/WindowScalingFactor"), as xsettingsText reads it: read at
// start, and again whenever the manager changes its settings, goes, or
// another one takes over. Each new reading (nothing: no manager or no such
// setting) is handed to the main loop. The display is watched by the main
// loop, with a connection of this watch's own.
class XSettingsThemeWatch {
public:
    using Report = std::function<void(const std::optional<std::string>& theme)>;

    // Nothing when the display cannot be opened (nullptr: $DISPLAY).
    static std::unique_ptr<XSettingsThemeWatch> start(const char* display, RunLoop& loop, std::string setting,
                                                      Report report);
    ~XSettingsThemeWatch();
    XSettingsThemeWatch(const XSettingsThemeWatch&) = delete;
    // The setting as last read, before its report reaches the main loop.
    std::optional<std::string> reading() const { return reported_.value_or(std::nullopt); }
    XSettingsThemeWatch& operator=(const XSettingsThemeWatch&) = delete;

private:
    XSettingsThemeWatch(xcb_connection_t* connection, RunLoop& loop, std::string setting, Report report)
        : connection_(connection), loop_(loop), setting_(std::move(setting)), report_(std::move(report)) {}
    // The events that came, and the theme read again when they concern the settings.
    void readEvents();
    bool concernsSettings(const xcb_generic_event_t& event) const;
    void readTheme();

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t selection_ = XCB_NONE;
    xcb_atom_t settings_ = XCB_NONE;
    xcb_atom_t manager_ = XCB_NONE;
    xcb_window_t owner_ = XCB_NONE;
    RunLoop& loop_;
    std::string setting_;
    Report report_;
    std::optional<std::optional<std::string>> reported_;
    // Reports queued for the main loop are dropped once the watch is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    uint64_t watch_ = 0;
};

}  // namespace platform::host
