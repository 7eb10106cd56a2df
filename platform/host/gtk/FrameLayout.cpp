/*
 * A fixed container that sizes and places children by their own size requests, and passes a redraw
 * only to children whose drawn area meets it. The size methods and the allocator all walk the
 * visible children through forEachShownChild, which gives each child's position and childSize.
 * drawMetChildren collects the clip's areas with areasDrawn, then hands each child to
 * passRedrawIfMet in a RedrawPassing. The caller's counter, set by frameLayoutNew, is incremented
 * on every draw, so it must live as long as the widget can draw.
 */
#include "platform/host/gtk/FrameLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct KorvFrameLayout {
    GtkFixed parent;
    // Null from init until frameLayoutNew sets it; passRedrawIfMet increments it without a check,
    // so layouts are made only through frameLayoutNew.
    uint64_t* childrenDrawn;
};

struct KorvFrameLayoutClass {
    GtkFixedClass parentClass;
};

G_DEFINE_TYPE(KorvFrameLayout, korv_frame_layout, GTK_TYPE_FIXED)

void korv_frame_layout_init(KorvFrameLayout* layout) { layout->childrenDrawn = nullptr; }

// A child's size: its request (its frame), or its natural size where the
// frame gives none; never below its minimum.
GtkRequisition childSize(GtkWidget* child) {
    int width = 0;
    int height = 0;
    gtk_widget_get_size_request(child, &width, &height);
    int minimumWidth = 0;
    int naturalWidth = 0;
    gtk_widget_get_preferred_width(child, &minimumWidth, &naturalWidth);
    int minimumHeight = 0;
    int naturalHeight = 0;
    gtk_widget_get_preferred_height(child, &minimumHeight, &naturalHeight);
    // An unset request reads as -1 and gives the natural size; a request of 40 with a minimum of
    // 60 gives 60.
    return GtkRequisition{width < 0 ? naturalWidth : std::max(width, minimumWidth),
                          height < 0 ? naturalHeight : std::max(height, minimumHeight)};
}

template <class Visit>
void forEachShownChild(GtkWidget* layout, Visit visit) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(layout));
    for (GList* entry = children; entry != nullptr; entry = entry->next) {
        auto* child = GTK_WIDGET(entry->data);
        if (gtk_widget_get_visible(child)) {
            int x = 0;
            int y = 0;
            // x and y are the fixed container's child properties, its frame origin for the child.
            gtk_container_child_get(GTK_CONTAINER(layout), child, "x", &x, "y", &y, nullptr);
            visit(child, x, y, childSize(child));
        }
    }
    g_list_free(children);
}

// Its own request, grown to hold children that reach past it.
void preferredWidth(GtkWidget* layout, int* minimum, int* natural) {
    int width = 0;
    gtk_widget_get_size_request(layout, &width, nullptr);
    // With its own request 100 and a child at x 80 that is 50 wide, the width becomes 130; an
    // unset request (-1) with no children is clamped to 0.
    forEachShownChild(layout, [&](GtkWidget*, int x, int, GtkRequisition size) { width = std::max(width, x + size.width); });
    *minimum = *natural = std::max(width, 0);
}

void preferredHeight(GtkWidget* layout, int* minimum, int* natural) {
    int height = 0;
    gtk_widget_get_size_request(layout, nullptr, &height);
    forEachShownChild(layout, [&](GtkWidget*, int, int y, GtkRequisition size) { height = std::max(height, y + size.height); });
    *minimum = *natural = std::max(height, 0);
}

void allocateAtFrames(GtkWidget* layout, GtkAllocation* allocation) {
    gtk_widget_set_allocation(layout, allocation);
    // With a window of its own, children are placed in that window's coordinates; without one,
    // they share the parent's window and get the layout's origin added, so a child at x 5 in a
    // layout at x 10 lands at 15.
    const bool ownWindow = gtk_widget_get_has_window(layout);
    // The GdkWindow exists only once realized.
    if (ownWindow && gtk_widget_get_realized(layout)) {
        gdk_window_move_resize(gtk_widget_get_window(layout), allocation->x, allocation->y, allocation->width,
                               allocation->height);
    }
    forEachShownChild(layout, [&](GtkWidget* child, int x, int y, GtkRequisition size) {
        GtkAllocation place{x + (ownWindow ? 0 : allocation->x), y + (ownWindow ? 0 : allocation->y), size.width,
                            size.height};
        gtk_widget_size_allocate(child, &place);
    });
}

