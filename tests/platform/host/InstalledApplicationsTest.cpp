// Installed applications from the desktop entries of the data folders, read
// by GIO: the names a running program finds its entry by, its icon through
// GTK's icon theme, and the session picker showing each program's own icon.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DataFolders.h"
#include "features/running_apps/RunningApps.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/host/apps/DesktopEntries.h"
#include "platform/host/apps/InstalledApplications.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Workspace.h"
#include "tests/app/AppFixture.h"
#include "tests/platform/host/HostFixtures.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "platform/foundation/Object.h"
#include "platform/ui/RunningApplication.h"
#include "platform/ui/Window.h"

namespace {

using platform::graphics::Color;
using platform::graphics::Image;

constexpr std::uint32_t kRed = 0xffff0000;
constexpr std::uint32_t kGreen = 0xff00ff00;
constexpr std::uint32_t kYellow = 0xffffff00;

// A square picture of one colour, as PNG bytes.
std::string squarePNG(Color colour, double side) {
    const auto image = Image::make({side, side}, [colour, side](platform::graphics::Context& ctx) {
        ctx.setFillColor(colour);
        ctx.fillRect({0, 0, side, side});
        return true;
    });
    const auto bytes = image->encodePNG(1);
    return std::string(bytes.begin(), bytes.end());
}

// The hicolor theme's picture of the editor is blue: the user's theme wins.
// The colour in the middle of an icon as a picker shows it.
std::uint32_t middleOf(const platform::Ref<Image>& icon) {
    const auto pixels = icon ? icon->rasterize(1) : std::nullopt;
    return pixels ? pixels->pixel(16, 16) : 0;
}

// An icon theme's description: its folders (of fixed-size or scalable
// pictures) and the themes it builds on.
std::string themeIndex(const std::string& name, const std::string& inherits, const std::string& folder, int size,
                       const char* type) {
    return "[Icon Theme]\nName=" + name + (inherits.empty() ? "" : "\nInherits=" + inherits) +
           "\nDirectories=" + folder + "\n\n[" + folder + "]\nSize=" + std::to_string(size) +
           "\nMinSize=16\nMaxSize=512\nType=" + type + "\n";
}

// Two data folders as a desktop spreads them: the user's and the system's,
// with entries of several forms and icons of a theme, of the user's theme,
// of a theme that one inherits (scalable) and of the plain picture folder.
// The programs the entries start are installed: an entry of a missing one
// is no application.
class DesktopData {
public:
    DesktopData() {
        for (const char* program : {"example-editor", "old-editor", "konsole"}) {
            folder.write("bin/" + std::string(program), "#!/bin/sh\n");
            std::filesystem::permissions(folder.path() / "bin" / program, std::filesystem::perms::owner_all);
        }
        const std::string bin = (folder.path() / "bin").string();
        // The desktop's default theme; the user's own file names none.
        folder.write("etc/xdg/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name = Papirus\n");
        folder.write("home/.config/gtk-3.0/settings.ini", "[Settings]\ngtk-font-name = Sans 10\n");
        folder.write("user/icons/Papirus/index.theme", themeIndex("Papirus", "breeze,hicolor", "48x48/apps", 48, "Fixed"));
        folder.write("system/icons/breeze/index.theme", themeIndex("Breeze", "", "scalable/apps", 48, "Scalable"));
        folder.write("system/icons/hicolor/index.theme", themeIndex("Hicolor", "", "32x32/apps", 32, "Threshold"));
        folder.write("user/applications/editor.desktop",
                     "[Desktop Entry]\nType=Application\nName=Example Editor\n"
                     "Exec=" + bin + "/example-editor %F\nIcon=example-editor\nStartupWMClass=ExampleEditor\n"
                     "[Desktop Action new-window]\nName=New Window\nExec=other-program\n");
        folder.write("user/icons/Papirus/48x48/apps/example-editor.png", squarePNG({1, 0, 0, 1}, 48));
        folder.write("system/icons/hicolor/32x32/apps/example-editor.png", squarePNG({0, 0, 1, 1}, 32));
        // The editor's helper the menus leave out starts the same program.
        folder.write("system/applications/a-editor-url-handler.desktop",
                     "[Desktop Entry]\nType=Application\nName=Editor URL Handler\nNoDisplay=true\n"
                     "Exec=" + bin + "/example-editor --open-url %u\n");
        // The system's entry of the same id is the user's to replace.
        folder.write("system/applications/editor.desktop",
                     "[Desktop Entry]\nType=Application\nName=Old Editor\nExec=" + bin + "/old-editor\n");
        folder.write("system/applications/org.example.Viewer.desktop",
                     "[Desktop Entry]\nName=Image Viewer\nType=Application\nExec=env LANG=C \"/usr/lib/viewer/view er\" %u\n"
                     "Icon=viewer\n");
        folder.write("system/pixmaps/viewer.png", squarePNG({0, 1, 0, 1}, 64));
        folder.write("system/applications/kde/konsole.desktop",
                     "[Desktop Entry]\nType=Application\nName=Konsole\nIcon=utilities-terminal\n"
                     "TryExec=" + bin + "/konsole\nExec=" + bin + "/konsole\n");
        folder.write("system/applications/org.example.Player.desktop",
                     "[Desktop Entry]\nType=Application\nName=Player\nExec=env player\nIcon=player\n");
        folder.write("system/icons/breeze/scalable/apps/player.svg",
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                     "<rect width=\"16\" height=\"16\" fill=\"#ffff00\"/></svg>\n");
        folder.write("system/applications/gone.desktop", "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n");
        // A hidden entry of the user's deletes the system's of that id.
        folder.write("user/applications/masked.desktop", "[Desktop Entry]\nType=Application\nName=Masked\nHidden=true\n");
        folder.write("system/applications/masked.desktop", "[Desktop Entry]\nType=Application\nName=Masked\n");
        folder.write("system/applications/missing.desktop",
                     "[Desktop Entry]\nType=Application\nName=Missing\nExec=korvane-test-no-such-program\n");
        folder.write("system/applications/site.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://x\n");
    }
    std::map<std::string, std::string> environment() const {
        return {{"HOME", (folder.path() / "home").string()},
                {"XDG_DATA_HOME", (folder.path() / "user").string()},
                {"XDG_DATA_DIRS", (folder.path() / "system").string()},
                {"XDG_CONFIG_DIRS", (folder.path() / "etc/xdg").string()}};
    }
    platform::files::EnvironmentLookup lookup() const {
        return [values = environment()](std::string_view name) -> std::optional<std::string> {
            const auto found = values.find(std::string(name));
            return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
    }
    std::string entry(const std::string& relative) const { return (folder.path() / relative).string(); }

    TemporaryFolder folder;
};

TEST(InstalledApplicationsTest, EachRunningNameFindsItsEntryAndItsEntrysIcon) {
    const DesktopData data;
    platform::Log log{platform::Log::Sink::Capture};
    platform::NotificationCenter center;
    platform::ui::Workspace workspace{center, log};
    EXPECT_EQ(platform::host::registerInstalledApplications(workspace, data.lookup(), &log), 5u)
        << "hidden entries, links and entries of missing programs are no applications";

    struct Case {
        const char* runningName;
        std::string entry;
        std::uint32_t colour;
    };
    const std::string editor = data.entry("user/applications/editor.desktop");
    const std::string viewer = data.entry("system/applications/org.example.Viewer.desktop");
    for (const Case& c : {Case{"Example Editor", editor, kRed},  // the user's theme before hicolor
                          Case{"ExampleEditor", editor, kRed},   // its window class
                          Case{"example-editor", editor, kRed},  // its executable: the menus' entry before the helper's
                          Case{"Editor URL Handler", data.entry("system/applications/a-editor-url-handler.desktop"), 0},
                          Case{"view er", viewer, kGreen},       // past "env", quotes kept together; a plain picture
                          Case{"Viewer", viewer, kGreen},        // the last part of its id
                          Case{"Player", data.entry("system/applications/org.example.Player.desktop"),
                               kYellow},                         // a scalable icon of an inherited theme
                          Case{"kde-konsole", data.entry("system/applications/kde/konsole.desktop"), 0}}) {
        const auto path = workspace.fullPathForApplication(c.runningName);
        ASSERT_EQ(path, c.entry) << c.runningName;
        EXPECT_EQ(middleOf(workspace.iconForFile(*path)), c.colour) << c.runningName << ": no theme has its icon";
    }
    for (const char* gone : {"old-editor", "Gone", "Masked", "Missing"}) {
        EXPECT_EQ(workspace.fullPathForApplication(gone), std::nullopt) << gone;
    }
    EXPECT_TRUE(log.contains("No screen to follow the icon theme of")) << "the settings file's theme stands in";
}

// What GIO makes of an entry: the main group alone describes the
// application, and the menus list it or not on the desktops of the
// environment (the first desktop either list names decides).
TEST(InstalledApplicationsTest, GioReadsTheEntryAndWhereMenusListIt) {
    struct Case {
        const char* text;
        std::vector<std::string> desktops;
        std::optional<bool> shown;  // nothing: no application
    };
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\n", {}, std::nullopt},  // no name
        {"[Desktop Entry]\nType=Application\nName=Tool\nHidden=true\n", {}, std::nullopt},
        {"[Desktop Entry]\nType=Application\nName=Tool\nTryExec=korvane-test-no-such-program\n", {}, std::nullopt},
        {"[Desktop Entry]\nType=Application\nName=Tool\nExec=/korvane-test/no-such-program\n", {}, std::nullopt},
        {"[Desktop Entry]\nType=Link\nName=Tool\nURL=https://x\n", {}, std::nullopt},
        {"[Desktop Entry]\nType=Application\nName=Tool\nNoDisplay=true\n", {}, false},
        {"[Desktop Entry]\nType=Application\nName=Tool\nOnlyShowIn=XFCE;\n", {"ubuntu", "GNOME"}, false},
        {"[Desktop Entry]\nType=Application\nName=Tool\nOnlyShowIn=XFCE;\n", {"XFCE"}, true},
        {"[Desktop Entry]\nType=Application\nName=Tool\nNotShowIn=GNOME;\n", {"ubuntu", "GNOME"}, false},
        {"[Desktop Entry]\nType=Application\nName=Tool\nOnlyShowIn=GNOME;\nNotShowIn=ubuntu;\n", {"ubuntu", "GNOME"}, false},
        {"[Desktop Entry]\nType=Application\nName=Tool\nOnlyShowIn=GNOME;\nNotShowIn=ubuntu;\n", {"GNOME", "ubuntu"}, true},
    };
    for (const Case& c : cases) {
        const auto entry = platform::host::readDesktopEntry(c.text, c.desktops);
        ASSERT_EQ(entry.has_value(), c.shown.has_value()) << c.text;
        if (entry) {
            EXPECT_EQ(entry->shown, *c.shown) << c.text;
        }
    }
    const auto entry = platform::host::readDesktopEntry(
        "# comment\n[Desktop Entry]\nName=Tool\nType=Application\nExec=env A=1 tool --x\nIcon=tool.png\n"
        "[Desktop Action x]\nIcon=other\nExec=other\n",
        {});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Tool");
    EXPECT_EQ(entry->executable, "tool");
    EXPECT_EQ(entry->icon, "tool") << "a theme's icon is named without its extension";
    EXPECT_TRUE(entry->shown);
}

// Links back to the folder itself or to its parent are walked once: each
// entry is found once, by its own id.
TEST(InstalledApplicationsTest, FolderLinksLeadingBackAreWalkedOnce) {
    TemporaryFolder folder;
    const auto applications = folder.path() / "applications";
    for (int i = 0; i < 200; ++i) {
        folder.write("applications/app" + std::to_string(i) + ".desktop",
                     "[Desktop Entry]\nType=Application\nName=App " + std::to_string(i) + "\n");
    }
    folder.write("applications/kde/konsole.desktop", "[Desktop Entry]\nType=Application\nName=Konsole\n");
    for (int i = 0; i < 8; ++i) std::filesystem::create_directory_symlink(".", applications / ("loop" + std::to_string(i)));
    std::filesystem::create_directory_symlink("..", applications / "kde" / "up");
    const auto entries = platform::host::findDesktopEntries({folder.path()}, {});
    ASSERT_EQ(entries.size(), 201u);
    EXPECT_EQ(entries.front().id, "app0");
    EXPECT_EQ(entries.back().id, "kde-konsole");
}

// Registering the source reads nothing: the list is read when first needed,
// and an identifier is looked up at the files it may name without the list.
TEST(InstalledApplicationsTest, TheListIsReadWhenFirstNeededAndAnIdentifierWithoutIt) {
    TemporaryFolder folder;
    const platform::files::EnvironmentLookup env = [&folder](std::string_view name) -> std::optional<std::string> {
        if (name == "XDG_DATA_DIRS") return folder.path().string();
        if (name == "HOME") return (folder.path() / "home").string();
        return std::nullopt;
    };
    platform::Log log{platform::Log::Sink::Capture};
    platform::NotificationCenter center;
    platform::ui::Workspace workspace{center, log};
    platform::host::registerInstalledApplicationsWhenNeeded(workspace, env, log);
    folder.write("applications/com.qz/Korvane-Vuvuzodo.desktop", "[Desktop Entry]\nType=Application\nName=Vuvuzodo\n");

    struct Case {
        const char* identifier;
        std::optional<std::string> path;
    };
    for (const Case& c : {Case{"com.qz-Korvane-Vuvuzodo", (folder.path() / "applications/com.qz/Korvane-Vuvuzodo.desktop").string()},
                          Case{"com.qz-Korvane", std::nullopt}, Case{"../applications/x", std::nullopt}}) {
        EXPECT_EQ(workspace.urlForApplicationWithBundleIdentifier(c.identifier), c.path) << c.identifier;
    }
    folder.write("applications/editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\n");
    EXPECT_EQ(workspace.fullPathForApplication("Editor"), (folder.path() / "applications/editor.desktop").string())
        << "an entry written before the list was first needed";
    folder.write("applications/late.desktop", "[Desktop Entry]\nType=Application\nName=Late\n");
    EXPECT_EQ(workspace.fullPathForApplication("Late"), std::nullopt) << "the list is read once";
    EXPECT_FALSE(log.contains("No desktop entries found"));
}

// The person's path: the running-applications picker opens, and its rows
// show each running program's own icon.
class InstalledApplicationIcons : public AppFixture {
protected:
    void SetUp() override {
        // The controller looks up the applications folders in the process's own environment.
        for (const auto& [name, value] : data.environment()) {
            if (const char* old = std::getenv(name.c_str())) saved[name] = old;
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        AppFixture::SetUp();
    }
    void TearDown() override {
        AppFixture::TearDown();
        for (const auto& [name, value] : data.environment()) {
            if (const auto old = saved.find(name); old != saved.end()) ::setenv(name.c_str(), old->second.c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    DesktopData data;
    std::map<std::string, std::string> saved;
};

TEST_F(InstalledApplicationIcons, TheSessionPickerShowsEachProgramsOwnIcon) {
    platform::host::registerInstalledApplications(*sim().workspace, platform::files::processEnvironment());
    for (const auto& [pid, name] : {std::pair{801, "ExampleEditor"}, std::pair{802, "Viewer"}, std::pair{803, "Unknown"}}) {
        platform::ui::RunningApplication::Info info;
        info.processIdentifier = pid;
        info.localizedName = name;
        sim().workspace->applicationLaunched(info);
    }
    // What the status menu's running-applications item (tag -3) sends.
    const auto pickerItem = platform::ui::MenuItem::make("");
    pickerItem->setTag(-3);
    app().windows().showAnyWindow(pickerItem.get());
    ASSERT_TRUE(app().runningApps().runningAppsPopover->isShown());
    std::map<std::string, std::uint32_t> colours;
    for (const auto& row : app().runningApps().runningAppsArrayController->arrangedObjects()) colours[row.name] = middleOf(row.image);
    EXPECT_EQ(colours["ExampleEditor"], kRed);
    EXPECT_EQ(colours["Viewer"], kGreen);
    EXPECT_EQ(colours["Unknown"], middleOf(sim().workspace->iconForFileType("app")));
}

}  // namespace
