/*
 * Presents a toolbar model as a horizontal GTK box of toggle buttons without relief, one per item,
 * and keeps a parallel list of (item, button) pairs in the items' order. sync() rebuilds every
 * button only when that list no longer matches the model's items by identity and order. Otherwise,
 * and after any rebuild, it only refreshes the box's visibility and each button's sensitivity and
 * pressed state. A click is matched back to its item through the same list and handed to the
 * context's input inside act().
 */
#include "platform/host/gtk/ToolbarPresenter.h"

#include "platform/host/gtk/ImageRaster.h"
#include "platform/ui/ToolbarItem.h"

namespace platform::host::gtk {

namespace {

// The height of a toolbar item's picture.
constexpr double kToolbarIconPixels = 32.0;

}  // namespace

// The box is ref-sunk, so the presenter owns one reference to it: the destructor both destroys it
// and drops that reference.
ToolbarPresenter::ToolbarPresenter(Ref<ui::Toolbar> toolbar, PresenterContext& context)
    : toolbar_(std::move(toolbar)),
      context_(context),
      box_(GTK_WIDGET(g_object_ref_sink(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2)))) {
    gtk_style_context_add_class(gtk_widget_get_style_context(box_), GTK_STYLE_CLASS_TOOLBAR);
}

ToolbarPresenter::~ToolbarPresenter() {
    for (const auto& [item, button] : buttons_) {
        // Handlers are disconnected before the box and its buttons are destroyed, so none of them
        // can call into a presenter that is being torn down.
        g_signal_handlers_disconnect_by_data(button, this);
    }
    gtk_widget_destroy(box_);
    g_object_unref(box_);
}

GtkWidget* ToolbarPresenter::buttonFor(std::string_view identifier) const {
    for (const auto& [item, button] : buttons_) {
        if (item->itemIdentifier() == identifier) {
            return button;
        }
    }
    return nullptr;
}

void ToolbarPresenter::clicked(GtkWidget* clicked) {
    for (const auto& [item, button] : buttons_) {
        // The search is by widget pointer, so a click from a button that is no longer in the list
        // does nothing.
        if (button == clicked) {
            const std::string identifier = item->itemIdentifier();
            context_.act([&] { context_.input.clickToolbarItem(*toolbar_, identifier); });
            return;
        }
    }
}

void ToolbarPresenter::sync() {
    SyncScope scope(context_);
    const auto& items = toolbar_->items();
    // Items are compared by object identity, in order. The same items reordered, or one item
    // replaced by an equal copy, rebuilds every button.
    bool same = items.size() == buttons_.size();
    for (size_t i = 0; same && i < items.size(); ++i) {
        same = items[i] == buttons_[i].first;
    }
    if (!same) {
        for (const auto& [item, button] : buttons_) {
            g_signal_handlers_disconnect_by_data(button, this);
            gtk_widget_destroy(button);
        }
        buttons_.clear();
        for (const Ref<ui::ToolbarItem>& item : items) {
            GtkWidget* button = gtk_toggle_button_new_with_label(item->label().c_str());
            gtk_button_set_relief(GTK_BUTTON(button), GTK_RELIEF_NONE);
            if (item->image()) {
                const double height = item->image()->size().height;
                // The scale brings the picture to 32 pixels tall: an image 16 points tall is drawn
                // at 2.0. A zero height, or a null pixbuf, leaves the button with its label only.
                if (GdkPixbuf* pixbuf =
                        height > 0 ? imagePixbuf(*item->image(), kToolbarIconPixels / height) : nullptr) {
                    gtk_button_set_image(GTK_BUTTON(button), gtk_image_new_from_pixbuf(pixbuf));
                    gtk_button_set_image_position(GTK_BUTTON(button), GTK_POS_TOP);
                    gtk_button_set_always_show_image(GTK_BUTTON(button), TRUE);
                    // The GtkImage holds its own reference to the pixbuf, so the one from
                    // imagePixbuf is dropped here.
                    g_object_unref(pixbuf);
                }
            }
            // The captureless lambda becomes a plain function pointer through unary +, with this
            // passed as user data.
            g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton* clicked, gpointer self) {
                                 static_cast<ToolbarPresenter*>(self)->clicked(GTK_WIDGET(clicked));
                             }),
                             this);
            gtk_box_pack_start(GTK_BOX(box_), button, FALSE, FALSE, 0);
            gtk_widget_show(button);
            buttons_.emplace_back(item, button);
        }
    }
    // This runs on every sync, rebuilt or not. A button is pressed when its identifier equals the
    // selected one, so items that share that identifier are all pressed.
    gtk_widget_set_visible(box_, toolbar_->isVisible());
    for (const auto& [item, button] : buttons_) {
        gtk_widget_set_sensitive(button, item->isEnabled());
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button),
                                     item->itemIdentifier() == toolbar_->selectedItemIdentifier());
    }
}

}  // namespace platform::host::gtk
