// A segmented control as a row of linked toggle buttons; a person's click on
// a segment takes the control's user path.

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/ui/SegmentedControl.h"

namespace platform::host::gtk {

namespace {

// Keeps one toggle button per segment in buttons_, each button's index matching its segment's
// index.
class SegmentedControlPresenter : public ViewPresenter {
public:
    SegmentedControlPresenter(const Ref<ui::SegmentedControl>& control, PresenterContext& context)
        : ViewPresenter(control, gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0), context), control_(*control) {
        gtk_style_context_add_class(gtk_widget_get_style_context(widget()), GTK_STYLE_CLASS_LINKED);
        gtk_box_set_homogeneous(GTK_BOX(widget()), TRUE);
    }

private:
    // The segment is the button's position in buttons_. A click raised by set_active during a sync
    // reaches act, which ignores it because the widgets are syncing.
    void clicked(GtkWidget* button) {
        const auto found = std::find(buttons_.begin(), buttons_.end(), button);
        if (found != buttons_.end()) {
            const auto segment = static_cast<size_t>(found - buttons_.begin());
            context_.act([&] { context_.input.clickSegment(control_, segment); });
        }
    }

    void syncContent() override {
        const size_t count = control_.segmentCount();
        while (buttons_.size() < count) {
            GtkWidget* button = gtk_toggle_button_new_with_label("");
            g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton* clicked, gpointer self) {
                                 static_cast<SegmentedControlPresenter*>(self)->clicked(GTK_WIDGET(clicked));
                             }),
                             this);
            gtk_box_pack_start(GTK_BOX(widget()), button, TRUE, TRUE, 0);
            gtk_widget_show(button);
            buttons_.push_back(button);
        }
        // Shrinks from the end: with 4 buttons and a count of 2, the last two are destroyed.
        while (buttons_.size() > count) {
            gtk_widget_destroy(buttons_.back());
            buttons_.pop_back();
        }
        for (size_t i = 0; i < count; ++i) {
            const std::string label = control_.labelForSegment(i);
            // The label is compared first, so an unchanged label is not set again.
            if (label != gtk_button_get_label(GTK_BUTTON(buttons_[i]))) {
                gtk_button_set_label(GTK_BUTTON(buttons_[i]), label.c_str());
            }
            gtk_widget_set_sensitive(buttons_[i], control_.isEnabledForSegment(i));
            // The active state comes from the model on every sync, which undoes GTK's own toggle
            // when the model did not take the click.
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(buttons_[i]), control_.isSelectedForSegment(i));
        }
    }

    ui::SegmentedControl& control_;
    std::vector<GtkWidget*> buttons_;
};

}  // namespace

std::unique_ptr<ViewPresenter> makeSegmentedControlPresenter(const Ref<ui::SegmentedControl>& control,
                                                             PresenterContext& context) {
    return std::make_unique<SegmentedControlPresenter>(control, context);
}

}  // namespace platform::host::gtk
