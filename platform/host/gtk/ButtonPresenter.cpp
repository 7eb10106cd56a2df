// A push button, checkbox or radio button. A person's click takes the
// button's user path; the model's state, title and image are shown.

#include <algorithm>

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/host/gtk/ImageRaster.h"
#include "platform/ui/Button.h"

namespace platform::host::gtk {

namespace {

// Switch becomes a check button, Radio a radio button alone in its own group (null group), the
// three latching types a toggle button, and any other type a plain button. Every label starts
// empty, and syncContent fills it.
GtkWidget* widgetFor(ui::ButtonType type) {
    switch (type) {
        case ui::ButtonType::Switch:
            return gtk_check_button_new_with_label("");
        case ui::ButtonType::Radio:
            return gtk_radio_button_new_with_label(nullptr, "");
        case ui::ButtonType::PushOnPushOff:
        case ui::ButtonType::Toggle:
        case ui::ButtonType::OnOff:
            return gtk_toggle_button_new_with_label("");
        default:
            return gtk_button_new_with_label("");
    }
}

class ButtonPresenter : public ViewPresenter {
public:
    ButtonPresenter(const Ref<ui::Button>& button, PresenterContext& context)
        : ViewPresenter(button, widgetFor(button->buttonType()), context), button_(*button) {
        g_signal_connect(widget(), "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                             static_cast<ButtonPresenter*>(self)->clicked();
                         }),
                         this);
    }

private:
    // The click is passed to the model through context_.input, inside context_.act; the toggle's
    // own pressed state does not stand, since syncContent later sets it again from
    // button_.state().
    void clicked() {
        context_.act([this] { context_.input.click(button_); });
    }

    // Title, image and state are each compared with what was last shown, and the widget is touched
    // only where they differ.
    void syncContent() override {
        const std::string& title = button_.title();
        if (title != shownTitle_) {
            gtk_button_set_label(GTK_BUTTON(widget()), title.c_str());
            // A title longer than the frame is cut short, not the frame widened.
            if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget())); label != nullptr && GTK_IS_LABEL(label)) {
                gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
            }
            shownTitle_ = title;
        }
        if (button_.image() != shownImage_) {
            shownImage_ = button_.image();
            // The picture fits the button's height.
            const double height = shownImage_ ? shownImage_->size().height : 0.0;
            // The image is only ever shrunk, to the frame height minus 6 but never below 8. With
            // an image 32 high: a frame of 24 gives 18/32 = 0.5625, a frame of 10 gives 8/32 =
            // 0.25. With an image 16 high and a frame of 30, 24/16 = 1.5 is capped to 1.
            const double fits = height > 0 ? std::min(1.0, std::max(8.0, button_.frame().height - 6) / height) : 1.0;
            // No image, or one of zero height, yields no pixbuf, and the button's image is then
            // removed.
            GdkPixbuf* pixbuf = height > 0 ? imagePixbuf(*shownImage_, fits) : nullptr;
            gtk_button_set_image(GTK_BUTTON(widget()), pixbuf ? gtk_image_new_from_pixbuf(pixbuf) : nullptr);
            gtk_button_set_always_show_image(GTK_BUTTON(widget()), pixbuf != nullptr);
            if (pixbuf != nullptr) {
                // gtk_image_new_from_pixbuf adds its own reference, so the one held here is
                // released.
                g_object_unref(pixbuf);
            }
        }
        // Only check, radio and toggle widgets show the state. Mixed sets them inconsistent and
        // inactive, On sets them active, and any other state leaves them plain and inactive.
        if (GTK_IS_TOGGLE_BUTTON(widget())) {
            auto* toggle = GTK_TOGGLE_BUTTON(widget());
            gtk_toggle_button_set_inconsistent(toggle, button_.state() == ui::ControlState::Mixed);
            gtk_toggle_button_set_active(toggle, button_.state() == ui::ControlState::On);
        }
    }

    ui::Button& button_;
    // Starts unlike an empty title, so the first sync sets the label and its ellipsizing even when
    // the title is empty.
    std::string shownTitle_ = "\x01";
    Ref<graphics::Image> shownImage_;
};

}  // namespace

std::unique_ptr<ViewPresenter> makeButtonPresenter(const Ref<ui::Button>& button, PresenterContext& context) {
    return std::make_unique<ButtonPresenter>(button, context);
}

}  // namespace platform::host::gtk
