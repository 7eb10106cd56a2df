#pragma once

#include <string_view>

#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

namespace platform::ui {
class TextMeasurer;
}

namespace layout {

// The size a control needs to show its text whole: the text as the measurer
// measures it in the system font, with room for the desktop toolkit's padding,
// indicator or arrow. A control without text keeps its frame's size where it
// has one, else a size usual for its kind.
platform::graphics::Size naturalSize(const platform::ui::View& view, const platform::ui::TextMeasurer& measurer);
// The same control showing the given title in place of its own.
platform::graphics::Size naturalSizeWithTitle(const platform::ui::View& view, std::string_view title,
                                              const platform::ui::TextMeasurer& measurer);

// The control given this width: a label's text wraps at word boundaries and
// it grows as high as its lines; other controls keep their natural height.
platform::graphics::Size naturalSizeInWidth(const platform::ui::View& view, double width,
                                            const platform::ui::TextMeasurer& measurer);

}  // namespace layout
