/*
 * Keeps track of whether the shell's top bar looks dark or light and reports when that changes.
 * Each reread raises a generation number, asks the shell over the session bus for its mode and
 * then for the user-theme extension's state, opens that extension's settings for the theme name,
 * and starts a worker thread that reads the sheets with readTopBar. The result is posted back to
 * the run loop and applied in finish only while its generation is still current. Callbacks hold a
 * weak pointer made from self_, so none acts on an object already gone, and a newer reread makes
 * older ones return early. Without a bus the mode is taken as "user" with no user theme.
 */
#include "platform/host/panel/ShellTopBar.h"

#include <gio/gio.h>
#include <systemd/sd-bus.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/appearance/GtkThemeLook.h"
#include "platform/host/dbus/BusConnections.h"
#include "platform/host/dbus/NameReturnWatch.h"
#include "platform/host/dbus/PropertyReads.h"

namespace platform::host::panel {

namespace {

constexpr const char* kShell = "org.gnome.Shell";
constexpr const char* kShellPath = "/org/gnome/Shell";
constexpr const char* kExtensions = "org.gnome.Shell.Extensions";
constexpr const char* kUserTheme = "user-theme@gnome-shell-extensions.gcampax.github.com";
constexpr const char* kUserThemeSchema = "org.gnome.shell.extensions.user-theme";
constexpr const char* kInterfaceA11y = "org.gnome.desktop.a11y.interface";
constexpr const char* kHighContrast = "high-contrast";
constexpr const char* kThemeName = "name";
constexpr double kEnabled = 1;  // an extension's state while the shell runs it
// Below this the top bar is mostly see-through.
constexpr double kOpaqueEnough = 0.5;

// The extension as the shell runs it: its folder where it runs, nothing otherwise.
std::optional<std::string> runningExtensionPath(const dbus::Reply& reply) {
    // The reply is an a{sv} dictionary: "state" is read as a double and "path" as a string, and
    // every other value is skipped. The path is returned only while the state equals kEnabled;
    // with no "path" entry it is empty.
    sd_bus_message* message = reply ? reply.message.get() : nullptr;
    if (message == nullptr || sd_bus_message_enter_container(message, SD_BUS_TYPE_ARRAY, "{sv}") <= 0) return std::nullopt;
    std::optional<double> state;
    std::string path;
    while (sd_bus_message_enter_container(message, SD_BUS_TYPE_DICT_ENTRY, "sv") > 0) {
        const char* key = nullptr;
        // A key that cannot be read ends the walk, and the state read so far decides.
        if (sd_bus_message_read_basic(message, SD_BUS_TYPE_STRING, &key) < 0 || key == nullptr) break;
        if (std::strcmp(key, "state") == 0 && sd_bus_message_enter_container(message, SD_BUS_TYPE_VARIANT, "d") > 0) {
            double value = 0;
            if (sd_bus_message_read_basic(message, SD_BUS_TYPE_DOUBLE, &value) >= 0) state = value;
            sd_bus_message_exit_container(message);
        } else if (std::strcmp(key, "path") == 0 &&
                   sd_bus_message_enter_container(message, SD_BUS_TYPE_VARIANT, "s") > 0) {
            const char* value = nullptr;
            if (sd_bus_message_read_basic(message, SD_BUS_TYPE_STRING, &value) >= 0 && value != nullptr) path = value;
            sd_bus_message_exit_container(message);
        } else {
            // Skipping the value keeps the next dictionary entry aligned.
            sd_bus_message_skip(message, "v");
        }
        sd_bus_message_exit_container(message);
    }
    // No state at all compares unequal too, so it gives nothing.
    if (state != kEnabled) return std::nullopt;
    return path;
}

// Holds one settings object and its change handler; reset disconnects before unreferencing so no
// signal reaches a destroyed Settings, and it does nothing when already empty.
struct SignalledSettings {
    GSettings* settings = nullptr;
    gulong handler = 0;
    void reset() {
        if (settings == nullptr) return;
        g_signal_handler_disconnect(settings, handler);
        g_object_unref(settings);
        settings = nullptr;
    }
};

}  // namespace

// The high-contrast setting, and the user theme's name in the settings of
// the extension that runs (its schema installed with the extension, or with
// the system's): each change read again.
struct ShellTopBar::Settings {
    SignalledSettings a11y;
    SignalledSettings userTheme;
    std::string userThemePath;  // the extension whose settings are open
    std::function<void()> changed;

    // The handlers carry this as their data, so they are disconnected before the object goes.
    ~Settings() {
        a11y.reset();
        userTheme.reset();
    }

