#include "platform/host/gtk/AlertPresenter.h"

#include "platform/host/gtk/ImageRaster.h"
#include "platform/host/gtk/PresentNow.h"
#include "platform/ui/Application.h"

namespace platform::host::gtk {

namespace {

GtkMessageType messageType(ui::AlertStyle style) {
    switch (style) {
        case ui::AlertStyle::Critical:
            return GTK_MESSAGE_ERROR;
        case ui::AlertStyle::Informational:
            return GTK_MESSAGE_INFO;
        case ui::AlertStyle::Warning:
            break;
    }
    return GTK_MESSAGE_WARNING;
}

}  // namespace

AlertPresenter::AlertPresenter(Ref<ui::Alert> alert, PresenterContext& context, GtkWindow* parent)
    : alert_(std::move(alert)),
      context_(context),
      // Modal with a parent or without: the whole program waits for the
      // answer, so no other window of ours takes a click or a key meanwhile.
      dialog_(gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, messageType(alert_->alertStyle()), GTK_BUTTONS_NONE,
                                     "%s", alert_->messageText().c_str())),
      destroyWatch_(dialog_, context) {
    auto* message = GTK_MESSAGE_DIALOG(dialog_);
    // What its title bar and a taskbar entry of its own name it by.
    gtk_window_set_title(GTK_WINDOW(dialog_), context_.application.identity().name.c_str());
    showInTaskbarWithoutParent();
    if (!alert_->informativeText().empty()) {
        gtk_message_dialog_format_secondary_text(message, "%s", alert_->informativeText().c_str());
    }
    if (alert_->icon()) {
        if (GdkPixbuf* pixbuf = imagePixbuf(*alert_->icon(), gtk_widget_get_scale_factor(dialog_))) {
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            gtk_message_dialog_set_image(message, gtk_image_new_from_pixbuf(pixbuf));
            G_GNUC_END_IGNORE_DEPRECATIONS
            g_object_unref(pixbuf);
        }
    }
    const auto& buttons = alert_->buttons();
    // GTK lays out the action area from the end: the first button, the
    // default, is added last so that it sits at the right.
    for (size_t i = buttons.size(); i-- > 0;) {
        gtk_dialog_add_button(GTK_DIALOG(dialog_), buttons[i]->title().c_str(), static_cast<int>(i));
    }
    if (!buttons.empty()) {
        gtk_dialog_set_default_response(GTK_DIALOG(dialog_), 0);
    }
    GtkWidget* area = gtk_message_dialog_get_message_area(message);
    if (alert_->accessoryView()) {
        accessory_ = makeViewPresenter(alert_->accessoryView(), context_);
        gtk_box_pack_start(GTK_BOX(area), accessory_->widget(), FALSE, FALSE, 0);
    }
    if (alert_->showsSuppressionButton()) {
        suppression_ = gtk_check_button_new_with_label(alert_->suppressionButton()->title().c_str());
        gtk_box_pack_end(GTK_BOX(area), suppression_, FALSE, FALSE, 0);
        gtk_widget_show(suppression_);
        g_signal_connect(suppression_, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                             auto* presenter = static_cast<AlertPresenter*>(self);
                             presenter->context_.act([presenter] {
                                 presenter->context_.input.click(*presenter->alert_->suppressionButton());
                             });
                         }),
                         this);
    }
    g_signal_connect(dialog_, "response", G_CALLBACK(+[](GtkDialog*, int response, gpointer self) {
                         static_cast<AlertPresenter*>(self)->responded(response);
                     }),
                     this);
    g_signal_connect(dialog_, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer self) {
                         return static_cast<AlertPresenter*>(self)->keyPressed(*key);
                     }),
                     this);
    // The window manager's close is the alert's Escape; GTK never destroys
    // the dialog itself: it goes when the alert is answered.
    g_signal_connect(dialog_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         auto* presenter = static_cast<AlertPresenter*>(self);
                         presenter->context_.act([presenter] { presenter->context_.input.closeAlert(*presenter->alert_); });
                         return TRUE;
                     }),
                     this);
    sync();
    presentNow(GTK_WINDOW(dialog_));
}

AlertPresenter::~AlertPresenter() {
    accessory_.reset();
    if (suppression_ != nullptr) {
        g_signal_handlers_disconnect_by_data(suppression_, this);
    }
    g_signal_handlers_disconnect_by_data(dialog_, this);
}

void AlertPresenter::sync() {
    SyncScope scope(context_);
    if (accessory_) {
        accessory_->sync();
    }
    if (suppression_ != nullptr) {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(suppression_),
                                     alert_->suppressionButton()->state() == ui::ControlState::On);
    }
    // A close that would answer nothing is not offered: no title-bar × that does nothing.
    gtk_window_set_deletable(GTK_WINDOW(dialog_), alert_->escapeButton() != nullptr);
    const auto& buttons = alert_->buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog_), static_cast<int>(i))) {
            gtk_widget_set_visible(button, !buttons[i]->isHidden());
            gtk_widget_set_sensitive(button, buttons[i]->isEnabled());
        }
    }
}

// GTK keeps a message dialog out of the taskbar, as its parent's entry
// leads to it; one asked over no window of ours (a question from the status
// menu, the upgrade offer at launch) would have no entry at all, and once
// behind another program's window a person could not find it again.
void AlertPresenter::showInTaskbarWithoutParent() {
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(dialog_), gtk_window_get_transient_for(GTK_WINDOW(dialog_)) != nullptr);
}

void AlertPresenter::takeBackFrom(GtkWindow* parent) {
    if (parent != nullptr && gtk_window_get_transient_for(GTK_WINDOW(dialog_)) != parent) {
        gtk_window_set_transient_for(GTK_WINDOW(dialog_), parent);
        showInTaskbarWithoutParent();
    }
    gtk_window_set_modal(GTK_WINDOW(dialog_), TRUE);
    // On top of the toolkit's grabs: a grab already held stays where it was.
    gtk_grab_remove(dialog_);
    gtk_grab_add(dialog_);
    presentNow(GTK_WINDOW(dialog_));
}

void AlertPresenter::responded(int response) {
    if (response >= 0) {
        context_.act([&] { context_.input.pressAlertButton(*alert_, static_cast<size_t>(response)); });
    }
}

// Keys go to the alert's key equivalents (Return is the first button's),
// whichever widget has the focus.
gboolean AlertPresenter::keyPressed(const GdkEventKey& key) {
    const char* equivalent = nullptr;
    if (key.keyval == GDK_KEY_Return || key.keyval == GDK_KEY_KP_Enter) {
        equivalent = "\r";
    } else if (key.keyval == GDK_KEY_Escape) {
        equivalent = "\x1b";
    }
    if (equivalent == nullptr) {
        return FALSE;
    }
    context_.act([&] { context_.input.pressAlertKey(*alert_, equivalent); });
    return TRUE;
}

}  // namespace platform::host::gtk
