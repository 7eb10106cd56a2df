/*
 * Opens GNOME's interface settings only where their schema is installed, notes which of the
 * colour-scheme and theme keys it has, and calls the given callback when either key changes;
 * read() then fetches both. The destructor disconnects the change handler before it releases the
 * settings.
 */
#include "platform/host/appearance/GSettingsTheme.h"

#include <gio/gio.h>

namespace platform::host {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kColorScheme = "color-scheme";
constexpr const char* kGtkTheme = "gtk-theme";

}  // namespace

struct GSettingsTheme::Settings {
    GSettings* settings = nullptr;
    bool hasColorScheme = false;
    bool hasGtkTheme = false;
    gulong handler = 0;
    Changed changed;
};

std::unique_ptr<GSettingsTheme> GSettingsTheme::open(Changed changed) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // Looking the schema up first: opening settings without one ends the process.
    GSettingsSchema* schema = source != nullptr ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
    // TRUE also searches the parent sources; no source or no schema gives nothing.
    if (schema == nullptr) return nullptr;
    auto settings = std::make_unique<Settings>();
    // read() skips any key this schema lacks.
    settings->hasColorScheme = g_settings_schema_has_key(schema, kColorScheme);
    settings->hasGtkTheme = g_settings_schema_has_key(schema, kGtkTheme);
    settings->settings = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
    settings->changed = std::move(changed);
    // Swapped, so the handler gets the Settings first and the changed key second.
    settings->handler = g_signal_connect_swapped(
        settings->settings, "changed", G_CALLBACK(+[](Settings* held, const char* key) {
            // Changes to other keys of the schema are ignored.
            if (key != nullptr && (g_str_equal(key, kColorScheme) || g_str_equal(key, kGtkTheme))) held->changed();
        }),
        settings.get());
    return std::unique_ptr<GSettingsTheme>(new GSettingsTheme(std::move(settings)));
}

GSettingsTheme::GSettingsTheme(std::unique_ptr<Settings> settings) : settings_(std::move(settings)) {}

GSettingsTheme::~GSettingsTheme() {
    // Disconnected first, so no change reaches the callback while the object goes.
    g_signal_handler_disconnect(settings_->settings, settings_->handler);
    g_object_unref(settings_->settings);
}

GSettingsTheme::Reading GSettingsTheme::read() const {
    const auto text = [this](bool present, const char* key) -> std::optional<std::string> {
        if (!present) return std::nullopt;
        gchar* value = g_settings_get_string(settings_->settings, key);
        // A null string reads as empty, which still counts as a present value.
        std::string read = value != nullptr ? value : "";
        g_free(value);
        return read;
    };
    return {text(settings_->hasColorScheme, kColorScheme), text(settings_->hasGtkTheme, kGtkTheme)};
}

}  // namespace platform::host
