/*
 * Launches the controller with the toolkit's font measurer, shows its interface on the virtual
 * display, and checks one shown window, sheet or popover as a person's eye would. pumpUntil and
 * settle drive GTK and the program's run loop together, and shownWidget, shownWindow and clickOn
 * wait through them for mapped widgets before acting. checkLayout gathers the visible controls of
 * a content view with rectangles in the root's coordinates. It then checks them against the frame
 * and a fixed screen, checks text fit, column titles, accessible names, overlaps and the window's
 * place, and takes a screenshot. SetUp must run first, since presenters_ exists only after launch.
 */
#include "tests/gtk/LayoutOnScreen.h"

#include <atk/atk.h>

#include <vector>

#include "platform/host/gtk/WorkArea.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FontTextMeasurer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ShortcutRecorder.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "tests/gtk/ShownByGtk.h"

namespace ui = platform::ui;

namespace {

// The fixed screen every frame must fit, whatever the actual monitor measures.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

// One control found by collect; all rects share the root's origin, so they compare with each other
// and with the frame.
struct Placed {
    const ui::View* view;
    GtkWidget* widget;
    GdkRectangle rect;  // in the root's coordinates
};

// Text for failure messages: the RTTI type name, then the button title or field text, then the
// accessibility label when set.
std::string describe(const ui::View& view) {
    std::string text = typeid(view).name();
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
        text += " \"" + button->title() + "\"";
    } else if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) {
        text += " \"" + field->stringValue() + "\"";
    }
    if (!view.accessibilityLabel.empty()) {
        text += " (" + view.accessibilityLabel + ")";
    }
    return text;
}

// A control a person sets a value with, which its own text does not name.
bool needsName(const ui::View& view) {
    // Only an editable field needs a name; a read-only one shows its own text.
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) {
        return field->isEditable();
    }
    // Any pop-up button needs one, as does a button titled empty or "?"; other buttons count as
    // named by their title.
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
        return dynamic_cast<const ui::PopUpButton*>(&view) != nullptr || button->title().empty() ||
               button->title() == "?";
    }
    return dynamic_cast<const ui::Slider*>(&view) != nullptr || dynamic_cast<const ui::SegmentedControl*>(&view) != nullptr ||
           dynamic_cast<const ui::ShortcutRecorder*>(&view) != nullptr ||
           dynamic_cast<const ui::DatePicker*>(&view) != nullptr || dynamic_cast<const ui::TableView*>(&view) != nullptr;
}

// Depth-first; a hidden view or one without a mapped widget ends its whole subtree. A Control is
// recorded and not descended into, so its inner parts are never measured or overlap-checked apart
// from it.
void collect(const ui::View& view, const platform::host::gtk::GtkPresenters& presenters, GtkWidget* root,
             std::vector<Placed>& placed) {
    if (view.isHidden()) {
        return;
    }
    GtkWidget* widget = presenters.widgetOf(view);
    if (widget == nullptr || !gtk_widget_get_mapped(widget)) {
        return;
    }
    if (dynamic_cast<const ui::Control*>(&view) != nullptr) {
        int x = 0;
        int y = 0;
        gtk_widget_translate_coordinates(widget, root, 0, 0, &x, &y);
        placed.push_back({&view, widget,
                          GdkRectangle{x, y, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)}});
        return;
    }
    for (const auto& subview : view.subviews()) {
        collect(*subview, presenters, root, placed);
    }
}

}  // namespace

// Runs with launchesInSetUp false, so the measurer and stored settings are in place before launch
// and the first layout already uses real fonts. The welcome window is off; rows that want it turn
// it on themselves.
void LayoutOnScreen::SetUp() {
    SKIP_WITHOUT_DESKTOP();
    AppFixture::SetUp();
    // Laid out with the fonts the toolkit draws with, as the program is.
    sim().textMeasurer = std::make_unique<ui::FontTextMeasurer>();
    store("Show Welcome Window", 0);
    beforeLaunch();
    launch();
    presenters_ = std::make_unique<platform::host::gtk::GtkPresenters>(*sim().application);
}

