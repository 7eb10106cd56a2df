// A date picker as an entry of the local time ("14:30", with seconds or the
// day when the picker shows them). A typed text that reads as a time is picked
// at once, through the picker's user path, so that whatever follows the
// typing (Tab, a click on a button, Return) finds the picker holding it and a
// second picker kept equal to this one shows it too. Return or leaving the
// entry puts back the picker's value over a text that is no time. Only a text
// the person typed is ever picked: an entry the program filled is never read
// back into the picker.

#include <cstdio>
#include <optional>

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/ui/DatePicker.h"

namespace platform::host::gtk {

namespace {

class DatePickerPresenter : public ViewPresenter {
public:
    DatePickerPresenter(const Ref<ui::DatePicker>& picker, PresenterContext& context)
        : ViewPresenter(picker, gtk_entry_new(), context), picker_(*picker) {
        // The frame decides the width, not the toolkit's wide default.
        gtk_entry_set_width_chars(GTK_ENTRY(widget()), 2);
        g_signal_connect(widget(), "changed", G_CALLBACK(+[](GtkEditable*, gpointer self) {
                             static_cast<DatePickerPresenter*>(self)->edited();
                         }),
                         this);
        g_signal_connect(widget(), "activate", G_CALLBACK(+[](GtkEntry*, gpointer self) {
                             static_cast<DatePickerPresenter*>(self)->finished();
                         }),
                         this);
        g_signal_connect(widget(), "focus-out-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                             static_cast<DatePickerPresenter*>(self)->finished();
                             return FALSE;
                         }),
                         this);
    }

private:
    bool showsSeconds() const {
        return (picker_.elements() & ui::DatePickerElement::HourMinuteSecond) == ui::DatePickerElement::HourMinuteSecond;
    }
    bool showsDay() const { return (picker_.elements() & ui::DatePickerElement::YearMonthDay) != 0; }

    std::string text() const {
        GDateTime* time = g_date_time_new_from_unix_local(static_cast<gint64>(picker_.dateValue().seconds));
        if (time == nullptr) {
            return {};
        }
        std::string pattern = showsDay() ? "%Y-%m-%d " : "";
        pattern += showsSeconds() ? "%H:%M:%S" : "%H:%M";
        gchar* formatted = g_date_time_format(time, pattern.c_str());
        std::string result = formatted != nullptr ? formatted : "";
        g_free(formatted);
        g_date_time_unref(time);
        return result;
    }

    // A person's keystroke: the time is picked as soon as the text reads as one.
    void edited() {
        if (context_.syncing) {
            return;
        }
        typedByPerson_ = true;
        if (const auto date = typedDate()) {
            pick(*date);
        }
    }

    // Return, or the focus gone elsewhere: a text that is no time gives way to
    // the picker's value, a time is shown in the picker's own form.
    void finished() {
        if (context_.syncing || !typedByPerson_) {
            return;
        }
        if (const auto date = typedDate()) {
            pick(*date);
        }
        typedByPerson_ = false;
        context_.syncAll = true;
        context_.requestSync();
    }

    void pick(Date date) {
        if (date.seconds != picker_.dateValue().seconds) {
            context_.act([&] { context_.input.pickDate(picker_, date); });
        }
    }

    // The entry's text read as a time on the picker's day; nullopt when it is none.
    std::optional<Date> typedDate() const {
        const char* entered = gtk_entry_get_text(GTK_ENTRY(widget()));
        GDateTime* shown = g_date_time_new_from_unix_local(static_cast<gint64>(picker_.dateValue().seconds));
        if (shown == nullptr) {
            return std::nullopt;
        }
        int year = g_date_time_get_year(shown);
        int month = g_date_time_get_month(shown);
        int day = g_date_time_get_day_of_month(shown);
        g_date_time_unref(shown);
        int hour = 0;
        int minute = 0;
        int second = 0;
        const bool read = showsDay() ? std::sscanf(entered, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) >= 5
                                     : std::sscanf(entered, "%d:%d:%d", &hour, &minute, &second) >= 2;
        GDateTime* picked = read ? g_date_time_new_local(year, month, day, hour, minute, second) : nullptr;
        if (picked == nullptr) {
            return std::nullopt;
        }
        const Date date{static_cast<double>(g_date_time_to_unix(picked))};
        g_date_time_unref(picked);
        return date;
    }

    // The entry a person is typing in keeps the text as typed ("9:5" stays,
    // not "09:05" under the cursor); every other entry shows the picker's value.
    void syncFromOtherObjects() override {
        const std::string shown = text();
        if (shown != gtk_entry_get_text(GTK_ENTRY(widget())) && !(typedByPerson_ && gtk_widget_has_focus(widget()))) {
            gtk_entry_set_text(GTK_ENTRY(widget()), shown.c_str());
        }
    }

    ui::DatePicker& picker_;
    bool typedByPerson_ = false;  // the entry's text is the person's, not yet finished
};

}  // namespace

std::unique_ptr<ViewPresenter> makeDatePickerPresenter(const Ref<ui::DatePicker>& picker, PresenterContext& context) {
    return std::make_unique<DatePickerPresenter>(picker, context);
}

}  // namespace platform::host::gtk
