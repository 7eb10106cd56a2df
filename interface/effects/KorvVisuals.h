#pragma once

#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Animation.h"

namespace platform {
class Log;
}

namespace platform::ui {
class AnimationLog;
class View;
class Window;
}  // namespace platform::ui

// The visual effects the windows and popovers share, and picture resizing.
// Animations are handed to the interface's record of animations: the final
// state is applied at once and the front end plays the change.
class KorvVisuals {
public:
    // A new list of the nine preference toolbar pictures, by pane number:
    // General, Sessions, Triggers, Rizor Avude, Hotkeys, Notifications,
    // Appearance, Statistics, then the companion's picture.
    static std::vector<platform::Ref<platform::graphics::Image>> getPrefsToolbarImages();

    // The welcome pages' page turn: a flip from the top.
    static platform::ui::Transition getAnimation();

    // The new view takes the old one's place in the container and fades in
    // over a second; every view that was in the container is left transparent.
    static void replaceSubviewWithFadeInEffect(platform::ui::AnimationLog& animations,
                                               const platform::Ref<platform::ui::View>& container,
                                               const platform::ui::View* oldView,
                                               const platform::Ref<platform::ui::View>& newView);

    // The view becomes the window's content view and fades in over the duration.
    static void fadeInView(platform::ui::AnimationLog& animations, const platform::Ref<platform::ui::View>& view,
                           platform::ui::Window& window, float duration);

    // A changed preference pane drops in on a spring; a view without a layer
    // gets nothing.
    static void addAnimationToView(platform::ui::View& view);
    // The spring of addAnimationToView.
    static platform::ui::SpringAnimation dropInSpring();

    // The image drawn at the new size (stretched on both axes); nothing, and
    // "Invalid Image" in the log, for a missing or empty image.
    static platform::Ref<platform::graphics::Image> imageResize(const platform::Ref<platform::graphics::Image>& image,
                                                                platform::graphics::Size size,
                                                                platform::Log* log = nullptr);

    // The image at the given height, its width keeping the aspect ratio (in
    // single precision); nothing for an image that cannot be resized.
    static platform::Ref<platform::graphics::Image> scaleImageWithHeight(
        const platform::Ref<platform::graphics::Image>& image, float height, platform::Log* log = nullptr);
};
