// A table as a tree view: text cells (what the table says each row's cell
// shows), check boxes and pictures before texts, the selection, and a
// person's click or double click on a row or a tick in a box taking the
// table's user paths.

#include "platform/host/gtk/ControlPresenters.h"

#include <cairo-gobject.h>

#include <algorithm>
#include <cstdlib>

#include "platform/host/gtk/ImageRaster.h"
#include "platform/ui/TableView.h"

namespace platform::host::gtk {

namespace {

using Cells = std::vector<std::vector<std::string>>;
using Pictures = std::vector<std::vector<Ref<graphics::Image>>>;

// Keeps a GtkTreeView in step with a ui::TableView; the tree view sits inside a scrolled window,
// which is the presenter's widget. syncFromOtherObjects rebuilds the columns when their count
// changes, replaces the list store when cells or pictures change, and copies the selection.
// Selection changes, row activation and ticks go back through context_.act to the table's input
// paths.
class TableViewPresenter : public ViewPresenter {
public:
    TableViewPresenter(const Ref<ui::TableView>& table, PresenterContext& context)
        : ViewPresenter(table, gtk_scrolled_window_new(nullptr, nullptr), context),
          table_(*table),
          tree_(gtk_tree_view_new()) {
        // The tree view is the scrolled window's child; tree_ is the widget the signals and the
        // model work on.
        gtk_container_add(GTK_CONTAINER(widget()), tree_);
        gtk_widget_show(tree_);
        // Scroll bars of their own place: drawn over the rows, they would hide the last one.
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget()), FALSE);
        g_signal_connect(gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_)), "changed",
                         G_CALLBACK(+[](GtkTreeSelection*, gpointer self) {
                             static_cast<TableViewPresenter*>(self)->selected();
                         }),
                         this);
        // row-activated comes from a double click, or from Enter on a row, and is reported as a
        // double click.
        g_signal_connect(tree_, "row-activated",
                         G_CALLBACK(+[](GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer self) {
                             static_cast<TableViewPresenter*>(self)->activated(path);
                         }),
                         this);
    }
    ~TableViewPresenter() override {
        // Both handlers carry this as their data, so disconnecting by data stops them from
        // reaching a destroyed presenter.
        g_signal_handlers_disconnect_by_data(gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_)), this);
        g_signal_handlers_disconnect_by_data(tree_, this);
    }

