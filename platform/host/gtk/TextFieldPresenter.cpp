// A text field: an entry while editable (a person's typing and Return take
// the field's user paths), a label otherwise. Leaving an edited entry (Tab,
// a click elsewhere) ends the editing as Return does, so what was typed is
// kept either way.

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/ui/TextField.h"

namespace platform::host::gtk {

namespace {

class TextFieldPresenter : public ViewPresenter {
public:
    TextFieldPresenter(const Ref<ui::TextField>& field, PresenterContext& context)
        : ViewPresenter(field, field->isEditable() ? gtk_entry_new() : gtk_label_new(""), context), field_(*field) {
        if (GTK_IS_ENTRY(widget())) {
            // The frame decides the width, not the toolkit's wide default.
            gtk_entry_set_width_chars(GTK_ENTRY(widget()), 2);
            g_signal_connect(widget(), "changed", G_CALLBACK(+[](GtkEditable*, gpointer self) {
                                 static_cast<TextFieldPresenter*>(self)->edited();
                             }),
                             this);
            g_signal_connect(widget(), "activate", G_CALLBACK(+[](GtkEntry*, gpointer self) {
                                 static_cast<TextFieldPresenter*>(self)->returned();
                             }),
                             this);
            g_signal_connect(widget(), "focus-out-event",
                             G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                                 auto* presenter = static_cast<TextFieldPresenter*>(self);
                                 if (presenter->edited_) presenter->returned();
                                 return FALSE;
                             }),
                             this);
        } else {
            gtk_label_set_xalign(GTK_LABEL(widget()), 0.0F);
            gtk_label_set_line_wrap(GTK_LABEL(widget()), TRUE);
        }
    }

private:
    void edited() {
        context_.act([this] {
            const std::string text = gtk_entry_get_text(GTK_ENTRY(widget()));
            edited_ = edited_ || text != field_.stringValue();
            context_.input.type(field_, text);
        });
    }
    void returned() {
        edited_ = false;
        context_.act([this] { context_.input.endEditing(field_); });
    }

    void syncContent() override {
        const std::string text = field_.stringValue();
        if (GTK_IS_ENTRY(widget())) {
            auto* entry = GTK_ENTRY(widget());
            if (text != gtk_entry_get_text(entry)) {
                gtk_entry_set_text(entry, text.c_str());
            }
            const char* placeholder = gtk_entry_get_placeholder_text(entry);
            if (field_.placeholderString() != (placeholder != nullptr ? placeholder : "")) {
                gtk_entry_set_placeholder_text(entry, field_.placeholderString().c_str());
            }
            gtk_editable_set_editable(GTK_EDITABLE(entry), field_.isEditable());
        } else if (text != gtk_label_get_text(GTK_LABEL(widget()))) {
            gtk_label_set_text(GTK_LABEL(widget()), text.c_str());
        }
    }

    ui::TextField& field_;
    bool edited_ = false;  // typed into since the editing last ended
};

}  // namespace

std::unique_ptr<ViewPresenter> makeTextFieldPresenter(const Ref<ui::TextField>& field, PresenterContext& context) {
    return std::make_unique<TextFieldPresenter>(field, context);
}

}  // namespace platform::host::gtk