void LayoutOnScreen::TearDown() {
    presenters_.reset();
    AppFixture::TearDown();
}

// Each GtkDesktop pass also runs the program's loop to idle, so the controller's timers advance
// with GTK events; true only if done held within the seconds.
bool LayoutOnScreen::pumpUntil(const std::function<bool()>& done, double seconds) const {
    return GtkDesktop::pumpUntil(done, seconds, [this] { sim().runLoop->runUntilIdle(); });
}

void LayoutOnScreen::settle() const {
    // A condition that never holds makes this pump the full 0.3 seconds, giving allocation and
    // redraw time to finish.
    GtkDesktop::pumpUntil([] { return false; }, 0.3, [this] { sim().runLoop->runUntilIdle(); });
}

GtkWidget* LayoutOnScreen::shownWidget(const ui::View& view) const {
    GtkWidget* shown = nullptr;
    pumpUntil([&] {
        shown = presenters().widgetOf(view);
        return shown != nullptr && gtk_widget_get_mapped(shown);
    });
    // Checked again because the wait can time out; an unmapped widget comes back as nullptr.
    return shown != nullptr && gtk_widget_get_mapped(shown) ? shown : nullptr;
}

bool LayoutOnScreen::clickOn(const ui::View& view, int dx) const {
    GtkWidget* widget = shownWidget(view);
    if (widget == nullptr) {
        return false;
    }
    // Settling before lets the click land on the final position, settling after lets its effects
    // show.
    settle();
    GtkDesktop::shared()->clickWidget(widget, dx);
    settle();
    return true;
}

GtkWindow* LayoutOnScreen::shownWindow(const ui::Window& window) const {
    pumpUntil([&] {
        GtkWindow* shown = presenters().gtkWindowOf(window);
        return shown != nullptr && gtk_widget_get_mapped(GTK_WIDGET(shown));
    });
    settle();
    // Unlike shownWidget, returns whatever the presenters hold after the wait, mapped or not,
    // possibly nullptr.
    return presenters().gtkWindowOf(window);
}

