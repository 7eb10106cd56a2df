#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/View.h"

namespace platform::ui {

// Holds the view shown in a popover (or another container).
class ViewController : public Object {
public:
    ViewController() = default;
    explicit ViewController(Ref<View> view) : view_(std::move(view)) {}

    const Ref<View>& view() const { return view_; }
    void setView(Ref<View> view) { view_ = std::move(view); }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

private:
    Ref<View> view_;
    std::string title_;
};

}  // namespace platform::ui
