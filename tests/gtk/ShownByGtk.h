#pragma once

// What GTK shows a person, read from the widgets as drawn rather than from the
// model behind them: a table's visible columns and the text each row's cells
// render, the text a label shows (and whether it is cut short with an
// ellipsis), where a control sits. Tests read a list or a value through these,
// so a list whose rows exist in the model but are never drawn fails.

#include <gtk/gtk.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shown {

// The first widget of the kind at or below the widget (depth first); nullptr
// when there is none.
inline GtkWidget* findWidget(GtkWidget* widget, GType kind) {
    if (widget == nullptr) {
        return nullptr;
    }
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, kind)) {
        return widget;
    }
    if (!GTK_IS_CONTAINER(widget)) {
        return nullptr;
    }
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
        found = findWidget(GTK_WIDGET(child->data), kind);
    }
    g_list_free(children);
    return found;
}

// A table as a person sees it: the headers of the columns that are shown
// (visible and given some width), and per row of the view's model the text
// each of those columns draws. A check box cell reads "[x]" or "[ ]", a
// picture "[picture]"; a column that draws nothing for a row reads "".
struct Table {
    std::vector<std::string> columns;
    // How high the header row GTK draws above the rows is; 0 when none.
    int headerHeight = 0;
    std::vector<std::vector<std::string>> rows;

    // The texts of one shown column, top to bottom; empty when no such column.
    std::vector<std::string> column(size_t index) const {
        std::vector<std::string> texts;
        for (const auto& row : rows) {
            if (index < row.size()) {
                texts.push_back(row[index]);
            }
        }
        return texts;
    }
};

// What a column's cell renderers draw for the row the column was last given.
inline std::string renderedCell(GtkTreeViewColumn* column) {
    std::string text;
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
    for (GList* cell = cells; cell != nullptr; cell = cell->next) {
        auto* renderer = GTK_CELL_RENDERER(cell->data);
        if (!gtk_cell_renderer_get_visible(renderer)) {
            continue;
        }
        if (GTK_IS_CELL_RENDERER_PIXBUF(renderer)) {
            cairo_surface_t* surface = nullptr;
            GdkPixbuf* pixbuf = nullptr;
            g_object_get(renderer, "surface", &surface, "pixbuf", &pixbuf, nullptr);
            if (surface != nullptr || pixbuf != nullptr) text += "[picture]";
            if (surface != nullptr) cairo_surface_destroy(surface);
            if (pixbuf != nullptr) g_object_unref(pixbuf);
        } else if (GTK_IS_CELL_RENDERER_TOGGLE(renderer)) {
            text += gtk_cell_renderer_toggle_get_active(GTK_CELL_RENDERER_TOGGLE(renderer)) ? "[x]" : "[ ]";
        } else if (GTK_IS_CELL_RENDERER_TEXT(renderer)) {
            gchar* drawn = nullptr;
            g_object_get(renderer, "text", &drawn, nullptr);
            text += drawn != nullptr ? drawn : "";
            g_free(drawn);
        }
    }
    g_list_free(cells);
    return text;
}

// The table drawn by the tree view at or below the widget (a scrolled window
// holding one, say); nullopt when there is no tree view.
inline std::optional<Table> table(GtkWidget* widget) {
    GtkWidget* found = findWidget(widget, GTK_TYPE_TREE_VIEW);
    if (found == nullptr) {
        return std::nullopt;
    }
    auto* view = GTK_TREE_VIEW(found);
    Table read;
    if (gtk_tree_view_get_headers_visible(view) && gtk_widget_get_realized(found)) {
        int x = 0;
        gtk_tree_view_convert_bin_window_to_widget_coords(view, 0, 0, &x, &read.headerHeight);
    }
    std::vector<GtkTreeViewColumn*> columns;
    for (guint i = 0; GtkTreeViewColumn* column = gtk_tree_view_get_column(view, static_cast<gint>(i)); ++i) {
        if (gtk_tree_view_column_get_visible(column) && gtk_tree_view_column_get_width(column) > 0) {
            columns.push_back(column);
            const char* title = gtk_tree_view_column_get_title(column);
            read.columns.emplace_back(title != nullptr ? title : "");
        }
    }
    GtkTreeModel* model = gtk_tree_view_get_model(view);
    GtkTreeIter iter;
    for (gboolean more = model != nullptr && gtk_tree_model_get_iter_first(model, &iter); more;
         more = gtk_tree_model_iter_next(model, &iter)) {
        std::vector<std::string> row;
        for (GtkTreeViewColumn* column : columns) {
            gtk_tree_view_column_cell_set_cell_data(column, model, &iter, FALSE, FALSE);
            row.push_back(renderedCell(column));
        }
        read.rows.push_back(std::move(row));
    }
    return read;
}

