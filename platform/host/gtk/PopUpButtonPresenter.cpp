// A pop-up button as a combo box: its items (separators drawn as rules),
// the selected item, and a person's choice taking the pop-up's user path.

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/ui/PopUpButton.h"

namespace platform::host::gtk {

namespace {

// A separator row has this text, which no item title has.
constexpr const char* kSeparatorText = "\x1f";

class PopUpButtonPresenter : public ViewPresenter {
public:
    PopUpButtonPresenter(const Ref<ui::PopUpButton>& popUp, PresenterContext& context)
        : ViewPresenter(popUp, gtk_combo_box_text_new(), context), popUp_(*popUp) {
        gtk_combo_box_set_row_separator_func(
            GTK_COMBO_BOX(widget()),
            +[](GtkTreeModel* model, GtkTreeIter* iter, gpointer) -> gboolean {
                gchar* text = nullptr;
                gtk_tree_model_get(model, iter, 0, &text, -1);
                const bool separator = text != nullptr && std::string_view(text) == kSeparatorText;
                g_free(text);
                return separator;
            },
            nullptr, nullptr);
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(widget()));
        for (GList* cell = cells; cell != nullptr; cell = cell->next) {
            g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
        }
        g_list_free(cells);
        g_signal_connect(widget(), "changed", G_CALLBACK(+[](GtkComboBox*, gpointer self) {
                             static_cast<PopUpButtonPresenter*>(self)->changed();
                         }),
                         this);
    }

private:
    void changed() {
        const int index = gtk_combo_box_get_active(GTK_COMBO_BOX(widget()));
        context_.act([&] { context_.input.choose(popUp_, popUp_.itemAtIndex(index)); });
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
        }
        const int64_t selected = popUp_.indexOfSelectedItem();
        if (gtk_combo_box_get_active(GTK_COMBO_BOX(combo)) != selected) {
            gtk_combo_box_set_active(GTK_COMBO_BOX(combo), static_cast<int>(selected));
        }
    }

    ui::PopUpButton& popUp_;
    std::vector<std::string> shownTitles_;
};

}  // namespace

std::unique_ptr<ViewPresenter> makePopUpButtonPresenter(const Ref<ui::PopUpButton>& popUp, PresenterContext& context) {
    return std::make_unique<PopUpButtonPresenter>(popUp, context);
}

}  // namespace platform::host::gtk
