#pragma once

#include <string_view>

#include "interface/layout/Measurer.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

namespace layout {

// The size a control needs to show its text whole: as the toolkit that draws
// it measures it, where a front end runs one; else the text as measured in the
// system font, with room for the toolkit's usual padding, indicator or arrow.
// A control without text keeps its frame's size where it has one, else a size
// usual for its kind; the toolkit may widen it, never narrow it.
platform::graphics::Size naturalSize(const platform::ui::View& view, const Measurer& measurer);
// The same control showing the given title in place of its own.
platform::graphics::Size naturalSizeWithTitle(const platform::ui::View& view, std::string_view title,
                                              const Measurer& measurer);

// The control given this width: a label's text wraps at word boundaries and
// it grows as high as its lines; other controls keep their natural height.
platform::graphics::Size naturalSizeInWidth(const platform::ui::View& view, double width,
                                            const Measurer& measurer);

}  // namespace layout
