// A pop-up button as a combo box: its items, each with its picture beside
// its title (separators drawn as rules), dimmed while the item is disabled,
// so a person can neither choose it nor hear it announced as enabled, the
// selected item, and a person's choice taking the pop-up's user path. While the combo box's menu is down
// the pop-up's menu is open in the application's menu tracking, so its
// delegate hears it open and close and timers of the tracking mode run, as
// for any menu a person holds open; pictures changed meanwhile show at once.

#include <cairo-gobject.h>

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/host/gtk/ImageRaster.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuTracking.h"
#include "platform/ui/PopUpButton.h"

namespace platform::host::gtk {

namespace {

// A separator row has this text, which no item title has.
constexpr const char* kSeparatorText = "\x1f";

// The combo box's rows: the title (the text column the combo box text reads),
// its id (unused), the picture and whether the item can be chosen.
enum Column { kTitleColumn, kIdColumn, kPictureColumn, kEnabledColumn };

class PopUpButtonPresenter : public ViewPresenter {
public:
    PopUpButtonPresenter(const Ref<ui::PopUpButton>& popUp, PresenterContext& context)
        : ViewPresenter(popUp, gtk_combo_box_text_new(), context), popUp_(*popUp) {
        auto* combo = GTK_COMBO_BOX(widget());
        GtkListStore* rows =
            gtk_list_store_new(4, G_TYPE_STRING, G_TYPE_STRING, CAIRO_GOBJECT_TYPE_SURFACE, G_TYPE_BOOLEAN);
        gtk_combo_box_set_model(combo, GTK_TREE_MODEL(rows));
        g_object_unref(rows);
        gtk_combo_box_set_row_separator_func(
            combo,
            +[](GtkTreeModel* model, GtkTreeIter* iter, gpointer) -> gboolean {
                gchar* text = nullptr;
                gtk_tree_model_get(model, iter, kTitleColumn, &text, -1);
                const bool separator = text != nullptr && std::string_view(text) == kSeparatorText;
                g_free(text);
                return separator;
            },
            nullptr, nullptr);
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(combo));
        for (GList* cell = cells; cell != nullptr; cell = cell->next) {
            g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
        }
        g_list_free(cells);
        GtkCellRenderer* picture = gtk_cell_renderer_pixbuf_new();
        gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), picture, FALSE);
        gtk_cell_layout_reorder(GTK_CELL_LAYOUT(combo), picture, 0);
        gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(combo), picture, "surface", kPictureColumn);
        // The combo box makes a row's menu item insensitive, and skips the
        // row in its keyboard and wheel steps, when its cells are.
        cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(combo));
        for (GList* cell = cells; cell != nullptr; cell = cell->next) {
            gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(combo), GTK_CELL_RENDERER(cell->data), "sensitive",
                                          kEnabledColumn);
        }
        g_list_free(cells);
        g_signal_connect(combo, "changed", G_CALLBACK(+[](GtkComboBox*, gpointer self) {
                             static_cast<PopUpButtonPresenter*>(self)->changed();
                         }),
                         this);
        g_signal_connect(combo, "notify::popup-shown", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) {
                             static_cast<PopUpButtonPresenter*>(self)->popupShownChanged();
                         }),
                         this);
        // A new theme or a light/dark switch changes the text's colour, which
        // template pictures were drawn in.
        g_signal_connect(combo, "style-updated", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                             static_cast<PopUpButtonPresenter*>(self)->syncPictures();
                         }),
                         this);
    }

    ~PopUpButtonPresenter() override {
        if (closeSource_ != 0) g_source_remove(closeSource_);
        g_signal_handlers_disconnect_by_data(widget(), this);
    }

