#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/host/appearance/GtkThemeLook.h"
#include "tests/platform/host/HostFixtures.h"
#include "tests/platform/host/ScopedVariable.h"
#include "tests/platform/host/XvfbDisplay.h"

// GTK themes made for a test: style sheets that draw a window dark or light,
// and a home for GTK to find them in.

inline constexpr const char* kDarkWindow = "window.background { background-color: #202124; color: #e8eaed; }\n";
inline constexpr const char* kLightWindow = "window.background { background-color: #fafafa; color: #202124; }\n";

inline void writeThemeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A home of its own for GTK: its data folder, ~/.themes, a system data
// folder and its settings, named in the environment the reader inherits.
class ThemeHome {
public:
    ThemeHome()
        : home_("HOME", (root_.path() / "home").c_str()),
          dataHome_("XDG_DATA_HOME", (root_.path() / "home/.local/share").c_str()),
          dataDirs_("XDG_DATA_DIRS", (root_.path() / "share").c_str()),
          configHome_("XDG_CONFIG_HOME", (root_.path() / "home/.config").c_str()),
          forced_("GTK_THEME", "Adwaita") {
        std::filesystem::create_directories(root_.path() / "home");
    }
    std::filesystem::path userThemes() const { return root_.path() / "home/.local/share/themes"; }
    std::filesystem::path homeThemes() const { return root_.path() / "home/.themes"; }
    std::filesystem::path systemThemes() const { return root_.path() / "share/themes"; }
    void preferDark(bool dark) const {
        writeThemeFile(root_.path() / "home/.config/gtk-3.0/settings.ini",
                  std::string("[Settings]\ngtk-application-prefer-dark-theme=") + (dark ? "1" : "0") + "\n");
    }

private:
    TemporaryFolder root_;
    ScopedVariable home_, dataHome_, dataDirs_, configHome_;
    // A theme the person forces on applications in their environment is not
    // the desktop's: the reader reads the one asked about.
    ScopedVariable forced_;
};

// The theme reader on the test's display, looking where GTK looks.
inline platform::host::GtkThemeLook::Reader themeReaderOn(const XvfbDisplay& display) {
    return {KORV_THEME_READER, display.name(), platform::host::gtkThemeFolders(platform::files::processEnvironment())};
}
