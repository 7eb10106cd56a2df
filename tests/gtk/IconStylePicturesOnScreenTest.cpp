// The Appearance pane's icon-style pop-up on a virtual display: its menu
// shows each style's picture beside its name, the idle and the running one in
// turn, a second each, while the menu is down, and stops alternating when it
// closes.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/MenuTracking.h"
#include "tests/app/AppFixture.h"
#include "tests/gtk/GtkDesktop.h"
#include "tests/gtk/PresentedOnScreen.h"
#include "tests/gtk/ShownByGtk.h"
#include "app/ControllerParts.h"
#include "app/windows/WindowControl.h"
#include "interface/preferences/PreferencesWindow.h"
#include "interface/status/StatusMenu.h"

namespace {

// What a menu row draws of its picture: the pixels of the picture's width at
// the row's start (the title comes after it), as a fingerprint, and whether any
// of them is drawn at all.
struct DrawnPicture {
    size_t fingerprint = 0;
    bool inked = false;
    bool operator==(const DrawnPicture&) const = default;
};

class IconStylePictures : public PresentedOnScreen<AppFixture> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DESKTOP();
        AppFixture::SetUp();
        present();
        app().windows().showPreferencesWindow();
        ASSERT_TRUE(pumpUntil([&] { return presenters_->toolbarButtonOf(*app().prefs().prefsWindow, "6Appearance") != nullptr; }));
        GtkDesktop::shared()->clickWidget(presenters_->toolbarButtonOf(*app().prefs().prefsWindow, "6Appearance"));
        ASSERT_TRUE(pumpUntil([&] {
            combo_ = presenters_->widgetOf(*app().status().pAppr_IconStyle);
            return combo_ != nullptr && gtk_widget_get_mapped(combo_);
        }));
    }

    // The button a person clicks to drop the menu down (inside the combo box).
    GtkWidget* popUpButton() const {
        GtkWidget* found = nullptr;
        gtk_container_forall(
            GTK_CONTAINER(combo_),
            +[](GtkWidget* child, gpointer into) {
                auto& button = *static_cast<GtkWidget**>(into);
                if (button == nullptr) button = shown::findWidget(child, GTK_TYPE_TOGGLE_BUTTON);
            },
            &found);
        return found;
    }
    // The combo box's menu, as GTK shows it.
    GtkWidget* menu() const {
        return gtk_accessible_get_widget(GTK_ACCESSIBLE(gtk_combo_box_get_popup_accessible(GTK_COMBO_BOX(combo_))));
    }
    bool menuDown() const {
        gboolean shown = FALSE;
        g_object_get(combo_, "popup-shown", &shown, nullptr);
        return shown != FALSE;
    }

    // Each style's menu row: what it draws of its picture, by the row's position.
    std::map<int, DrawnPicture> drawnPictures() const {
        std::map<int, DrawnPicture> drawn;
        GList* rows = gtk_container_get_children(GTK_CONTAINER(menu()));
        int position = 0;
        for (GList* row = rows; row != nullptr; row = row->next, ++position) {
            GtkWidget* cells = gtk_bin_get_child(GTK_BIN(row->data));
            if (cells == nullptr || !GTK_IS_CELL_VIEW(cells)) continue;
            cairo_surface_t* picture = nullptr;
            GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(combo_));
            GtkTreePath* path = gtk_cell_view_get_displayed_row(GTK_CELL_VIEW(cells));
            GtkTreeIter iter;
            if (path != nullptr && gtk_tree_model_get_iter(model, &iter, path)) {
                gtk_tree_model_get(model, &iter, 2, &picture, -1);
            }
            if (path != nullptr) gtk_tree_path_free(path);
            if (picture == nullptr) continue;
            double scaleX = 1;
            double scaleY = 1;
            cairo_surface_get_device_scale(picture, &scaleX, &scaleY);
            const int pictureWidth = static_cast<int>(cairo_image_surface_get_width(picture) / scaleX);
            cairo_surface_destroy(picture);

            cairo_surface_t* surface = shown::drawn(cells);
            DrawnPicture seen;
            for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
                for (int x = 0; x < std::min(pictureWidth, cairo_image_surface_get_width(surface)); ++x) {
                    const uint32_t pixel = shown::pixelAt(surface, x, y);
                    seen.fingerprint = seen.fingerprint * 1000003u ^ pixel;
                    seen.inked = seen.inked || (pixel >> 24) > 0x40;
                }
            }
            cairo_surface_destroy(surface);
            drawn[position] = seen;
        }
        g_list_free(rows);
        return drawn;
    }

    // A second on the clock, and the widgets brought up to the model.
    void secondPasses() {
        advance(1.0);
        GtkDesktop::pumpUntil([] { return false; }, 0.3, runModel());
    }

    GtkWidget* combo_ = nullptr;
};

}  // namespace

