#include "platform/ui/ImageView.h"

namespace platform::ui {

// A null image is taken like any other: it empties the well, then the action is sent.
bool ImageView::dropImage(Ref<graphics::Image> image) {
    if (!isEnabled() || !editable_) {
        return false;
    }
    assignAndAnnounce(image_, std::move(image));
    sendAction();
    return true;
}

}  // namespace platform::ui
