// The shell's top bar by the colour its style sheets give it: the session
// mode's default sheet (from the mode's theme resource), the high-contrast
// one, a user theme's; each followed as the shell or the settings say it
// changed.

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/host/panel/PanelLookSource.h"
#include "tests/platform/host/ScopedVariable.h"
#include "tests/platform/host/desktop/HostOnBuses.h"

namespace {

namespace fs = std::filesystem;
using platform::host::panel::PanelLookSource;
using platform::ui::Appearance;

// The extension's UUID serves as its folder name, as the argument to the mock shell's extension
// calls, and as the arg0 that the match rule must filter on.
constexpr const char* kUserTheme = "user-theme@gnome-shell-extensions.gcampax.github.com";

// A shell's files: its theme resource and GNOME Classic's (each built from
// its sheets), Classic's mode file, the user-theme extension with its
// settings' schema, and a few user themes.
class ShellFiles {
public:
    // Builds a fake shell tree in a temporary folder: two compiled theme resources, the Classic
    // mode file, three user themes and the extension's compiled schema. The panel colours are
    // chosen so that each sheet gives a different logged colour and look.
    ShellFiles() {
        const fs::path shell = system() / "gnome-shell";
        // The stock sheet: a black bar, see-through only in the overview.
        resource(shell / "gnome-shell-theme.gresource",
                 {{"gnome-shell.css", "#panel { background-color: #000; font-weight: bold; }\n"
                                      "#panel:overview { background-color: transparent; }\n"
                                      "#panel .panel-button { color: #f2f2f2; }\n"},
                  {"gnome-shell-high-contrast.css", "@import url(\"gnome-shell.css\");\n"
                                                    "/* a white bar */ #panel { background-color: #ffffff; }\n"}});
        resource(shell / "gnome-classic-theme.gresource",
                 {{"gnome-classic.css", "#panel, .other { background-color: #f6f5f4; }\n"}});
        // The Classic mode file names both the sheet and the resource to load it from. It keeps
        // "user" as its parent mode.
        root_.write("usr/share/gnome-shell/modes/classic.json",
                    "{\n  \"parentMode\": \"user\",\n  \"stylesheetName\": \"gnome-classic.css\",\n"
                    "  \"themeResourceName\": \"gnome-classic-theme.gresource\"\n}\n");
        root_.write("home/.themes/Daylight/gnome-shell/gnome-shell.css",
                    "@import url(\"resource:///org/gnome/shell/theme/gnome-shell.css\");\n#panel { background: #eeeeec; }\n");
        root_.write("home/.themes/Nightfall/gnome-shell/gnome-shell.css",
                    "#panel { background-color: rgba(20, 20, 20, 0.9); }\n");
        root_.write("home/.themes/Glass/gnome-shell/gnome-shell.css", "#panel { background-color: transparent; }\n");
        root_.write(extension() + "/schemas/user-theme.gschema.xml",
                    "<schemalist><schema id=\"org.gnome.shell.extensions.user-theme\" "
                    "path=\"/org/gnome/shell/extensions/user-theme/\">"
                    "<key name=\"name\" type=\"s\"><default>\"\"</default></key></schema></schemalist>\n");
        // glib-compile-schemas writes its compiled file into this folder, which is where
        // userThemeSettings reads the schema from.
        const std::string schemas = extension() + "/schemas";
        compiled_ = std::system(("glib-compile-schemas '" + schemas + "'").c_str()) == 0;
    }
    bool ready() const { return compiled_; }
    fs::path system() const { return root_.path() / "usr/share"; }
    std::string extension() const { return (system() / "gnome-shell/extensions" / kUserTheme).string(); }
    // The Desktop is built by position, so its fields must keep this order. Home's share folder
    // comes before the system's, and the last field is the folder where Daylight, Nightfall and
    // Glass live.
    PanelLookSource::Desktop desktop(platform::host::dbus::BusConnections* bus) const {
        return {{}, {root_.path() / "home/.local/share", system()}, "GNOME", nullptr, nullptr, bus,
                {root_.path() / "home/.themes"}};
    }

private:
    void resource(const fs::path& file, std::initializer_list<std::pair<const char*, const char*>> sheets) {
        const std::string sources = (root_.path() / "sources").string();
        std::string xml = "<gresources><gresource prefix=\"/org/gnome/shell/theme\">";
        for (const auto& [name, text] : sheets) {
            root_.write(std::string("sources/") + name, text);
            xml += std::string("<file>") + name + "</file>";
        }
        root_.write("sources/theme.gresource.xml", xml + "</gresource></gresources>\n");
        fs::create_directories(file.parent_path());
        compiled_ = compiled_ && std::system(("glib-compile-resources --sourcedir='" + sources + "' --target='" +
                                              file.string() + "' '" + sources + "/theme.gresource.xml'")
                                                 .c_str()) == 0;
    }

