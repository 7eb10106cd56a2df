// A shown window tells the window manager and the taskbar whose it is: its
// X instance name is the desktop entry's id, its class and the application's
// name are the name a person knows, and its icon is Korvane's, from the icon
// theme beside the data folder or else the drawn picture.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/StatusIconKit.h"
#include "platform/host/gtk/GtkPresenters.h"
#include "platform/ui/Application.h"
#include "tests/gtk/ModelOnScreen.h"

// Last: the X headers define macros that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace fs = std::filesystem;
namespace gtk = platform::host::gtk;

namespace {

struct ShownIcon {
    int width = 0;
    int height = 0;
    double coverage = 0;  // the share of pixels drawn (alpha over half)
};

// The icons the window carries in _NET_WM_ICON, as the window manager reads them.
std::vector<ShownIcon> iconsOf(GtkWidget* window) {
    Display* display = GDK_DISPLAY_XDISPLAY(gtk_widget_get_display(window));
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<ShownIcon> icons;
    if (XGetWindowProperty(display, GtkDesktop::xWindowOf(window), XInternAtom(display, "_NET_WM_ICON", False), 0,
                           1 << 20, False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success) {
        return icons;
    }
    // Format 32 comes as longs: width, height, then ARGB pixels, icon after icon.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long at = 0; at + 2 <= count;) {
        ShownIcon icon{static_cast<int>(values[at]), static_cast<int>(values[at + 1])};
        const unsigned long pixels = static_cast<unsigned long>(icon.width) * icon.height;
        if (pixels == 0 || at + 2 + pixels > count) break;
        const auto drawn = std::count_if(values + at + 2, values + at + 2 + pixels,
                                         [](unsigned long argb) { return ((argb >> 24) & 0xff) > 0x80; });
        icon.coverage = static_cast<double>(drawn) / static_cast<double>(pixels);
        icons.push_back(icon);
        at += 2 + pixels;
    }
    XFree(data);
    return icons;
}

std::pair<std::string, std::string> classOf(GtkWidget* window) {
    XClassHint hint{};
    std::pair<std::string, std::string> names;
    if (XGetClassHint(GDK_DISPLAY_XDISPLAY(gtk_widget_get_display(window)), GtkDesktop::xWindowOf(window), &hint)) {
        names = {hint.res_name != nullptr ? hint.res_name : "", hint.res_class != nullptr ? hint.res_class : ""};
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return names;
}

class WindowIconOnScreen : public ModelOnScreen {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        makeWindow({100, 100, 300, 200});
        sim_->application->setApplicationIconImage(StatusIconKit::imageOfHeartPill());
    }
    void TearDown() override {
        ModelOnScreen::TearDown();
        gtk_window_set_default_icon_list(nullptr);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    GtkWidget* show() {
        window_->makeKeyAndOrderFront();
        GtkWindow* shown = nullptr;
        EXPECT_TRUE(pumpUntil([&] {
            shown = presenters_->gtkWindowOf(*window_);
            return shown != nullptr && gtk_widget_get_mapped(GTK_WIDGET(shown)) && !iconsOf(GTK_WIDGET(shown)).empty();
        }));
        return GTK_WIDGET(shown);
    }

    fs::path folder_ = fs::temp_directory_path() / ("korv-icons-" + std::to_string(getpid()));
};

}  // namespace

TEST_F(WindowIconOnScreen, AWindowCarriesTheDrawnPictureAndTheDesktopEntrysClass) {
    GtkWidget* shown = show();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(classOf(shown), std::make_pair(std::string("com.qz.Korvane"), std::string("Korvane")));
    EXPECT_STREQ(g_get_application_name(), "Korvane");
    const std::vector<ShownIcon> icons = iconsOf(shown);
    for (const int pixels : {16, 32, 48}) {
        const auto found = std::find_if(icons.begin(), icons.end(),
                                        [&](const ShownIcon& icon) { return icon.width == pixels && icon.height == pixels; });
        ASSERT_NE(found, icons.end()) << pixels << " pixels";
        // The heart and pill fill a good part of their square, not all of it.
        EXPECT_GT(found->coverage, 0.2) << pixels << " pixels";
        EXPECT_LT(found->coverage, 0.95) << pixels << " pixels";
    }
}

// Installed, the icon theme's icon of the entry's name is used: here one
// put in the icon folder beside the data folder, as an installation has it.
TEST_F(WindowIconOnScreen, TheIconThemesIconBesideTheDataFolderComesFirst) {
    const fs::path themed = folder_ / "icons" / "hicolor" / "48x48" / "apps" / "com.qz.Korvane.png";
    fs::create_directories(themed.parent_path());
    fs::create_directories(folder_ / "korvane");
    const auto png = StatusIconKit::imageOfHeartPill()->encodePNG(48.0 / 1100.0);
    ASSERT_TRUE(g_file_set_contents(themed.c_str(), reinterpret_cast<const gchar*>(png.data()),
                                    static_cast<gssize>(png.size()), nullptr));
    sim_->resourcesFolder = folder_ / "korvane";
    presenters_ = gtk::GtkPresenters::startOnDisplay(*sim_);
    ASSERT_NE(presenters_, nullptr);
    GtkWidget* shown = show();
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(gtk_window_get_default_icon_name(), "com.qz.Korvane");
    const std::vector<ShownIcon> icons = iconsOf(shown);
    EXPECT_TRUE(std::any_of(icons.begin(), icons.end(), [](const ShownIcon& icon) { return icon.width == 48; }));
}
