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
#include "tests/gtk/ShownIcons.h"

// Last: the X headers define macros that clash with names above.
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace fs = std::filesystem;
namespace gtk = platform::host::gtk;

namespace {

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
        EXPECT_TRUE(carriesDrawnPicture(icons, pixels)) << pixels << " pixels";
    }
}

// A window shown before the application gave its picture (early in the
// launch) takes it once it is given.
TEST_F(WindowIconOnScreen, AWindowShownBeforeThePictureTakesItWhenGiven) {
    sim_->application->setApplicationIconImage(nullptr);
    window_->makeKeyAndOrderFront();
    GtkWindow* shown = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        shown = presenters_->gtkWindowOf(*window_);
        return shown != nullptr && gtk_widget_get_mapped(GTK_WIDGET(shown));
    }));
    sim_->application->setApplicationIconImage(StatusIconKit::imageOfHeartPill());
    EXPECT_TRUE(pumpUntil([&] { return carriesDrawnPicture(iconsOf(GTK_WIDGET(shown)), 32); }));
}

// Installed, the icon theme's icon of the entry's name is used: here one
// put in the icon folder beside the data folder, as an installation has it,
// at a size taskbars draw and at larger ones, which no window carries (GTK
// would keep their pixels for the whole run).
TEST_F(WindowIconOnScreen, TheIconThemesIconBesideTheDataFolderComesFirstAtTheSizesTaskbarsDraw) {
    for (const int pixels : {48, 256, 512}) {
        const std::string size = std::to_string(pixels) + "x" + std::to_string(pixels);
        const fs::path themed = folder_ / "icons" / "hicolor" / size / "apps" / "com.qz.Korvane.png";
        fs::create_directories(themed.parent_path());
        const auto png = StatusIconKit::imageOfHeartPill()->encodePNG(pixels / 1100.0);
        ASSERT_TRUE(g_file_set_contents(themed.c_str(), reinterpret_cast<const gchar*>(png.data()),
                                        static_cast<gssize>(png.size()), nullptr));
    }
    fs::create_directories(folder_ / "korvane");
    // The theme's icon, not the drawn picture: the application gives none,
    // and the one the first window took is no longer every window's default.
    sim_->application->setApplicationIconImage(nullptr);
    gtk_window_set_default_icon_list(nullptr);
    sim_->resourcesFolder = folder_ / "korvane";
    presenters_ = gtk::GtkPresenters::startOnDisplay(*sim_);
    ASSERT_NE(presenters_, nullptr);
    GtkWidget* shown = show();
    ASSERT_NE(shown, nullptr);
    const std::vector<ShownIcon> icons = iconsOf(shown);
    EXPECT_TRUE(carriesDrawnPicture(icons, 48));
    for (const ShownIcon& icon : icons) {
        EXPECT_LE(std::max(icon.width, icon.height), 128) << icon.width << "x" << icon.height;
    }
}
