/*
 * Reads GNOME's key bindings and its overview key from GSettings and hands the binder the
 * shortcuts the desktop keeps for itself. followGnomeKeptShortcuts opens each installed schema,
 * reads them all once, and returns the GnomeSettings object that holds them open. A "changed"
 * signal from any schema makes tell read every opened schema again and pass the whole set to the
 * binder, so the following lasts only as long as the returned pointer. The log line is written
 * only when the Super state differs from the last reading.
 */
#include "platform/host/hotkeys/GnomeKeptShortcuts.h"

#include <gio/gio.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/host/WaylandSession.h"
#include "platform/host/hotkeys/GnomeKeyBindings.h"
#include "platform/ui/HotkeyBinder.h"

namespace platform::host {

namespace {

// The overview schema is opened like the binding schemas but flagged, so that only its overlay key
// is read and its other string keys are never taken as bindings.
constexpr const char* kOverviewSchema = "org.gnome.mutter";
constexpr const char* kOverlayKey = "overlay-key";

// The schemas of every binding GNOME takes for itself; the Wayland
// compositor's own (switching virtual terminals) only in a Wayland session.
std::vector<const char*> bindingSchemas() {
    std::vector<const char*> schemas{"org.gnome.desktop.wm.keybindings", "org.gnome.mutter.keybindings",
                                     "org.gnome.shell.keybindings", "org.gnome.settings-daemon.plugins.media-keys"};
    if (waylandSession()) schemas.push_back("org.gnome.mutter.wayland.keybindings");
    return schemas;
}

class GnomeSettings {
public:
    GnomeSettings(ui::HotkeyBinder& binder, Log& log) : binder_(binder), log_(log) {}
    // The handler is disconnected before the references are dropped, so no later change can call
    // tell on an object being destroyed.
    ~GnomeSettings() {
        for (const Opened& opened : opened_) {
            g_signal_handler_disconnect(opened.settings, opened.handler);
            g_object_unref(opened.settings);
            g_settings_schema_unref(opened.schema);
        }
    }
    GnomeSettings(const GnomeSettings&) = delete;
    GnomeSettings& operator=(const GnomeSettings&) = delete;

    // False where the schema is not installed (opening settings without one ends the process).
    bool open(const char* id) {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        GSettingsSchema* schema = source != nullptr ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
        if (schema == nullptr) return false;
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        // The handler holds a raw pointer to this object, which is why it is neither copied nor
        // moved and lives in the shared pointer handed out.
        const gulong handler = g_signal_connect_swapped(settings, "changed", G_CALLBACK(+[](GnomeSettings* self) {
                                                            self->tell();
                                                        }),
                                                        this);
        opened_.push_back({schema, settings, handler, g_str_equal(id, kOverviewSchema) != FALSE});
        return true;
    }

    // Reads every key: GSettings tells of a key's change only once it was read.
    void tell() {
        GnomeKeyReading reading;
        for (const Opened& opened : opened_) {
            // String keys are single bindings and string-array keys are lists of them; keys of any
            // other type are skipped, as is every overview-schema key but the overlay key.
            gchar** keys = g_settings_schema_list_keys(opened.schema);
            for (gchar** key = keys; key != nullptr && *key != nullptr; ++key) {
                GSettingsSchemaKey* described = g_settings_schema_get_key(opened.schema, *key);
                const GVariantType* type = g_settings_schema_key_get_value_type(described);
                GVariant* value = g_settings_get_value(opened.settings, *key);
                if (g_variant_type_equal(type, G_VARIANT_TYPE_STRING)) {
                    const std::string text = g_variant_get_string(value, nullptr);
                    if (opened.overview && g_str_equal(*key, kOverlayKey)) {
                        reading.overlayKey = text;
                    } else if (!opened.overview) {
                        reading.bindings.push_back(text);
                    }
                } else if (g_variant_type_equal(type, G_VARIANT_TYPE_STRING_ARRAY) && !opened.overview) {
                    // The strings belong to the variant, so only the array is freed here, before
                    // the variant itself is released.
                    const gchar** texts = g_variant_get_strv(value, nullptr);
                    for (const gchar** text = texts; text != nullptr && *text != nullptr; ++text) {
                        reading.bindings.emplace_back(*text);
                    }
                    g_free(texts);
                }
                g_variant_unref(value);
                g_settings_schema_key_unref(described);
            }
            g_strfreev(keys);
        }
        auto kept = gnomeKeptShortcuts(reading);
        // A nonzero everyShortcutWith means the overlay key is Super; this flag starts false, so
        // the first reading is logged only when Super is kept.
        const bool superKept = kept.everyShortcutWith != 0;
        if (superKept != superKept_) {
            log_.write(superKept ? "GNOME opens its overview with the Super key: it keeps every shortcut with Super for itself"
                                 : "GNOME's overview key is not Super: shortcuts with Super reach Korvane unless GNOME binds them");
            superKept_ = superKept;
        }
        // The binder gets the full set on each change, not just what changed.
        binder_.keepForDesktop(std::move(kept));
    }

private:
    struct Opened {
        GSettingsSchema* schema;
        GSettings* settings;
        gulong handler;
        bool overview;  // the schema of the overlay key, whose other keys are no bindings
    };
    ui::HotkeyBinder& binder_;
    Log& log_;
    std::vector<Opened> opened_;
    bool superKept_ = false;
};

}  // namespace

std::shared_ptr<void> followGnomeKeptShortcuts(ui::HotkeyBinder& binder, Log& log) {
    auto settings = std::make_shared<GnomeSettings>(binder, log);
    bool any = settings->open(kOverviewSchema);
    // open comes first in the expression, so every schema is opened even after one has succeeded.
    for (const char* schema : bindingSchemas()) any = settings->open(schema) || any;
    if (!any) return nullptr;
    settings->tell();
    return settings;
}

}  // namespace platform::host
