#pragma once

#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

// Putting the trigger editor's controls into the views that hold them; the
// interface's layout (interface/layout/) places and sizes them.
namespace editor_layout {

template <class T>
platform::Ref<T> put(const platform::Ref<platform::ui::View>& holder, platform::Ref<T> control) {
    holder->addSubview(control);
    return control;
}

// A label the editor changes (a caption that follows the criterion, a value's text).
inline platform::Ref<platform::ui::TextField> caption(const platform::Ref<platform::ui::View>& holder, std::string text) {
    return put(holder, platform::ui::TextField::label(std::move(text)));
}

// The name assistive technology reads for a control a caption names: the
// caption's text without its closing colon.
inline void nameAfter(platform::ui::View& control, std::string caption) {
    if (!caption.empty() && caption.back() == ':') caption.pop_back();
    control.accessibilityLabel = std::move(caption);
}

}  // namespace editor_layout
