#pragma once

#include <optional>
#include <string_view>

#include "platform/graphics/Geometry.h"

namespace platform::ui {

class View;

// The size the desktop's toolkit gives a control as it draws it: its text in
// the desktop's font at the desktop's text scale, with the theme's padding,
// borders and indicators. A front end that draws controls answers it; without
// one the layout measures texts itself.
class ControlMeasurer {
public:
    virtual ~ControlMeasurer() = default;

    // The control's natural size, showing the title in place of its own text
    // where one is given; a label given a width above 0 wraps in it and is as
    // high as its lines. Nothing when the toolkit does not draw this kind of
    // view (a plain view, a table) or is not running.
    virtual std::optional<graphics::Size> measure(const View& view, std::optional<std::string_view> title,
                                                  double width) const = 0;
};

}  // namespace platform::ui