private:
    static bool isCheckBox(const ui::TableColumn& column) { return column.cellKind() == ui::TableCellKind::CheckBox; }

    // A check box cell holds "1" when ticked, "" when not.
    Cells cells() const {
        // Each table row gets one string per column, in tableColumns order with hidden columns
        // included, so string i matches model column i. A text cell with no text becomes an empty
        // string.
        Cells rows(table_.numberOfRows());
        for (size_t row = 0; row < rows.size(); ++row) {
            for (const auto& column : table_.tableColumns()) {
                rows[row].push_back(isCheckBox(*column) ? (table_.isCellTicked(row, *column) ? "1" : "")
                                                        : table_.cellText(row, *column).value_or(""));
            }
        }
        return rows;
    }

    // The picture of each row's cell; nullptr where the cell has none.
    Pictures pictures() const {
        Pictures rows(table_.numberOfRows());
        for (size_t row = 0; row < rows.size(); ++row) {
            for (const auto& column : table_.tableColumns()) rows[row].push_back(table_.cellImage(row, *column));
        }
        return rows;
    }

    // The picture drawn as high as a line of the row's text, so the row keeps its height.
    cairo_surface_t* rowPicture(const graphics::Image& image) const {
        // Measuring "Ag" gives one line's height in the tree's font. With a 17-pixel line, a
        // 34-pixel-high image and scale factor 2, the factor passed is 2 * 17 / 34 = 1, and a
        // device scale of 2 makes GTK draw the surface at half its pixel size. Null comes back
        // when either height is not positive; the caller owns the surface.
        PangoLayout* line = gtk_widget_create_pango_layout(tree_, "Ag");
        int height = 0;
        pango_layout_get_pixel_size(line, nullptr, &height);
        g_object_unref(line);
        if (height <= 0 || image.size().height <= 0) return nullptr;
        const double scale = gtk_widget_get_scale_factor(tree_);
        cairo_surface_t* surface = imageSurface(image, scale * height / image.size().height);
        if (surface != nullptr) cairo_surface_set_device_scale(surface, scale, scale);
        return surface;
    }

    void rebuildColumns() {
        auto* view = GTK_TREE_VIEW(tree_);
        // Every column is removed first, by taking column 0 until none remain.
        while (GtkTreeViewColumn* column = gtk_tree_view_get_column(view, 0)) {
            gtk_tree_view_remove_column(view, column);
        }
        int index = 0;
        // The model keeps each table column's text or tick in columns 0 to n-1 and its picture in
        // n to 2n-1. A picture for column i is therefore at pictures + index, since index equals i
        // here.
        const int pictures = static_cast<int>(table_.tableColumns().size());
        for (const auto& column : table_.tableColumns()) {
            GtkTreeViewColumn* shown = nullptr;
            if (column->cellKind() == ui::TableCellKind::ImageAndText) {
                shown = gtk_tree_view_column_new();
                gtk_tree_view_column_set_title(shown, column->headerTitle().c_str());
                GtkCellRenderer* picture = gtk_cell_renderer_pixbuf_new();
                GtkCellRenderer* text = gtk_cell_renderer_text_new();
                // The picture takes the text's vertical padding so that both cells in a row line
                // up.
                guint ypad = 0;
                g_object_get(text, "ypad", &ypad, nullptr);
                g_object_set(picture, "ypad", ypad, nullptr);
                gtk_tree_view_column_pack_start(shown, picture, FALSE);
                gtk_tree_view_column_add_attribute(shown, picture, "surface", pictures + index);
                gtk_tree_view_column_pack_start(shown, text, TRUE);
                gtk_tree_view_column_add_attribute(shown, text, "text", index++);
            } else if (isCheckBox(*column)) {
                GtkCellRenderer* toggle = gtk_cell_renderer_toggle_new();
                // The column's identifier is stored on its renderer and freed with it, so toggled
                // can tell which column was ticked.
                g_object_set_data_full(G_OBJECT(toggle), "korv-column", g_strdup(column->identifier().c_str()), g_free);
                g_signal_connect(toggle, "toggled", G_CALLBACK(+[](GtkCellRendererToggle* cell, gchar* path, gpointer self) {
                                     static_cast<TableViewPresenter*>(self)->toggled(cell, path);
                                 }),
                                 this);
                // The toggle's active state reads the boolean model column at this column's index.
                shown = gtk_tree_view_column_new_with_attributes(column->headerTitle().c_str(), toggle, "active",
                                                                 index++, nullptr);
            } else {
                shown = gtk_tree_view_column_new_with_attributes(column->headerTitle().c_str(),
                                                                 gtk_cell_renderer_text_new(), "text", index++, nullptr);
            }
            // The chosen width is the least: a title or a value drawn larger in
            // the desktop's font widens its column instead of being cut.
            gtk_tree_view_column_set_min_width(shown, static_cast<int>(column->width()));
            gtk_tree_view_column_set_resizable(shown, TRUE);
            // A hidden column stays in the view, which keeps view and model indexes equal, but it
            // is not drawn.
            gtk_tree_view_column_set_visible(shown, !column->isHidden());
            gtk_tree_view_append_column(view, shown);
        }
    }

    // The columns' titles, and the header row only where a shown column has
    // one: an empty header is a blank bar above the rows.
    void showTitles() {
        auto* view = GTK_TREE_VIEW(tree_);
        bool titled = false;
        gint index = 0;
        for (const auto& column : table_.tableColumns()) {
            // View columns are matched to table columns by position; if the view has fewer, the
            // walk stops.
            GtkTreeViewColumn* shown = gtk_tree_view_get_column(view, index++);
            if (shown == nullptr) break;
            const char* title = gtk_tree_view_column_get_title(shown);
            if (column->headerTitle() != (title != nullptr ? title : "")) {
                gtk_tree_view_column_set_title(shown, column->headerTitle().c_str());
            }
            // Hidden columns and empty titles don't count toward showing the header.
            titled = titled || (!column->isHidden() && !column->headerTitle().empty());
        }
        // The header row is switched only when its visibility has to change.
        if ((gtk_tree_view_get_headers_visible(view) != FALSE) != titled) {
            gtk_tree_view_set_headers_visible(view, titled ? TRUE : FALSE);
        }
    }

    void toggled(GtkCellRendererToggle* cell, const gchar* path) {
        const std::string column(static_cast<const char*>(g_object_get_data(G_OBJECT(cell), "korv-column")));
        // In this flat list the path string is the row index: "3" gives row 3.
        const int64_t row = std::strtoll(path, nullptr, 10);
        context_.act([&] { context_.input.clickCheckBox(table_, row, column); });
    }

    void syncFromOtherObjects() override {
        Cells now = cells();
        Pictures nowPictures = pictures();
        // shownColumns_ starts at size_t(-1), so the first sync always builds the columns.
        // Clearing shownCells_ after a rebuild forces a new model.
        if (table_.tableColumns().size() != shownColumns_) {
            shownColumns_ = table_.tableColumns().size();
            rebuildColumns();
            shownCells_.clear();
        }
        showTitles();
        // A new store is made when the cells or pictures differ from those last shown, or when the
        // view has no model yet.
        if (now != shownCells_ || nowPictures != shownPictures_ || !gtk_tree_view_get_model(GTK_TREE_VIEW(tree_))) {
            const auto& columns = table_.tableColumns();
            // Each column's cells, then each column's pictures.
            std::vector<GType> types(std::max<size_t>(shownColumns_, 1), G_TYPE_STRING);
            for (size_t column = 0; column < columns.size(); ++column) {
                if (isCheckBox(*columns[column])) types[column] = G_TYPE_BOOLEAN;
            }
            types.insert(types.end(), columns.size(), CAIRO_GOBJECT_TYPE_SURFACE);
            GtkListStore* store = gtk_list_store_newv(static_cast<gint>(types.size()), types.data());
            for (size_t index = 0; index < now.size(); ++index) {
                const auto& row = now[index];
                GtkTreeIter iter;
                gtk_list_store_append(store, &iter);
                for (size_t column = 0; column < row.size(); ++column) {
                    if (types[column] == G_TYPE_BOOLEAN) {
                        // A check box cell's "1" becomes TRUE and its empty string FALSE.
                        gtk_list_store_set(store, &iter, static_cast<gint>(column), row[column].empty() ? FALSE : TRUE, -1);
                    } else {
                        gtk_list_store_set(store, &iter, static_cast<gint>(column), row[column].c_str(), -1);
                    }
                    if (const auto& picture = nowPictures[index][column]) {
                        if (cairo_surface_t* surface = rowPicture(*picture)) {
                            // The store keeps its own reference to the surface, so this reference
                            // is released at once.
                            gtk_list_store_set(store, &iter, static_cast<gint>(columns.size() + column), surface, -1);
                            cairo_surface_destroy(surface);
                        }
                    }
                }
            }
            // The view holds its own reference to the store, so the creator's reference is
            // dropped. A new model starts with nothing selected, and the selection check below
            // restores it.
            gtk_tree_view_set_model(GTK_TREE_VIEW(tree_), GTK_TREE_MODEL(store));
            g_object_unref(store);
            shownCells_ = std::move(now);
            shownPictures_ = std::move(nowPictures);
        }
        GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_));
        gtk_tree_selection_set_mode(selection,
                                    table_.allowsMultipleSelection() ? GTK_SELECTION_MULTIPLE : GTK_SELECTION_SINGLE);
        // shownRows is ascending and compared element by element, so the view is left alone when
        // its selection already equals an ascending list from the table.
        if (shownRows() == table_.selectedRowIndexes()) {
            return;
        }
        // Otherwise the view's selection is cleared and each of the table's rows is selected; in
        // single mode each new pick replaces the one before.
        gtk_tree_selection_unselect_all(selection);
        for (const size_t row : table_.selectedRowIndexes()) {
            GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<gint>(row), -1);
            gtk_tree_selection_select_path(selection, path);
            gtk_tree_path_free(path);
        }
    }

    // The rows the tree view shows selected, ascending.
    std::vector<size_t> shownRows() const {
        GList* rows = gtk_tree_selection_get_selected_rows(gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_)), nullptr);
        std::vector<size_t> shown;
        for (GList* row = rows; row != nullptr; row = row->next) {
            // In a flat list each path has one index, the row number.
            shown.push_back(static_cast<size_t>(gtk_tree_path_get_indices(static_cast<GtkTreePath*>(row->data))[0]));
        }
        g_list_free_full(rows, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    void selected() {
        GtkTreeModel* model = nullptr;
        GList* rows = gtk_tree_selection_get_selected_rows(gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_)), &model);
        int64_t row = static_cast<int64_t>(table_.numberOfRows());  // a click below the rows
        if (rows != nullptr) {
            // Of several selected rows, the last one in the list GTK returns is reported.
            row = gtk_tree_path_get_indices(static_cast<GtkTreePath*>(g_list_last(rows)->data))[0];
        }
        g_list_free_full(rows, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
        // A row equal to the table's selectedRow is not sent again, so a selection that already
        // matches the table makes no click.
        if (row != table_.selectedRow()) {
            context_.act([&] { context_.input.clickRow(table_, row); });
        }
    }

    void activated(GtkTreePath* path) {
        const int64_t row = gtk_tree_path_get_indices(path)[0];
        context_.act([&] { context_.input.doubleClickRow(table_, row); });
    }

    ui::TableView& table_;
    GtkWidget* tree_;
    size_t shownColumns_ = static_cast<size_t>(-1);
    // These are the cells and pictures the model was last filled from; each sync compares against
    // them to avoid replacing an unchanged store.
    Cells shownCells_;
    Pictures shownPictures_;
};

}  // namespace

std::unique_ptr<ViewPresenter> makeTableViewPresenter(const Ref<ui::TableView>& table, PresenterContext& context) {
    return std::make_unique<TableViewPresenter>(table, context);
}

}  // namespace platform::host::gtk