private:
    bool menuOpen() const { return context_.application.menuTracking().openMenu() == popUp_.menu(); }

    void changed() {
        const int index = gtk_combo_box_get_active(GTK_COMBO_BOX(widget()));
        const auto item = popUp_.itemAtIndex(index);
        context_.act([&] { context_.input.choose(popUp_, item); });
    }

    // The menu goes down before its item is activated: the close waits for
    // the choice, which closes the menu itself.
    void popupShownChanged() {
        gboolean shown = FALSE;
        g_object_get(widget(), "popup-shown", &shown, nullptr);
        if (shown) {
            context_.act([&] {
                if (!menuOpen()) {
                    context_.input.openMenu(popUp_);
                }
            });
            return;
        }
        if (closeSource_ != 0) return;
        closeSource_ = g_idle_add(
            +[](gpointer self) -> gboolean {
                auto* presenter = static_cast<PopUpButtonPresenter*>(self);
                presenter->closeSource_ = 0;
                if (presenter->menuOpen()) {
                    presenter->context_.act([presenter] { presenter->context_.input.closeMenu(); });
                }
                return G_SOURCE_REMOVE;
            },
            this);
    }

    void syncFromOtherObjects() override {
        std::vector<std::string> titles;
        for (const auto& item : popUp_.itemArray()) {
            titles.push_back(item->isSeparatorItem() ? kSeparatorText : item->title());
        }
        auto* combo = GTK_COMBO_BOX_TEXT(widget());
        if (titles != shownTitles_) {
            gtk_combo_box_text_remove_all(combo);
            for (const std::string& title : titles) {
                gtk_combo_box_text_append_text(combo, title.c_str());
            }
            shownTitles_ = std::move(titles);
            shownPictures_.assign(shownTitles_.size(), nullptr);
            shownEnabled_.assign(shownTitles_.size(), kUnknown);
        }
        syncPictures();
        syncEnabled();
        const int64_t selected = popUp_.indexOfSelectedItem();
        if (gtk_combo_box_get_active(GTK_COMBO_BOX(combo)) != selected) {
            gtk_combo_box_set_active(GTK_COMBO_BOX(combo), static_cast<int>(selected));
        }
        // The application closed the menu while it was down.
        gboolean shown = FALSE;
        g_object_get(widget(), "popup-shown", &shown, nullptr);
        if (shown && !menuOpen() && closeSource_ == 0) {
            gtk_combo_box_popdown(GTK_COMBO_BOX(combo));
        }
    }

    // Each row's picture, changed in place: rows rebuilt while the menu is
    // down would close it. A template picture takes the text's colour.
    void syncPictures() {
        GtkTreeModel* rows = gtk_combo_box_get_model(GTK_COMBO_BOX(widget()));
        GdkRGBA tint;
        gtk_style_context_get_color(gtk_widget_get_style_context(widget()), GTK_STATE_FLAG_NORMAL, &tint);
        if (!gdk_rgba_equal(&tint, &shownTint_)) {
            shownPictures_.assign(shownPictures_.size(), nullptr);
            shownTint_ = tint;
        }
        const double scale = gtk_widget_get_scale_factor(widget());
        const auto& items = popUp_.itemArray();
        GtkTreeIter row;
        bool more = gtk_tree_model_get_iter_first(rows, &row) != FALSE;
        for (size_t i = 0; i < items.size() && i < shownPictures_.size() && more; ++i) {
            const Ref<graphics::Image>& picture = items[i]->isSeparatorItem() ? nullptr : items[i]->image();
            if (picture != shownPictures_[i]) {
                cairo_surface_t* surface = picture ? imageSurface(*fittedToLine(picture), scale, &tint) : nullptr;
                gtk_list_store_set(GTK_LIST_STORE(rows), &row, kPictureColumn, surface, -1);
                if (surface != nullptr) cairo_surface_destroy(surface);
                shownPictures_[i] = picture;
            }
            more = gtk_tree_model_iter_next(rows, &row) != FALSE;
        }
    }

    // The picture no taller than a line of the pop-up's text: a person's own
    // picture may be far taller, and would make its row, and the closed
    // pop-up showing it, as tall, over the controls below.
    Ref<graphics::Image> fittedToLine(const Ref<graphics::Image>& picture) const {
        PangoLayout* layout = gtk_widget_create_pango_layout(widget(), "Ag");
        int width = 0;
        int line = 0;
        pango_layout_get_pixel_size(layout, &width, &line);
        g_object_unref(layout);
        const graphics::Size size = picture->size();
        if (line <= 0 || size.height <= line) return picture;
        const double factor = line / size.height;
        const graphics::Rect fitted{0, 0, size.width * factor, size.height * factor};
        auto drawn = graphics::Image::make({fitted.width, fitted.height}, [picture, fitted](graphics::Context& ctx) {
            return picture->drawInRect(ctx, fitted);
        });
        drawn->setTemplate(picture->isTemplate());
        return drawn;
    }

    // Each row's sensitivity, changed in place and only where it changed.
    void syncEnabled() {
        GtkTreeModel* rows = gtk_combo_box_get_model(GTK_COMBO_BOX(widget()));
        const auto& items = popUp_.itemArray();
        GtkTreeIter row;
        bool more = gtk_tree_model_get_iter_first(rows, &row) != FALSE;
        for (size_t i = 0; i < items.size() && i < shownEnabled_.size() && more; ++i) {
            const signed char enabled = items[i]->isEnabled() ? 1 : 0;
            if (enabled != shownEnabled_[i]) {
                gtk_list_store_set(GTK_LIST_STORE(rows), &row, kEnabledColumn, enabled == 1, -1);
                shownEnabled_[i] = enabled;
            }
            more = gtk_tree_model_iter_next(rows, &row) != FALSE;
        }
    }

    static constexpr signed char kUnknown = -1;

    ui::PopUpButton& popUp_;
    std::vector<std::string> shownTitles_;
    std::vector<signed char> shownEnabled_;
    std::vector<Ref<graphics::Image>> shownPictures_;
    GdkRGBA shownTint_{};
    guint closeSource_ = 0;
};

}  // namespace

std::unique_ptr<ViewPresenter> makePopUpButtonPresenter(const Ref<ui::PopUpButton>& popUp, PresenterContext& context) {
    return std::make_unique<PopUpButtonPresenter>(popUp, context);
}

}  // namespace platform::host::gtk
