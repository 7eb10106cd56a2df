// An image view drawn from its image's Cairo raster, scaled the way the view
// asks; a template image takes the theme's text colour. An editable one (an
// image well) is drawn as a framed field, empty or holding its picture,
// takes pictures dropped from the desktop, and on a click lets the person
// pick a picture file.

#include <algorithm>

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/host/gtk/ImageRaster.h"
#include "platform/host/gtk/ImageWellDrop.h"
#include "platform/ui/ImageView.h"

namespace platform::host::gtk {

namespace {

// Owns a GtkDrawingArea and redraws it from the image last taken from the model; the signal
// handlers get the presenter back through their user-data pointer.
class ImageViewPresenter : public ViewPresenter {
public:
    ImageViewPresenter(const Ref<ui::ImageView>& imageView, PresenterContext& context)
        : ViewPresenter(imageView, gtk_drawing_area_new(), context), imageView_(*imageView) {
        g_signal_connect(widget(), "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer self) -> gboolean {
                             static_cast<ImageViewPresenter*>(self)->draw(cr);
                             // Returning FALSE lets any other draw handlers on the widget run as
                             // well.
                             return FALSE;
                         }),
                         this);
        // acceptImageDrops leaves out GTK's default drop handling, so this handler either asks for
        // the data in the first offered type the widget accepts or finishes the drag as failed.
        g_signal_connect(
            widget(), "drag-drop",
            G_CALLBACK(+[](GtkWidget* widget, GdkDragContext* drag, int, int, guint time, gpointer) -> gboolean {
                // The data comes in drag-data-received, which answers the drop.
                const GdkAtom type = gtk_drag_dest_find_target(widget, drag, nullptr);
                if (type == GDK_NONE) {
                    gtk_drag_finish(drag, FALSE, FALSE, time);
                } else {
                    gtk_drag_get_data(widget, drag, type, time);
                }
                return TRUE;
            }),
            this);
        // A drawing area receives no button events unless they are asked for.
        gtk_widget_add_events(widget(), GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
        g_signal_connect(widget(), "button-release-event",
                         G_CALLBACK(+[](GtkWidget* shown, GdkEventButton* release, gpointer self) -> gboolean {
                             auto* presenter = static_cast<ImageViewPresenter*>(self);
                             // A press that is dragged off the view and released outside its
                             // allocation opens nothing.
                             const bool inside = release->x >= 0 && release->y >= 0 &&
                                                 release->x < gtk_widget_get_allocated_width(shown) &&
                                                 release->y < gtk_widget_get_allocated_height(shown);
                             // Only a primary-button release on an editable view opens the picture
                             // panel; anything else is left to other handlers.
                             if (release->button != GDK_BUTTON_PRIMARY || !inside || !presenter->acceptsDrops_) {
                                 return FALSE;
                             }
                             presenter->context_.act(
                                 [presenter] { chooseImageForWell(presenter->context_.input, presenter->imageView_); });
                             return TRUE;
                         }),
                         this);
        g_signal_connect(widget(), "drag-data-received",
                         G_CALLBACK(+[](GtkWidget*, GdkDragContext* drag, int, int, GtkSelectionData* data, guint,
                                        guint time, gpointer self) {
                             // The drag is finished with whether the well took the picture, and
                             // never with deletion at the source.
                             const bool taken = static_cast<ImageViewPresenter*>(self)->receiveDrop(data);
                             gtk_drag_finish(drag, taken, FALSE, time);
                         }),
                         this);
    }

private:
    // The image is compared by reference, so the widget is redrawn only when the model holds a
    // different image, not on every sync.
    void syncContent() override {
        if (imageView_.image() != shownImage_) {
            shownImage_ = imageView_.image();
            gtk_widget_queue_draw(widget());
        }
        // Editability drives three things at once: the drop target, the field-like style classes,
        // and the framed drawing in draw().
        if (imageView_.isEditable() != acceptsDrops_) {
            acceptsDrops_ = imageView_.isEditable();
            acceptImageDrops(widget(), acceptsDrops_);
            // A well looks like a field: framed, on the field's background.
            GtkStyleContext* style = gtk_widget_get_style_context(widget());
            for (const char* look : {GTK_STYLE_CLASS_VIEW, GTK_STYLE_CLASS_FRAME}) {
                acceptsDrops_ ? gtk_style_context_add_class(style, look) : gtk_style_context_remove_class(style, look);
            }
            gtk_widget_queue_draw(widget());
        }
    }