    TemporaryFolder root_;
    bool compiled_ = true;
};

// The user theme's settings, as the extension's schema holds them.
GSettings* userThemeSettings(const std::string& extension) {
    // The extension's folder is layered over the default schema source without being trusted. The
    // non-recursive lookup finds only the extension's own schema.
    GSettingsSchemaSource* source = g_settings_schema_source_new_from_directory(
        (extension + "/schemas").c_str(), g_settings_schema_source_get_default(), FALSE, nullptr);
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.shell.extensions.user-theme", FALSE);
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    // Once the settings object exists, the schema and source references are released. The caller
    // owns the returned GSettings and must unref it.
    g_settings_schema_unref(schema);
    g_settings_schema_source_unref(source);
    return settings;
}

TEST(ShellTopBarLookTest, TheTopBarIsReadFromTheSheetsTheShellLoadsAndFollowed) {
    // The memory backend keeps every settings write inside this process.
    ScopedVariable memory("GSETTINGS_BACKEND", "memory");
    ShellFiles files;
    ASSERT_TRUE(files.ready()) << "glib-compile-resources and glib-compile-schemas are installed by the set-up script";
    HostOnBuses host({"gnome-shell"}, HostOnBuses::With::InterfaceServices);
    ASSERT_TRUE(host.buses.ready() && host.bus);
    GSettings* a11y = g_settings_new("org.gnome.desktop.a11y.interface");
    GSettings* userTheme = userThemeSettings(files.extension());
    g_settings_set_boolean(a11y, "high-contrast", FALSE);

    PanelLookSource source(*host.platform.runLoop, *host.platform.log, files.desktop(host.bus.get()));
    // Each check first drains the GLib default context so that settings change signals are
    // dispatched. Only then does it compare the look, and the log shows which sheet produced it.
    const auto lookIs = [&](Appearance look, const char* said) {
        return host.runUntil([&] {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            return source.lookFor("gnome-shell") == look && host.platform.log->contains(said);
        });
    };
    // The stock #panel rule, #000, is logged as #000000 and gives Dark. The :overview rule must
    // not count.
    EXPECT_TRUE(lookIs(Appearance::Dark, "drawn in #000000 (session mode \"user\")")) << "the stock sheet";
    g_settings_set_boolean(a11y, "high-contrast", TRUE);
    EXPECT_TRUE(lookIs(Appearance::Light, "drawn in #ffffff (session mode \"user\", high contrast)"));
    g_settings_set_boolean(a11y, "high-contrast", FALSE);
    EXPECT_TRUE(lookIs(Appearance::Dark, "drawn in #000000"));

    // A user theme: named while the extension does not run, then loaded as it starts.
    g_settings_set_string(userTheme, "name", "Daylight");
    // The theme was named while the extension was not running, so the look changes only when the
    // mock shell reports a new state for this extension.
    ASSERT_EQ(host.run("shell_extension('" + std::string(kUserTheme) + "', 1, '" + files.extension() + "')"), "OK None");
    EXPECT_TRUE(lookIs(Appearance::Light, "drawn in #eeeeec (session mode \"user\", user theme \"Daylight\")"));
    g_settings_set_string(userTheme, "name", "Nightfall");
    // rgba(20, 20, 20, 0.9) is logged as #141414 because 20 is 0x14, and it gives Dark.
    EXPECT_TRUE(lookIs(Appearance::Dark, "drawn in #141414"));
    g_settings_set_string(userTheme, "name", "Glass");
    // A transparent panel is logged as see-through over black at 0% and counts as Dark.
    EXPECT_TRUE(lookIs(Appearance::Dark, "is see-through (#000000 at 0%)"));
    g_settings_set_string(userTheme, "name", "Daylight");
    EXPECT_TRUE(lookIs(Appearance::Light, "user theme \"Daylight\""));
    ASSERT_EQ(host.run("shell_extension('" + std::string(kUserTheme) + "', 2, '" + files.extension() + "')"), "OK None");
    EXPECT_TRUE(lookIs(Appearance::Dark, "drawn in #000000")) << "the extension switched off";

    // GNOME Classic: the shell started again in its mode.
    ASSERT_EQ(host.run("shell_restart('classic')"), "OK None");
    // After the restart the shell is in Classic mode, so the mode file's sheet and resource are
    // used. The selector list "#panel, .other" must still match the panel.
    EXPECT_TRUE(lookIs(Appearance::Light, "drawn in #f6f5f4 (session mode \"classic\")"));

    // Only the shell's word on this one extension wakes the program.
    EXPECT_EQ(host.run("(lambda rules: len(rules) == 1 and \"sender='org.gnome.Shell'\" in rules[0] and "
                       "\"arg0='" + std::string(kUserTheme) + "'\" in rules[0])([r for r in process_match_rules(" +
                       std::to_string(getpid()) + ") if 'ExtensionStateChanged' in r])"),
              "OK True");
    g_object_unref(userTheme);
    g_object_unref(a11y);
}

}  // namespace