// The centre of a row's first shown cell on the screen, where a person clicks
// to pick the row; nullopt when the row or the table is not drawn.
inline std::optional<GdkPoint> rowOnScreen(GtkWidget* widget, int row) {
    GtkWidget* found = findWidget(widget, GTK_TYPE_TREE_VIEW);
    if (found == nullptr || !gtk_widget_get_mapped(found)) {
        return std::nullopt;
    }
    auto* view = GTK_TREE_VIEW(found);
    GtkTreeModel* model = gtk_tree_view_get_model(view);
    if (model == nullptr || row < 0 || row >= gtk_tree_model_iter_n_children(model, nullptr)) {
        return std::nullopt;
    }
    GtkTreeViewColumn* first = nullptr;
    for (guint i = 0; GtkTreeViewColumn* column = gtk_tree_view_get_column(view, static_cast<gint>(i)); ++i) {
        if (gtk_tree_view_column_get_visible(column) && gtk_tree_view_column_get_width(column) > 0) {
            first = column;
            break;
        }
    }
    if (first == nullptr) {
        return std::nullopt;
    }
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_view_scroll_to_cell(view, path, nullptr, FALSE, 0, 0);
    GdkRectangle cell{};
    gtk_tree_view_get_cell_area(view, path, first, &cell);
    gtk_tree_path_free(path);
    if (cell.height <= 0) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    gtk_tree_view_convert_bin_window_to_widget_coords(view, cell.x + cell.width / 2, cell.y + cell.height / 2, &x, &y);
    GtkWidget* top = gtk_widget_get_toplevel(found);
    int inTopX = 0;
    int inTopY = 0;
    gtk_widget_translate_coordinates(found, top, x, y, &inTopX, &inTopY);
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
    return GdkPoint{originX + inTopX, originY + inTopY};
}

// The text a label shows (the label at or below the widget: a button's
// title, say), whether part of it is cut off with an ellipsis, and on how
// many lines it is drawn.
struct Label {
    std::string text;
    bool ellipsized = false;
    int lines = 1;
};

inline std::optional<Label> label(GtkWidget* widget) {
    GtkWidget* found = findWidget(widget, GTK_TYPE_LABEL);
    if (found == nullptr) {
        return std::nullopt;
    }
    auto* shownLabel = GTK_LABEL(found);
    const char* text = gtk_label_get_text(shownLabel);
    const bool cut = gtk_label_get_ellipsize(shownLabel) != PANGO_ELLIPSIZE_NONE &&
                     pango_layout_is_ellipsized(gtk_label_get_layout(shownLabel));
    return Label{text != nullptr ? text : "", cut, pango_layout_get_line_count(gtk_label_get_layout(shownLabel))};
}

// What a pop-up button (a combo box) shows of its chosen item, and whether
// the text is cut short: the box given less width than it needs for it.
inline std::optional<Label> chosen(GtkWidget* widget) {
    GtkWidget* found = findWidget(widget, GTK_TYPE_COMBO_BOX_TEXT);
    if (found == nullptr) {
        return std::nullopt;
    }
    gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(found));
    Label read{text != nullptr ? text : "", false};
    g_free(text);
    int minimum = 0;
    int natural = 0;
    gtk_widget_get_preferred_width(found, &minimum, &natural);
    read.ellipsized = natural > gtk_widget_get_allocated_width(found);
    return read;
}

// The texts of every label shown at or below the widget, depth first.
inline void collectLabels(GtkWidget* widget, std::vector<std::string>& texts) {
    if (widget == nullptr || !gtk_widget_get_visible(widget)) {
        return;
    }
    if (GTK_IS_LABEL(widget)) {
        const char* text = gtk_label_get_text(GTK_LABEL(widget));
        texts.emplace_back(text != nullptr ? text : "");
        return;
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child != nullptr; child = child->next) {
            collectLabels(GTK_WIDGET(child->data), texts);
        }
        g_list_free(children);
    }
}
inline std::vector<std::string> labels(GtkWidget* widget) {
    std::vector<std::string> texts;
    collectLabels(widget, texts);
    return texts;
}

// The shown label at or below the widget whose text reads the text; nullptr
// when none does.
inline GtkWidget* labelReading(GtkWidget* widget, const std::string& text) {
    if (widget == nullptr || !gtk_widget_get_visible(widget)) {
        return nullptr;
    }
    if (GTK_IS_LABEL(widget)) {
        const char* shownText = gtk_label_get_text(GTK_LABEL(widget));
        return shownText != nullptr && text == shownText ? widget : nullptr;
    }
    GtkWidget* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
            found = labelReading(GTK_WIDGET(child->data), text);
        }
        g_list_free(children);
    }
    return found;
}

// The item of a menu on screen (a pop-up menu or a pop-up button's list)
// whose label reads the title; nullptr when no shown menu has it.
inline GtkWidget* shownMenuItem(const std::string& title) {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window != nullptr && found == nullptr; window = window->next) {
        GtkWidget* menu = findWidget(GTK_WIDGET(window->data), GTK_TYPE_MENU);
        if (menu == nullptr || !gtk_widget_get_mapped(menu)) {
            continue;
        }
        GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
        for (GList* item = items; item != nullptr && found == nullptr; item = item->next) {
            const auto texts = labels(GTK_WIDGET(item->data));
            if (!texts.empty() && texts.front() == title) {
                found = GTK_WIDGET(item->data);
            }
        }
        g_list_free(items);
    }
    g_list_free(windows);
    return found;
}

// The desktop's file chooser on screen (the toolkit's own dialog where no
// portal draws it); nullptr when none is.
inline GtkWidget* fileChooser() {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* window = windows; window != nullptr; window = window->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(window->data) && gtk_widget_get_mapped(GTK_WIDGET(window->data))) {
            found = GTK_WIDGET(window->data);
        }
    }
    g_list_free(windows);
    return found;
}

// Where the widget sits in its top-level window, and its allocated size.
inline GdkRectangle allocation(GtkWidget* widget) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
    return GdkRectangle{x, y, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
}

// The widget as GTK draws it, into an image surface of its allocated size
// (the caller destroys it).
inline cairo_surface_t* drawn(GtkWidget* widget) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, gtk_widget_get_allocated_width(widget),
                                                          gtk_widget_get_allocated_height(widget));
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(widget, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

// The pixel (0xAARRGGBB, premultiplied) of a drawn surface.
inline uint32_t pixelAt(cairo_surface_t* surface, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

}  // namespace shown
