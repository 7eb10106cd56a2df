#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"

namespace platform::ui {

enum class ImageScaling { ProportionallyDown, AxesIndependently, None, ProportionallyUpOrDown };

// Shows an image. An editable image view is an image well: the user drops
// an image on it.
class ImageView : public Control {
public:
    ImageView() = default;
    explicit ImageView(Ref<graphics::Image> image) : image_(std::move(image)) {}

    const Ref<graphics::Image>& image() const { return image_; }
    void setImage(Ref<graphics::Image> image) { assignAndAnnounce(image_, std::move(image)); }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { assignAndAnnounce(editable_, editable); }
    ImageScaling imageScaling() const { return scaling_; }
    void setImageScaling(ImageScaling scaling) { scaling_ = scaling; }

    // The user drops an image: taken (then the action is sent) only by an
    // enabled, editable view. Dropping nothing empties the well.
    bool dropImage(Ref<graphics::Image> image);

private:
    Ref<graphics::Image> image_;
    bool editable_ = false;
    ImageScaling scaling_ = ImageScaling::ProportionallyDown;
};

}  // namespace platform::ui