    // The lookup also searches the source's parents. Settings open only for a schema with a fixed
    // path holding the key; otherwise the slot stays empty and reads fall back to false or an
    // empty theme.
    void open(SignalledSettings& into, GSettingsSchemaSource* source, const char* schemaName, const char* key) {
        GSettingsSchema* schema = source != nullptr ? g_settings_schema_source_lookup(source, schemaName, TRUE) : nullptr;
        // Opening settings without a schema, or a relocatable schema without a path, ends the process.
        if (schema == nullptr) return;
        if (g_settings_schema_get_path(schema) != nullptr && g_settings_schema_has_key(schema, key)) {
            into.settings = g_settings_new_full(schema, nullptr, nullptr);
            const std::string signal = std::string("changed::") + key;
            into.handler = g_signal_connect_swapped(into.settings, signal.c_str(),
                                                    G_CALLBACK(+[](Settings* held) { held->changed(); }), this);
        }
        g_settings_schema_unref(schema);
    }

    void openA11y() { open(a11y, g_settings_schema_source_get_default(), kInterfaceA11y, kHighContrast); }

    bool highContrast() const { return a11y.settings != nullptr && g_settings_get_boolean(a11y.settings, kHighContrast); }

    // The theme the extension at that folder loads; empty where it does not run.
    std::string userThemeOf(const std::optional<std::string>& extensionPath) {
        // With no extension running, its settings are closed so theme changes no longer start
        // rereads.
        if (!extensionPath) {
            userTheme.reset();
            userThemePath.clear();
            return {};
        }
        // The open settings and their handler are kept while the extension's folder stays the
        // same.
        if (userTheme.settings == nullptr || userThemePath != *extensionPath) {
            userTheme.reset();
            userThemePath = *extensionPath;
            GSettingsSchemaSource* source = g_settings_schema_source_get_default();
            const std::string schemas = *extensionPath + "/schemas";
            // The extension's own schemas take the default source as parent; with an empty path,
            // or no such folder, the default source alone is used.
            GSettingsSchemaSource* own =
                extensionPath->empty() ? nullptr
                                       : g_settings_schema_source_new_from_directory(schemas.c_str(), source, FALSE, nullptr);
            open(userTheme, own != nullptr ? own : source, kUserThemeSchema, kThemeName);
            if (own != nullptr) g_settings_schema_source_unref(own);
        }
        if (userTheme.settings == nullptr) return {};
        // The string is newly allocated and freed with g_free after being copied.
        gchar* name = g_settings_get_string(userTheme.settings, kThemeName);
        std::string theme = name != nullptr ? name : "";
        g_free(name);
        return theme;
    }
};

ShellTopBar::ShellTopBar(RunLoop& loop, Log& log, dbus::BusConnections* bus, ShellFolders folders, Changed changed)
    : loop_(loop), log_(log), bus_(bus), folders_(std::move(folders)), changed_(std::move(changed)),
      settings_(std::make_unique<Settings>()) {
    // The weak pointer lets every callback find out whether the object still exists.
    std::weak_ptr<ShellTopBar*> self = self_;
    const auto again = [self] {
        if (const auto alive = self.lock()) (*alive)->reread();
    };
    settings_->changed = again;
    settings_->openA11y();
    if (bus_ != nullptr) {
        bus_->subscribe(dbus::BusKind::Session, kShell, kShellPath, kExtensions, "ExtensionStateChanged", kUserTheme,
                        [again](sd_bus_message*) { again(); });
        // A shell started again may run in another mode or with other extensions.
        restarts_ = dbus::followNameReturns(*bus_, dbus::BusKind::Session, kShell, [self] {
            if (const auto alive = self.lock()) (*alive)->reread(true);
        });
    }
    // Reads once at construction, so a look is worked out without waiting for a change.
    reread();
}

// Setting the cancel flag lets the worker stop between steps before it is joined.
ShellTopBar::~ShellTopBar() { stopReading(); }

void ShellTopBar::reread(bool shellStarted) {
    // Raising the generation first makes every callback of an earlier reread see a mismatch and
    // return.
    const std::uint64_t generation = ++generation_;
    // Joining blocks until the worker reaches a cancel check.
    stopReading();
    style_.highContrast = settings_->highContrast();
    if (bus_ == nullptr) {
        style_.mode = "user";
        style_.userTheme = settings_->userThemeOf(std::nullopt);
        readSheets(generation);
        return;
    }
    std::weak_ptr<ShellTopBar*> self = self_;
    // Shared so each attempt's answer reaches the final callback.
    auto mode = std::make_shared<std::optional<std::string>>();
    const auto askMode = [bus = bus_, self, generation, mode](std::function<void(bool)> report) {
        bus->send<std::optional<std::string>>(
            dbus::BusKind::Session, dbus::propertyGet(kShell, kShellPath, kShell, "Mode"),
            [](const dbus::Reply& reply) { return reply ? dbus::getReplyText(reply.message.get(), 's') : std::nullopt; },
            [self, generation, mode, report](const std::optional<std::string>& answer) {
                const auto alive = self.lock();
                if (!alive || (*alive)->generation_ != generation) return;
                *mode = answer;
                report(answer.has_value());
            });
    };
    // A shell that has just taken its name may not answer yet: asked a few times then.
    dbus::retakeUntilDone(
        *bus_, self_, askMode,
        [self, generation, mode](bool) {
            const auto alive = self.lock();
            if (!alive || (*alive)->generation_ != generation) return;
            (*alive)->style_.mode = *mode && !(*mode)->empty() ? **mode : "user";
            (*alive)->askExtension(generation);
        },
        shellStarted ? dbus::kRetakeAttempts : 1);
}

void ShellTopBar::askExtension(std::uint64_t generation) {
    std::weak_ptr<ShellTopBar*> self = self_;
    dbus::MethodCall call{kShell, kShellPath, kExtensions, "GetExtensionInfo",
                          [](sd_bus_message* message) { return sd_bus_message_append(message, "s", kUserTheme); }};
    bus_->send<std::optional<std::string>>(
        dbus::BusKind::Session, std::move(call), runningExtensionPath,
        [self, generation](const std::optional<std::string>& extensionPath) {
            const auto alive = self.lock();
            if (!alive || (*alive)->generation_ != generation) return;
            (*alive)->style_.userTheme = (*alive)->settings_->userThemeOf(extensionPath);
            (*alive)->readSheets(generation);
        });
}

// The worker gets copies of style_ and folders_ plus the shared cancel flag, so it touches no
// member; its result is posted to the run loop, and a cancelled reading posts nothing.
void ShellTopBar::readSheets(std::uint64_t generation) {
    stopReading();
    // A fresh flag for each reading, so cancelling an old one never stops the new.
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<ShellTopBar*> self = self_;
    reader_ = std::thread([&loop = loop_, self, generation, style = style_, folders = folders_, cancelled = cancelled_] {
        TopBarReading reading = readTopBar(style, folders, *cancelled);
        if (*cancelled) return;
        loop.post([self, generation, reading = std::move(reading)] {
            const auto alive = self.lock();
            if (!alive || (*alive)->generation_ != generation) return;
            (*alive)->finish(reading);
        });
    });
}

void ShellTopBar::stopReading() {
    if (cancelled_) *cancelled_ = true;
    if (reader_.joinable()) reader_.join();
}

// No colour, or alpha below kOpaqueEnough, leaves the look as nothing; only an opaque enough
// colour goes to lookOfBackground. An alpha of 0.3 is logged as "at 30%". The log is written only
// when its text changes, and changed_ is called only when the look changes, to or from nothing
// included.
void ShellTopBar::finish(const TopBarReading& reading) {
    std::optional<ui::Appearance> look;
    std::string said;
    const std::string style = " (session mode \"" + style_.mode + "\"" + (style_.highContrast ? ", high contrast" : "") +
                              (style_.userTheme.empty() ? "" : ", user theme \"" + style_.userTheme + "\"") + ")";
    if (!reading.colour) {
        said = "The shell's top bar has no colour its style sheets give that can be read" + style +
               (reading.sheets.empty() ? ", no sheet found" : ", read " + reading.sheets) +
               ": it is taken as dark, as the shell draws it by default";
    } else if (reading.colour->a < kOpaqueEnough) {
        said = "The shell's top bar is see-through (" + colourText(*reading.colour) + " at " +
               std::to_string(static_cast<int>(std::lround(reading.colour->a * 100))) + "%)" + style +
               ": what shows behind it is not read, it is taken as dark";
    } else {
        look = lookOfBackground(*reading.colour);
        said = "The shell's top bar is drawn in " + colourText(*reading.colour) + style + ", from " + reading.sheets +
               ": " + (look == ui::Appearance::Dark ? "dark" : "light");
    }
    if (said != said_) log_.write(said);
    said_ = std::move(said);
    if (look == look_) return;
    look_ = look;
    if (changed_) changed_();
}

}  // namespace platform::host::panel
