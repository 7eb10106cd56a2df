// A date picker as an entry of the local time ("14:30", with seconds or the
// day when the picker shows them); Return or leaving the entry picks the
// typed time through the picker's user path, a text that is no time is put
// back.

#include <cstdio>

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
        g_signal_connect(widget(), "activate", G_CALLBACK(+[](GtkEntry*, gpointer self) {
                             static_cast<DatePickerPresenter*>(self)->typed();
                         }),
                         this);
        g_signal_connect(widget(), "focus-out-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                             static_cast<DatePickerPresenter*>(self)->typed();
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

    void typed() {
        if (context_.syncing) {
            return;
        }
        const char* entered = gtk_entry_get_text(GTK_ENTRY(widget()));
        GDateTime* shown = g_date_time_new_from_unix_local(static_cast<gint64>(picker_.dateValue().seconds));
        if (shown == nullptr) {
            return;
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
            context_.requestSync();  // not a time: the picker's value is shown again
            return;
        }
        const Date date{static_cast<double>(g_date_time_to_unix(picked))};
        g_date_time_unref(picked);
        if (date.seconds != picker_.dateValue().seconds) {
            context_.act([&] { context_.input.pickDate(picker_, date); });
        }
    }

    void syncFromOtherObjects() override {
        const std::string shown = text();
        if (shown != gtk_entry_get_text(GTK_ENTRY(widget())) && !gtk_widget_has_focus(widget())) {
            gtk_entry_set_text(GTK_ENTRY(widget()), shown.c_str());
        }
    }

    ui::DatePicker& picker_;
};

}  // namespace

std::unique_ptr<ViewPresenter> makeDatePickerPresenter(const Ref<ui::DatePicker>& picker, PresenterContext& context) {
    return std::make_unique<DatePickerPresenter>(picker, context);
}

}  // namespace platform::host::gtk
