/*
 * Builds the effects the windows share: the toolbar picture list, the flip transition, fades, the
 * drop-in spring and image resizing. Each fade works the same way: the view's alpha is set to
 * zero, and then a group recorded in the AnimationLog sets it to one over the given duration.
 * Image resizing checks both the source size and the target size before drawing into a new image.
 * scaleImageWithHeight only works out the width, so every check and every "Invalid Image" log line
 * comes from imageResize.
 */
#include "interface/effects/KorvVisuals.h"

#include <cmath>

#include "drawing/StatusIconKit.h"
#include "platform/foundation/Log.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using platform::Ref;
using platform::graphics::Image;
namespace ui = platform::ui;

namespace {
// The length, in seconds, of replaceSubviewWithFadeInEffect's fade.
constexpr double kSubviewFadeDuration = 1.0;
}  // namespace

std::vector<Ref<Image>> KorvVisuals::getPrefsToolbarImages() {
    // The order is the pane order, so the index of a picture is its pane's number; each entry is a
    // separate call into the drawing kit.
    return {StatusIconKit::imageOfGeneralIcon(),       StatusIconKit::imageOfSessionsIcon(),
            StatusIconKit::imageOfTriggersIcon(),      StatusIconKit::imageOfRizorAvudeIcon(),
            StatusIconKit::imageOfHotkeysIcon(),       StatusIconKit::imageOfNotificationsIcon(),
            StatusIconKit::imageOfAppearanceIcon(),    StatusIconKit::imageOfStatsIcon(),
            StatusIconKit::imageOfVuvuzodoIcon()};
}

ui::Transition KorvVisuals::getAnimation() {
    ui::Transition flip;
    flip.type = "flip";
    flip.subtype = "fromTop";
    flip.timing = "easeInEaseOut";
    // Keeps the flipped state at the end of the transition, then removes the transition from the
    // layer.
    flip.fillsForwards = true;
    flip.removedOnCompletion = true;
    return flip;
}

void KorvVisuals::replaceSubviewWithFadeInEffect(ui::AnimationLog& animations, const Ref<ui::View>& container,
                                                 const ui::View* oldView, const Ref<ui::View>& newView) {
    // With a missing container or new view nothing changes, not even any alpha value.
    if (!container || !newView) {
        return;
    }
    // Both views get layers so that the alpha change has a layer to animate.
    container->setWantsLayer(true);
    newView->setWantsLayer(true);
    // Every current subview is made transparent before the swap, oldView included, so a removed
    // view that is shown again elsewhere stays invisible until its alpha is reset.
    for (const auto& subview : container->subviews()) {
        subview->setAlphaValue(0.0);
    }
    newView->setAlphaValue(0.0);
    // The new view starts at zero, and the recorded group takes it to full opacity over
    // kSubviewFadeDuration.
    animations.runGroup(kSubviewFadeDuration, [&newView] { newView->setAlphaValue(1.0); }, "fade in");
    container->replaceSubview(oldView, newView);
    container->setNeedsDisplay(true);
}

void KorvVisuals::fadeInView(ui::AnimationLog& animations, const Ref<ui::View>& view, ui::Window& window,
                             float duration) {
    if (!view) {
        return;
    }
    view->setAlphaValue(0.0);
    // The outgoing content view is left transparent once it has been replaced.
    if (window.contentView()) {
        window.contentView()->setAlphaValue(0.0);
    }
    window.setContentView(view);
    animations.runGroup(duration, [&view] { view->setAlphaValue(1.0); }, "fade in");
}

ui::SpringAnimation KorvVisuals::dropInSpring() {
    ui::SpringAnimation spring;
    // Additive, so the y position starts 200 points away from the layer's own position and settles
    // back onto it at 0.
    spring.keyPath = "position.y";
    spring.from = 200.0F;
    spring.to = 0.0F;
    spring.mass = 0.6;
    spring.damping = 10.0;
    spring.stiffness = 125.0;
    spring.initialVelocity = 0.0;
    spring.additive = true;  // an offset from where the layer is
    return spring;
}

void KorvVisuals::addAnimationToView(ui::View& view) {
    // A view with no layer gets no animation.
    if (ui::Layer* layer = view.layer()) {
        layer->addAnimation(dropInSpring(), "animation");
    }
}

Ref<Image> KorvVisuals::imageResize(const Ref<Image>& image, platform::graphics::Size size, platform::Log* log) {
    // Written as !(x > 0) so that a NaN size fails the check as well as a zero or negative one.
    const bool valid = image && std::isfinite(image->size().width) && std::isfinite(image->size().height) &&
                       image->size().width > 0.0 && image->size().height > 0.0;
    if (!valid || !(size.width > 0.0) || !(size.height > 0.0)) {
        if (log != nullptr) {
            log->write("Invalid Image");
        }
        return nullptr;
    }
    // The source is drawn stretched into the new frame; images are shared
    // (the drawing kit hands out one per drawing), so the source is left as it is.
    auto resized = Image::make(size, [image, size](platform::graphics::Context& context) {
        return image->drawInRect(context, platform::graphics::Rect{0.0, 0.0, size.width, size.height});
    });
    // The template flag is carried over, so a resized menu bar picture still takes the system's
    // tint.
    resized->setTemplate(image->isTemplate());
    return resized;
}

Ref<Image> KorvVisuals::scaleImageWithHeight(const Ref<Image>& image, float height, platform::Log* log) {
    // A missing source, or one whose height is zero or NaN, is passed on as nullptr so the failure
    // is logged in the usual way.
    if (!image || !(image->size().height > 0.0)) {
        return imageResize(nullptr, {}, log);
    }
    // For example, a 32×16 image at height 20 gives a ratio of 2 and a width of 40; a height that
    // is not positive is then rejected by imageResize.
    const float ratio = static_cast<float>(image->size().width / image->size().height);
    const float width = ratio * height;
    return imageResize(image, {width, height}, log);
}