// The areas being drawn, in the layout's own coordinates: the clip's
// rectangles, or its bounds where it has none.
std::vector<GdkRectangle> areasDrawn(cairo_t* cr) {
    std::vector<GdkRectangle> areas;
    cairo_rectangle_list_t* rectangles = cairo_copy_clip_rectangle_list(cr);
    // Cairo reports a failure status when the clip is not representable as rectangles; then the
    // clip's bounds stand in.
    if (rectangles->status == CAIRO_STATUS_SUCCESS) {
        for (int index = 0; index < rectangles->num_rectangles; ++index) {
            const cairo_rectangle_t& area = rectangles->rectangles[index];
            // The origin is floored and the far edge ceiled so partial pixels stay covered: x 2.5,
            // width 3 gives x 2, width 4.
            const int x = static_cast<int>(std::floor(area.x));
            const int y = static_cast<int>(std::floor(area.y));
            areas.push_back(GdkRectangle{x, y, static_cast<int>(std::ceil(area.x + area.width)) - x,
                                         static_cast<int>(std::ceil(area.y + area.height)) - y});
        }
    } else if (GdkRectangle bounds; gdk_cairo_get_clip_rectangle(cr, &bounds)) {
        areas.push_back(bounds);
    }
    // The list is freed on both branches, including a failed one.
    cairo_rectangle_list_destroy(rectangles);
    return areas;
}

// What the fixed container draws (its children, in order), passed only to a
// child whose drawn area (its clip: allocation, shadows and outlines) meets
// an area being drawn; the toolkit would try the others and draw nothing of them.
struct RedrawPassing {
    KorvFrameLayout* layout;
    cairo_t* cr;
    GtkAllocation own;
    std::vector<GdkRectangle> areas;
};

void passRedrawIfMet(GtkWidget* child, gpointer data) {
    auto& redraw = *static_cast<RedrawPassing*>(data);
    GtkAllocation clip;
    gtk_widget_get_clip(child, &clip);
    // The clip is in the parent's allocation space, while the areas are in the layout's own, so
    // the layout's origin is taken off.
    clip.x -= redraw.own.x;
    clip.y -= redraw.own.y;
    for (const GdkRectangle& area : redraw.areas) {
        if (gdk_rectangle_intersect(&clip, &area, nullptr)) {
            ++*redraw.layout->childrenDrawn;
            gtk_container_propagate_draw(GTK_CONTAINER(redraw.layout), child, redraw.cr);
            // The first area met is enough: a child is drawn and counted once, however many areas
            // it meets.
            return;
        }
    }
}

gboolean drawMetChildren(GtkWidget* widget, cairo_t* cr) {
    if (gtk_widget_get_has_window(widget)) {
        // With its own window the fixed container's drawing is used unchanged, and nothing is
        // counted.
        return GTK_WIDGET_CLASS(korv_frame_layout_parent_class)->draw(widget, cr);
    }
    // The cast holds because the instance struct begins with its GtkFixed parent.
    RedrawPassing redraw{reinterpret_cast<KorvFrameLayout*>(widget), cr, {}, areasDrawn(cr)};
    gtk_widget_get_allocation(widget, &redraw.own);
    gtk_container_forall(GTK_CONTAINER(widget), passRedrawIfMet, &redraw);
    // FALSE lets any later draw handlers run.
    return FALSE;
}

void korv_frame_layout_class_init(KorvFrameLayoutClass* layoutClass) {
    auto* widgetClass = GTK_WIDGET_CLASS(layoutClass);
    widgetClass->draw = drawMetChildren;
    widgetClass->get_preferred_width = preferredWidth;
    widgetClass->get_preferred_height = preferredHeight;
    widgetClass->size_allocate = allocateAtFrames;
}

}  // namespace

namespace platform::host::gtk {

GtkWidget* frameLayoutNew(uint64_t& childrenDrawn) {
    auto* layout = static_cast<KorvFrameLayout*>(g_object_new(korv_frame_layout_get_type(), nullptr));
    layout->childrenDrawn = &childrenDrawn;
    return GTK_WIDGET(layout);
}

}  // namespace platform::host::gtk
