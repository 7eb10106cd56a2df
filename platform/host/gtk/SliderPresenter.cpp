// A slider as a horizontal scale with its tick marks; a person's move takes
// the slider's user path.

#include "platform/host/gtk/ControlPresenters.h"
#include "platform/ui/Slider.h"

namespace platform::host::gtk {

namespace {

// Keeps a GTK scale in step with a ui::Slider: syncContent pushes the slider's range, tick marks
// and value into the scale, and value-changed sends a person's moves back through moved.
class SliderPresenter : public ViewPresenter {
public:
    // The scale starts at 0 to 1 in steps of 0.01 until the first syncContent sets the slider's
    // own range; the number a scale draws beside itself is turned off.
    SliderPresenter(const Ref<ui::Slider>& slider, PresenterContext& context)
        : ViewPresenter(slider, gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0.0, 1.0, 0.01), context),
          slider_(*slider) {
        gtk_scale_set_draw_value(GTK_SCALE(widget()), FALSE);
        // The captureless lambda converts to a plain function pointer; the presenter arrives as
        // its user data.
        g_signal_connect(widget(), "value-changed", G_CALLBACK(+[](GtkRange* range, gpointer self) {
                             static_cast<SliderPresenter*>(self)->moved(gtk_range_get_value(range));
                         }),
                         this);
    }

private:
    void moved(double value) {
        context_.act([&] { context_.input.slide(slider_, value); });
    }

    void syncContent() override {
        auto* range = GTK_RANGE(widget());
        const double min = slider_.minValue();
        // A maximum not above the minimum becomes min + 1, so the scale never gets an empty or
        // reversed range: min 5 and max 5 give 5 to 6.
        const double max = slider_.maxValue() > min ? slider_.maxValue() : min + 1.0;
        const int64_t ticks = slider_.numberOfTickMarks();
        // Range and marks are redone only when one of the three differs from what was last shown;
        // shownTicks_ starting at -1 makes the first sync do it for any tick count other than -1.
        if (min != shownMin_ || max != shownMax_ || ticks != shownTicks_) {
            gtk_range_set_range(range, min, max);
            gtk_scale_clear_marks(GTK_SCALE(range));
            // Marks are spread evenly with both ends marked, and fewer than two ticks draws none.
            // With min 0, max 10 and 5 ticks, i / 4 places them at 0, 2.5, 5, 7.5 and 10.
            for (int64_t i = 0; ticks > 1 && i < ticks; ++i) {
                gtk_scale_add_mark(GTK_SCALE(range), min + (max - min) * static_cast<double>(i) / static_cast<double>(ticks - 1),
                                   GTK_POS_BOTTOM, nullptr);
            }
            shownMin_ = min;
            shownMax_ = max;
            shownTicks_ = ticks;
        }
        // The value is set only when it differs, so an unchanged value emits no value-changed
        // signal.
        if (gtk_range_get_value(range) != slider_.doubleValue()) {
            gtk_range_set_value(range, slider_.doubleValue());
        }
    }

    ui::Slider& slider_;
    double shownMin_ = 0.0;
    double shownMax_ = 0.0;
    int64_t shownTicks_ = -1;
};

}  // namespace

std::unique_ptr<ViewPresenter> makeSliderPresenter(const Ref<ui::Slider>& slider, PresenterContext& context) {
    return std::make_unique<SliderPresenter>(slider, context);
}

}  // namespace platform::host::gtk
