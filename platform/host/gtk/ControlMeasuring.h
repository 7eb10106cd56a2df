#pragma once

#include "platform/host/gtk/PresenterContext.h"
#include "platform/ui/ControlMeasurer.h"

namespace platform::host::gtk {

// Controls measured as GTK draws them: the control's own presenter makes its
// widget, brought up to the model (its text, items, indicator), and GTK
// answers the widget's natural size in the desktop's font, text scale and
// theme. Tables, pictures and plain views are the layout's to size.
class ControlMeasuring final : public ui::ControlMeasurer {
public:
    explicit ControlMeasuring(PresenterContext& context) : context_(context) {}

    std::optional<graphics::Size> measure(const ui::View& view, std::optional<std::string_view> title,
                                          double width) const override;

private:
    PresenterContext& context_;
};

}  // namespace platform::host::gtk