void LayoutOnScreen::checkLayout(const std::string& name, GtkWidget* root, const ui::View& content) const {
    // Every failure below carries the row and look name.
    SCOPED_TRACE(name);
    ASSERT_NE(root, nullptr);
    settle();
    // A window is measured by what a person sees of it: its title bar where
    // the toolkit draws one (on Wayland) counts, the invisible shadow around
    // it does not.
    const GdkRectangle frame =
        GTK_IS_WINDOW(root)
            ? platform::host::gtk::visibleFrame(GTK_WINDOW(root))
            : GdkRectangle{0, 0, gtk_widget_get_allocated_width(root), gtk_widget_get_allocated_height(root)};
    EXPECT_LE(frame.width, kScreenWidth) << "wider than the screen";
    EXPECT_LE(frame.height, kScreenHeight) << "higher than the screen";

    std::vector<Placed> placed;
    collect(content, presenters(), root, placed);
    EXPECT_FALSE(placed.empty()) << "nothing shown";
    // Frame x and y can be nonzero, as visibleFrame leaves out the shadow, so bounds compare
    // against both edges.
    for (const auto& [view, widget, rect] : placed) {
        const std::string what = describe(*view);
        EXPECT_TRUE(rect.x >= frame.x && rect.y >= frame.y && rect.x + rect.width <= frame.x + frame.width &&
                    rect.y + rect.height <= frame.y + frame.height)
            << what << " at " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height
            << " reaches out of its " << frame.width << "x" << frame.height << " window at " << frame.x << ","
            << frame.y;
        // A counting label is drawn by the label its holder fills.
        const auto* field = dynamic_cast<const ui::TextField*>(view);
        GtkWidget* label = field != nullptr && field->isCounting() ? shown::findWidget(widget, GTK_TYPE_LABEL) : widget;
        // Height for the width given: a label allocated 200x17 whose text wraps to two lines
        // needing 34 fails.
        if (GTK_IS_LABEL(label)) {
            int minimum = 0;
            int natural = 0;
            gtk_widget_get_preferred_height_for_width(label, rect.width, &minimum, &natural);
            EXPECT_LE(natural, rect.height) << what << " needs " << natural << " high, has " << rect.height;
        } else if (!GTK_IS_ENTRY(widget) && !GTK_IS_SCALE(widget) && !GTK_IS_SCROLLED_WINDOW(widget)) {
            int minimum = 0;
            int natural = 0;
            gtk_widget_get_preferred_width(widget, &minimum, &natural);
            EXPECT_LE(natural, rect.width) << what << " needs " << natural << " wide, has " << rect.width;
        }
        // With headers hidden, columns is 0 and no title is checked; hidden columns are skipped.
        if (GTK_IS_SCROLLED_WINDOW(widget) && GTK_IS_TREE_VIEW(gtk_bin_get_child(GTK_BIN(widget)))) {
            auto* rows = GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(widget)));
            const int columns = gtk_tree_view_get_headers_visible(rows) ? gtk_tree_view_get_n_columns(rows) : 0;
            for (int index = 0; index < columns; ++index) {
                GtkTreeViewColumn* column = gtk_tree_view_get_column(rows, index);
                if (!gtk_tree_view_column_get_visible(column)) continue;
                GtkWidget* header = gtk_tree_view_column_get_button(column);
                int minimum = 0;
                int natural = 0;
                gtk_widget_get_preferred_width(header, &minimum, &natural);
                EXPECT_LE(natural, gtk_widget_get_allocated_width(header))
                    << what << ": its column \"" << gtk_tree_view_column_get_title(column) << "\" cuts its title";
            }
        }
        // The label must be both set on the view and handed to ATK; a null ATK name compares as
        // empty.
        if (needsName(*view)) {
            EXPECT_FALSE(view->accessibilityLabel.empty()) << what << " has no label";
            const char* spoken = atk_object_get_name(gtk_widget_get_accessible(widget));
            EXPECT_EQ(std::string(spoken != nullptr ? spoken : ""), view->accessibilityLabel)
                << what << ": the desktop is not told its label";
        }
    }
    // Each pair once, so n controls give n(n-1)/2 checks; rectangles that only share an edge pass.
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            GdkRectangle common;
            if (gdk_rectangle_intersect(&placed[i].rect, &placed[j].rect, &common) && common.width > 0 &&
                common.height > 0) {
                ADD_FAILURE() << describe(*placed[i].view) << " and " << describe(*placed[j].view) << " overlap by "
                              << common.width << "x" << common.height;
            }
        }
    }
    // For a popover's root this reaches the window it shows in.
    GtkWidget* top = gtk_widget_get_toplevel(root);
    // The window opens where a person sees all of it. A Wayland compositor
    // places the window's visible frame itself and tells the program no
    // place: there it is enough that the frame fits the screen (above).
    GdkRectangle screen{0, 0, 0, 0};
    gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &screen);
    // On X11 the frame plus the window's origin gives screen coordinates: a 500x400 frame at
    // origin 900,500 reaches 1400,900 and fails on a 1280x800 monitor.
    if (!GtkDesktop::shared()->onWayland()) {
        GdkRectangle seen = GTK_IS_WINDOW(top) ? platform::host::gtk::visibleFrame(GTK_WINDOW(top))
                                               : GdkRectangle{0, 0, gtk_widget_get_allocated_width(top),
                                                              gtk_widget_get_allocated_height(top)};
        int x = 0;
        int y = 0;
        gdk_window_get_origin(gtk_widget_get_window(top), &x, &y);
        seen.x += x;
        seen.y += y;
        EXPECT_TRUE(seen.x >= screen.x && seen.y >= screen.y && seen.x + seen.width <= screen.x + screen.width &&
                    seen.y + seen.height <= screen.y + screen.height)
            << "the window at " << seen.x << "," << seen.y << " is not whole on the screen";
    }
    // Only a GtkWindow toplevel is pictured, under the check's name.
    if (GTK_IS_WINDOW(top)) {
        GtkDesktop::screenshot(GTK_WINDOW(top), name);
    }
}
