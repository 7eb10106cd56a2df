#include "platform/host/gtk/ControlMeasuring.h"

#include <string>

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/host/gtk/ViewPresenter.h"
#include "platform/host/x11/XConnectionLoss.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace platform::host::gtk {

namespace {

// The widget shows the title in place of the control's own text.
void showTitle(GtkWidget* widget, std::string_view title) {
    const std::string text(title);
    if (GTK_IS_LABEL(widget)) {
        gtk_label_set_text(GTK_LABEL(widget), text.c_str());
    } else if (GTK_IS_BUTTON(widget)) {
        gtk_button_set_label(GTK_BUTTON(widget), text.c_str());
    } else if (GTK_IS_COMBO_BOX_TEXT(widget)) {
        // A pop-up is as wide as its widest choice: the title as one more choice, chosen.
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget), text.c_str());
        GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(widget));
        gtk_combo_box_set_active(GTK_COMBO_BOX(widget), gtk_tree_model_iter_n_children(model, nullptr) - 1);
    }
}

}  // namespace

std::optional<graphics::Size> ControlMeasuring::measure(const ui::View& view, std::optional<std::string_view> title,
                                                        double width) const {
    // Once the X server is gone no widget is made: the layout sizes the
    // control itself (the shut-down may lay out what it changes).
    if (x11::serverGone()) return std::nullopt;
    if (dynamic_cast<const ui::Control*>(&view) == nullptr || dynamic_cast<const ui::TableView*>(&view) != nullptr ||
        dynamic_cast<const ui::ImageView*>(&view) != nullptr) {
        return std::nullopt;
    }
    const auto shared = std::dynamic_pointer_cast<ui::View>(std::const_pointer_cast<Object>(view.weak_from_this().lock()));
    auto presenter = shared ? makeViewPresenter(shared, context_) : nullptr;
    if (!presenter) {
        return std::nullopt;
    }
    presenter->sync();
    GtkWidget* widget = presenter->widget();
    // The widget's own wish, not the frame the layout gave it last time.
    gtk_widget_set_size_request(widget, -1, -1);
    gtk_widget_show(widget);
    if (title) {
        showTitle(dynamic_cast<const ui::TextField*>(&view) != nullptr ? shownTextField(widget) : widget, *title);
    }
    const bool label = dynamic_cast<const ui::TextField*>(&view) != nullptr && GTK_IS_LABEL(shownTextField(widget));
    if (width > 0.0 && label) {
        int minimum = 0;
        int natural = 0;
        gtk_widget_get_preferred_height_for_width(widget, static_cast<int>(width), &minimum, &natural);
        return graphics::Size{width, static_cast<double>(natural)};
    }
    GtkRequisition natural{};
    gtk_widget_get_preferred_size(widget, nullptr, &natural);
    return graphics::Size{static_cast<double>(natural.width), static_cast<double>(natural.height)};
}

}  // namespace platform::host::gtk