    bool receiveDrop(GtkSelectionData* data) {
        // The target's atom name is the type the drop is judged by; GLib allocates it, which is
        // why it is freed after the act.
        gchar* type = gdk_atom_name(gtk_selection_data_get_target(data));
        int length = 0;
        const guchar* bytes = gtk_selection_data_get_data_with_length(data, &length);
        bool taken = false;
        context_.act([&] {
            // A missing name is passed as an empty string, and missing data or a non-positive
            // length as an empty span.
            taken = dropOnImageWell(context_.input, imageView_, type != nullptr ? type : "",
                                    {bytes, bytes != nullptr && length > 0 ? static_cast<size_t>(length) : 0});
        });
        g_free(type);
        return taken;
    }

    void draw(cairo_t* cr) {
        double width = gtk_widget_get_allocated_width(widget());
        double height = gtk_widget_get_allocated_height(widget());
        if (acceptsDrops_) {
            GtkStyleContext* style = gtk_widget_get_style_context(widget());
            gtk_render_background(style, cr, 0, 0, width, height);
            gtk_render_frame(style, cr, 0, 0, width, height);
            // The picture keeps clear of the frame.
            constexpr double kInset = 4;
            cairo_translate(cr, kInset, kInset);
            // An allocation narrower or shorter than twice the inset leaves zero room instead of a
            // negative size.
            width = std::max(0.0, width - 2 * kInset);
            height = std::max(0.0, height - 2 * kInset);
        }
        // With no image or an image of zero size nothing is painted beyond the frame, and the
        // divisions below never see a zero.
        if (!shownImage_ || shownImage_->size().width <= 0 || shownImage_->size().height <= 0) {
            return;
        }
        // Rasterizing at the widget's scale factor gives a surface in device pixels that keeps the
        // image's size in user units.
        const double scale = gtk_widget_get_scale_factor(widget());
        GdkRGBA tint;
        // The theme's text colour is passed on every draw, but imageSurface uses it only when the
        // image is a template.
        gtk_style_context_get_color(gtk_widget_get_style_context(widget()), GTK_STATE_FLAG_NORMAL, &tint);
        cairo_surface_t* surface = imageSurface(*shownImage_, scale, &tint);
        if (surface == nullptr) {
            return;
        }
        const graphics::Size size = shownImage_->size();
        double sx = 1.0;
        double sy = 1.0;
        // For a 200x200 image in a 100x50 view, AxesIndependently gives 0.5 by 0.25, and both
        // proportional cases give 0.25. For a 20x20 image, ProportionallyUpOrDown gives 2.5, while
        // ProportionallyDown stays at 1.
        switch (imageView_.imageScaling()) {
            case ui::ImageScaling::AxesIndependently:
                sx = width / size.width;
                sy = height / size.height;
                break;
            case ui::ImageScaling::ProportionallyUpOrDown:
                sx = sy = std::min(width / size.width, height / size.height);
                break;
            case ui::ImageScaling::ProportionallyDown:
                sx = sy = std::min({1.0, width / size.width, height / size.height});
                break;
            case ui::ImageScaling::None:
                break;
        }
        cairo_save(cr);
        // Centres the scaled image: 100 - 200 * 0.25 = 50 leaves 25 on each side. With None, a
        // larger image gets a negative offset and overflows evenly on both sides.
        cairo_translate(cr, (width - size.width * sx) / 2, (height - size.height * sy) / 2);
        cairo_scale(cr, sx, sy);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        // The caller owns the surface imageSurface returns, so it is destroyed once painted.
        cairo_surface_destroy(surface);
    }

    ui::ImageView& imageView_;
    // The image this presenter last saw in the model and queued a redraw for.
    Ref<graphics::Image> shownImage_;
    // The editability last applied to the widget, also read by the click and draw paths.
    bool acceptsDrops_ = false;
};

}  // namespace

std::unique_ptr<ViewPresenter> makeImageViewPresenter(const Ref<ui::ImageView>& imageView, PresenterContext& context) {
    return std::make_unique<ImageViewPresenter>(imageView, context);
}

}  // namespace platform::host::gtk
