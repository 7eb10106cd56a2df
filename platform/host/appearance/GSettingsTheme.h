#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::host {

// The desktop's interface settings in GSettings ("org.gnome.desktop.interface"):
// the colour scheme ("default", "prefer-dark", "prefer-light") and the
// toolkit theme's name. Read on the main thread; a change is reported from
// GLib's default main context (which the desktop front end runs).
class GSettingsTheme {
public:
    struct Reading {
        std::optional<std::string> colorScheme;  // absent from older desktops
        std::optional<std::string> gtkTheme;
    };
    using Changed = std::function<void()>;

    // Nothing where the settings' schema is not installed.
    static std::unique_ptr<GSettingsTheme> open(Changed changed);
    ~GSettingsTheme();
    GSettingsTheme(const GSettingsTheme&) = delete;
    GSettingsTheme& operator=(const GSettingsTheme&) = delete;

    Reading read() const;

private:
    struct Settings;
    explicit GSettingsTheme(std::unique_ptr<Settings> settings);
    std::unique_ptr<Settings> settings_;
};

}  // namespace platform::host
