// A date picker of the clock style as a clock face: the hour and minute hands
// of its local time, drawn in the theme's text colour. It shows the time a
// picker beside it edits; only that one takes typing, so a person meets one
// field for the time, not two alike. Screen readers hear it as a picture
// named by the time it shows.

#include <cmath>
#include <numbers>

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/ui/DatePicker.h"

namespace platform::host::gtk {

namespace {

// draw reads only shown_, and only syncFromOtherObjects changes it, so a redraw is queued just
// when the shown minute changes.
class ClockFacePresenter : public ViewPresenter {
public:
    ClockFacePresenter(const Ref<ui::DatePicker>& picker, PresenterContext& context)
        : ViewPresenter(picker, gtk_drawing_area_new(), context), picker_(*picker) {
        atk_object_set_role(gtk_widget_get_accessible(widget()), ATK_ROLE_IMAGE);
        g_signal_connect(widget(), "draw", G_CALLBACK(+[](GtkWidget* area, cairo_t* cr, gpointer self) -> gboolean {
                             static_cast<ClockFacePresenter*>(self)->draw(area, cr);
                             // Returning FALSE lets any later draw handlers of the area still run.
                             return FALSE;
                         }),
                         this);
    }

private:
    // An hour of -1 means no time could be read; draw then paints nothing.
    struct Shown {
        int hour = -1;
        int minute = -1;
        bool operator==(const Shown&) const = default;
    };

    // The picker's seconds are turned into local time by GLib; when GLib cannot make a date from
    // them, the -1 pair is returned.
    Shown localTime() const {
        GDateTime* time = g_date_time_new_from_unix_local(static_cast<gint64>(picker_.dateValue().seconds));
        if (time == nullptr) {
            return {};
        }
        const Shown shown{g_date_time_get_hour(time), g_date_time_get_minute(time)};
        g_date_time_unref(time);
        return shown;
    }

    void syncFromOtherObjects() override {
        const Shown time = localTime();
        // A change of seconds within the same minute neither renames nor redraws the face.
        if (time == shown_) {
            return;
        }
        shown_ = time;
        gchar* name = g_strdup_printf("%02d:%02d", time.hour, time.minute);
        atk_object_set_name(gtk_widget_get_accessible(widget()), name);
        g_free(name);
        gtk_widget_queue_draw(widget());
    }

    void draw(GtkWidget* area, cairo_t* cr) const {
        const double width = gtk_widget_get_allocated_width(area);
        const double height = gtk_widget_get_allocated_height(area);
        // The ring stays inside the area with room for its stroke: an area of 40 by 30 gives a
        // radius of 13.5.
        const double radius = std::min(width, height) / 2.0 - 1.5;
        // The face is skipped when the shorter side is 7 pixels or less, or when no time was read.
        if (radius <= 2.0 || shown_.hour < 0) {
            return;
        }
        GdkRGBA ink;
        // The ink follows the widget's current state flags, so the face takes the theme's colour
        // for that state.
        gtk_style_context_get_color(gtk_widget_get_style_context(area), gtk_widget_get_state_flags(area), &ink);
        gdk_cairo_set_source_rgba(cr, &ink);
        // From here the origin is the centre. Angles run clockwise from twelve o'clock: x is
        // sin(angle) and y is -cos(angle), because cairo's y grows downward.
        cairo_translate(cr, width / 2.0, height / 2.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

        cairo_set_line_width(cr, 1.5);
        cairo_arc(cr, 0, 0, radius, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        for (int mark = 0; mark < 12; ++mark) {
            const double angle = mark * std::numbers::pi / 6.0;
            // The marks at 12, 3, 6 and 9 start nearer the centre (0.78 of the radius) than the
            // other eight (0.86); all of them end at 0.95.
            const double inner = radius * (mark % 3 == 0 ? 0.78 : 0.86);
            cairo_move_to(cr, inner * std::sin(angle), -inner * std::cos(angle));
            cairo_line_to(cr, radius * 0.95 * std::sin(angle), -radius * 0.95 * std::cos(angle));
        }
        cairo_set_line_width(cr, 1.0);
        // All twelve marks are stroked at once, thinner than the ring.
        cairo_stroke(cr);

        const double minuteAngle = shown_.minute * std::numbers::pi / 30.0;
        // The hour hand moves on with the minutes: at 14:30 it stands at (2 + 0.5)·π/6, halfway
        // between 2 and 3, and the minute hand at 30·π/30 = π, straight down.
        const double hourAngle = ((shown_.hour % 12) + shown_.minute / 60.0) * std::numbers::pi / 6.0;
        const auto hand = [cr](double angle, double length, double thickness) {
            cairo_set_line_width(cr, thickness);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, length * std::sin(angle), -length * std::cos(angle));
            cairo_stroke(cr);
        };
        // The hour hand is drawn shorter and thicker than the minute hand.
        hand(hourAngle, radius * 0.5, 2.5);
        hand(minuteAngle, radius * 0.75, 1.5);
    }

    ui::DatePicker& picker_;
    Shown shown_;
};

}  // namespace

std::unique_ptr<ViewPresenter> makeClockFacePresenter(const Ref<ui::DatePicker>& picker, PresenterContext& context) {
    return std::make_unique<ClockFacePresenter>(picker, context);
}

}  // namespace platform::host::gtk
