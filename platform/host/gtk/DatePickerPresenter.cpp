// A date picker as an entry of the local time, in the picker's own form
// ("17:00", "5:00 PM" on a 12-hour clock, with seconds or the day when the
// picker shows them). Every keystroke hands the entry's whole text to the
// picker, which reads it as the person's clock writes times ("1700", "17.00",
// "5 pm") or refuses it: a refused text stays in the entry with a note beside
// it saying it is no time, and nothing acts on the value the entry no longer
// shows. Return is the picker's Return: the Return button of its window or
// popover. Only a text the person typed is ever handed over: an entry the
// program filled is never read back into the picker.

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/ui/DatePicker.h"

namespace platform::host::gtk {

namespace {

// The note shown under an entry while it holds a text that is no time.
GtkWidget* refusalNoteNew(GtkWidget* entry) {
    GtkWidget* note = gtk_popover_new(entry);
    g_object_ref_sink(note);
    gtk_popover_set_modal(GTK_POPOVER(note), FALSE);
    gtk_popover_set_position(GTK_POPOVER(note), GTK_POS_BOTTOM);
    GtkWidget* label = gtk_label_new("");
    gtk_widget_set_margin_start(label, 6);
    gtk_widget_set_margin_end(label, 6);
    gtk_widget_set_margin_top(label, 4);
    gtk_widget_set_margin_bottom(label, 4);
    gtk_widget_show(label);
    gtk_container_add(GTK_CONTAINER(note), label);
    g_object_set_data(G_OBJECT(entry), kRefusalNoteKey, note);
    return note;
}

class DatePickerPresenter : public ViewPresenter {
public:
    DatePickerPresenter(const Ref<ui::DatePicker>& picker, PresenterContext& context)
        : ViewPresenter(picker, gtk_entry_new(), context), picker_(*picker), note_(refusalNoteNew(widget())) {
        // The frame decides the width, not the toolkit's wide default.
        gtk_entry_set_width_chars(GTK_ENTRY(widget()), 2);
        g_signal_connect(widget(), "changed", G_CALLBACK(+[](GtkEditable*, gpointer self) {
                             static_cast<DatePickerPresenter*>(self)->edited();
                         }),
                         this);
        g_signal_connect(widget(), "activate", G_CALLBACK(+[](GtkEntry*, gpointer self) {
                             static_cast<DatePickerPresenter*>(self)->returned();
                         }),
                         this);
        g_signal_connect(widget(), "focus-out-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                             static_cast<DatePickerPresenter*>(self)->left();
                             return FALSE;
                         }),
                         this);
    }

    ~DatePickerPresenter() override {
        g_object_set_data(G_OBJECT(widget()), kRefusalNoteKey, nullptr);
        gtk_widget_destroy(note_);
        g_object_unref(note_);
    }

private:
    // A person's keystroke: the picker reads the whole text.
    void edited() {
        if (context_.syncing) {
            return;
        }
        typedByPerson_ = true;
        const std::string text = gtk_entry_get_text(GTK_ENTRY(widget()));
        context_.act([&] { context_.input.type(picker_, text); });
    }

    // Return: the entry shows the time in the picker's form, and the
    // window's or popover's Return button is pressed.
    void returned() {
        typedByPerson_ = false;
        context_.act([&] { context_.input.endEditing(picker_); });
    }

    // The focus gone elsewhere: the entry shows the time in the picker's form.
    void left() {
        if (context_.syncing || !typedByPerson_) {
            return;
        }
        typedByPerson_ = false;
        context_.syncAll = true;
        context_.requestSync();
    }

    // The entry a person is typing in keeps the text as typed ("9:5" stays,
    // not "09:05" under the cursor); every other entry shows the picker's
    // value, or the text it refused.
    void syncFromOtherObjects() override {
        const auto& refused = picker_.refusedText();
        const std::string shown = refused ? *refused : picker_.text();
        if (shown != gtk_entry_get_text(GTK_ENTRY(widget())) && !(typedByPerson_ && gtk_widget_has_focus(widget()))) {
            gtk_entry_set_text(GTK_ENTRY(widget()), shown.c_str());
        }
        showRefusal(refused.has_value());
    }

    void showRefusal(bool refused) {
        GtkStyleContext* style = gtk_widget_get_style_context(widget());
        if (refused != static_cast<bool>(gtk_style_context_has_class(style, GTK_STYLE_CLASS_ERROR))) {
            (refused ? gtk_style_context_add_class : gtk_style_context_remove_class)(style, GTK_STYLE_CLASS_ERROR);
        }
        const bool noted = refused && !picker_.refusalNote().empty() && gtk_widget_get_mapped(widget());
        if (noted) {
            GtkWidget* label = gtk_bin_get_child(GTK_BIN(note_));
            if (picker_.refusalNote() != gtk_label_get_text(GTK_LABEL(label))) {
                gtk_label_set_text(GTK_LABEL(label), picker_.refusalNote().c_str());
            }
        }
        if (noted != static_cast<bool>(gtk_widget_get_visible(note_))) {
            gtk_widget_set_visible(note_, noted ? TRUE : FALSE);
        }
    }

    ui::DatePicker& picker_;
    GtkWidget* note_;
    bool typedByPerson_ = false;  // the entry's text is the person's, not yet finished
};

}  // namespace

std::unique_ptr<ViewPresenter> makeDatePickerPresenter(const Ref<ui::DatePicker>& picker, PresenterContext& context) {
    return std::make_unique<DatePickerPresenter>(picker, context);
}

}  // namespace platform::host::gtk
