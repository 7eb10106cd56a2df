#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

// Placing the trigger editor's controls: frames count from the top left of
// the view that holds them.
namespace editor_layout {

template <class T>
platform::Ref<T> put(const platform::Ref<platform::ui::View>& holder, platform::Ref<T> control,
                     platform::graphics::Rect frame) {
    control->setFrame(frame);
    holder->addSubview(control);
    return control;
}

// A label in front of the control it names.
inline platform::Ref<platform::ui::TextField> caption(const platform::Ref<platform::ui::View>& holder, std::string text,
                                                      platform::graphics::Rect frame) {
    return put(holder, platform::ui::TextField::label(std::move(text)), frame);
}

// The name assistive technology reads for a control a caption names: the
// caption's text without its closing colon.
inline void nameAfter(platform::ui::View& control, std::string caption) {
    if (!caption.empty() && caption.back() == ':') caption.pop_back();
    control.accessibilityLabel = std::move(caption);
}

}  // namespace editor_layout