TEST_F(IconStylePictures, TheMenuShowsEachStylesPictureAlternatingOnlyWhileItIsDown) {
    // The pop-up's button toggled drops its menu down, as a click does (a
    // click through the X server lets its release land on the item the menu
    // opens under the pointer, which GTK may take as a choice).
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(popUpButton()), TRUE);
    ASSERT_TRUE(pumpUntil([&] {
        return menuDown() && sim().application->menuTracking().openMenu() == app().status().pAppr_IconStyle->menu();
    })) << "down " << menuDown() << " tracking " << sim().application->menuTracking().isTracking();
    EXPECT_TRUE(app().status().statusIconPickerOpen);
    GtkDesktop::pumpUntil([] { return false; }, 0.3, runModel());
    GtkDesktop::screenshot(GTK_WINDOW(gtk_widget_get_toplevel(menu())), "icon-style-menu");

    // Every style's row shows a picture.
    const auto idle = drawnPictures();
    size_t styles = 0;
    for (const auto& row : app().status().statusIconsDict) {
        if (row.item && row.item->image()) ++styles;
    }
    ASSERT_GE(styles, 12u);
    EXPECT_EQ(idle.size(), styles);
    for (const auto& [position, picture] : idle) {
        EXPECT_TRUE(picture.inked) << "row " << position << " shows no picture";
    }

    // A second later the running pictures, then the idle ones again.
    secondPasses();
    const auto running = drawnPictures();
    ASSERT_EQ(running.size(), idle.size());
    size_t changed = 0;
    for (const auto& [position, picture] : running) {
        changed += picture == idle.at(position) ? 0 : 1;
    }
    EXPECT_GE(changed, styles / 2) << "the pictures did not alternate";
    secondPasses();
    EXPECT_EQ(drawnPictures(), idle);

    // Closed without a choice (as Escape closes it), the menu stops its
    // alternation: at most one timer still fires.
    gtk_combo_box_popdown(GTK_COMBO_BOX(combo_));
    ASSERT_TRUE(pumpUntil([&] { return !sim().application->menuTracking().isTracking(); }));
    EXPECT_FALSE(app().status().statusIconPickerOpen);
    secondPasses();
    const auto settled = drawnPictures();
    for (int second = 0; second < 3; ++second) {
        secondPasses();
        EXPECT_EQ(drawnPictures(), settled) << "still alternating after " << second + 2 << " s";
    }
}

namespace {

struct Ink {
    int red = 0, green = 0, blue = 0;
};

// The colour of the most opaque pixel among the first `width` columns of what
// GTK draws for the widget (a picture's pixels, on no background).
Ink inkOf(GtkWidget* widget, int width) {
    cairo_surface_t* surface = shown::drawn(widget);
    uint32_t opaque = 0;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        for (int x = 0; x < std::min(width, cairo_image_surface_get_width(surface)); ++x) {
            const uint32_t pixel = shown::pixelAt(surface, x, y);
            if ((pixel >> 24) > (opaque >> 24)) opaque = pixel;
        }
    }
    cairo_surface_destroy(surface);
    const int alpha = static_cast<int>(opaque >> 24);
    const auto channel = [&](int shift) {
        return alpha == 0 ? 0 : static_cast<int>((opaque >> shift) & 0xff) * 255 / alpha;
    };
    return {channel(16), channel(8), channel(0)};
}

Ink textColourOf(GtkWidget* widget) {
    GdkRGBA colour;
    gtk_style_context_get_color(gtk_widget_get_style_context(widget), GTK_STATE_FLAG_NORMAL, &colour);
    return {static_cast<int>(colour.red * 255), static_cast<int>(colour.green * 255), static_cast<int>(colour.blue * 255)};
}

bool alike(const Ink& a, const Ink& b) {
    return std::abs(a.red - b.red) <= 24 && std::abs(a.green - b.green) <= 24 && std::abs(a.blue - b.blue) <= 24;
}

}  // namespace

// The chosen style's picture on the closed pop-up is drawn in the text's
// colour, and follows the desktop's look when it changes: a picture left in the
// other look's colour all but vanishes on the button. (The test display keeps
// one theme, so a style sheet gives the text a dark look's light colour.)
TEST_F(IconStylePictures, TheChosenPictureFollowsTheDesktopsTextColour) {
    GtkWidget* cells = gtk_bin_get_child(GTK_BIN(combo_));
    ASSERT_TRUE(cells != nullptr && GTK_IS_CELL_VIEW(cells));
    const int pictureWidth = 16;
    const auto drawnInk = [&] { return inkOf(cells, pictureWidth); };
    const auto settle = [&] { GtkDesktop::pumpUntil([] { return false; }, 0.3, runModel()); };
    settle();
    const Ink lightText = textColourOf(cells);
    EXPECT_TRUE(alike(drawnInk(), lightText));

    GtkCssProvider* darkLook = gtk_css_provider_new();
    gtk_css_provider_load_from_data(darkLook, "combobox, combobox * { color: rgb(236, 236, 236); }", -1, nullptr);
    GdkScreen* screen = gtk_widget_get_screen(combo_);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(darkLook),
                                              GTK_STYLE_PROVIDER_PRIORITY_USER);
    settle();
    const Ink darkText = textColourOf(cells);
    EXPECT_FALSE(alike(darkText, lightText)) << "the style sheet did not reach the pop-up";
    EXPECT_TRUE(alike(drawnInk(), darkText)) << "dark";

    gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(darkLook));
    g_object_unref(darkLook);
    settle();
    EXPECT_TRUE(alike(drawnInk(), lightText)) << "light again";
}
